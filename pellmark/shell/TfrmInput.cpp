#include "TfrmInput.h"

#include "Messenger.h"
#include "TextConvert.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// QLineEdit's own ceiling, which is what "no limit" means for a line edit.
constexpr int kNoLimit = 32767;
constexpr int kShareNameLimit = 20;

struct ModeSetup {
    InputMode mode;
    const char* title;
    bool startsWithText;
    int limit;  // 0: no limit
    bool wantsNumber;
    const char* refusal;
};

constexpr ModeSetup kModes[] = {
    {InputMode::NewShareName, "Enter New Share Name", false, kShareNameLimit, false, "No share name entered"},
    {InputMode::ChangeShareName, "Change Selected Share Name", true, kShareNameLimit, false, "No share name entered"},
    {InputMode::UnitValueForSubscriptions, "Enter Unit Value For Subs", true, 0, true, "Invalid unit value entered"},
    {InputMode::UnitValueForWithdrawals, "Enter Unit Value For Withdrawals", true, 0, true,
     "Invalid unit value entered"},
};

const ModeSetup* setupFor(std::optional<InputMode> mode)
{
    for (const ModeSetup& setup : kModes)
        if (setup.mode == mode)
            return &setup;
    return nullptr;
}

}  // namespace

TfrmInput::TfrmInput(QWidget* parent) : QDialog(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtInput"));
    m_edit->setMinimumWidth(260);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setDefault(true);  // Enter; Escape rejects as in every dialog
    m_cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(rule);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_ok, &QPushButton::clicked, this, &TfrmInput::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textEdited, this, &TfrmInput::keepWithinLimit);
}

bool TfrmInput::usrPrepare(InputMode mode, const QString& text)
{
    const ModeSetup* setup = setupFor(mode);
    if (!setup)
        return false;
    m_mode = mode;
    m_answer.clear();
    m_limit = setup->limit;
    setWindowTitle(QString::fromLatin1(setup->title));
    // The starting text goes in before the limit applies: a share already
    // named beyond 20 characters shows in full, and OK keeps it so, but the
    // box takes no more typing until it is within the limit (a line edit
    // would otherwise cut the name short without a word).
    m_edit->setMaxLength(kNoLimit);
    m_edit->setText(setup->startsWithText ? text : QString());
    keepWithinLimit();
    m_edit->selectAll();
    m_edit->setFocus();
    return true;
}

void TfrmInput::keepWithinLimit()
{
    if (m_limit > 0)
        m_edit->setMaxLength(qMax(m_limit, int(m_edit->text().size())));
}

bool TfrmInput::usrValidateInput()
{
    const ModeSetup* setup = setupFor(m_mode);
    if (!setup)
        return false;
    const QString entry = m_edit->text().trimmed();
    const bool acceptable = setup->wantsNumber ? usrTextToFloat(entry).has_value() : !entry.isEmpty();
    if (!acceptable) {
        usrShowInfo(QString::fromLatin1(setup->refusal));
        m_edit->setFocus();
        return false;
    }
    m_answer = entry;
    return true;
}

void TfrmInput::onOk()
{
    if (usrValidateInput())
        accept();
}

bool TfrmInput::usrShow(InputMode mode, QString& text)
{
    if (!usrPrepare(mode, text))
        return false;
    if (const QScreen* screen = this->screen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    if (exec() != QDialog::Accepted)
        return false;
    text = m_answer;
    return true;
}

TfrmInput& frmInput()
{
    static QPointer<TfrmInput> dialog;
    if (!dialog) {
        dialog = new TfrmInput;
        // A window must go before the application object does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    }
    return *dialog;
}
