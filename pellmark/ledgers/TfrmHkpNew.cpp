/*
 * The constructor builds the entry dialog's widgets once. usrPrepare fills them for a mode and an
 * entry. OK runs usrValidate, and only when it succeeds are the checked values stored and the
 * dialog accepted. usrHkpNew joins these steps for callers and copies result() back into their
 * variables. m_mustEnter, set by usrPrepare, turns reject() into a no-op, which keeps a new start
 * balance from being dismissed.
 */
#include "ledgers/TfrmHkpNew.h"

#include "Format.h"
#include "Messenger.h"
#include "shell/EditChecks.h"

#include <QComboBox>
#include "DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Also sets the minimum width of the box column below.
constexpr int kTitleLength = 40;  // the ledgers' title field

}  // namespace

TfrmHkpNew::TfrmHkpNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHkpNew"));
    setWindowTitle(QStringLiteral("Housekeeping Data Entry Form"));

    m_typeCaption = new QLabel(this);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("cmbType"));
    m_typeCaption->setBuddy(m_types);

    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("edtAmount"));
    m_amount->setAlignment(Qt::AlignRight);
    m_date = new DateBox(this);
    m_date->setObjectName(QStringLiteral("dteDate"));
    // The date box does not accept an empty date, so every entry gets a date.
    m_date->setEmptyAllowed(false);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("edtDescription"));
    m_description->setMaxLength(kTitleLength);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);

    auto* grid = new QGridLayout;
    const auto row = [&](int r, const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
    };
    grid->addWidget(m_typeCaption, 0, 0);
    grid->addWidget(m_types, 0, 1);
    row(1, QStringLiteral("Amount"), m_amount);
    row(2, QStringLiteral("Date"), m_date);
    row(3, QStringLiteral("Description"), m_description);
    // The box column is at least half the width of forty 'M's, so a full-length title mostly fits
    // without scrolling.
    grid->setColumnMinimumWidth(1, m_description->fontMetrics().horizontalAdvance(QString(kTitleLength, u'M')) / 2);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (usrValidate())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &TfrmHkpNew::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmHkpNew::usrPrepare(HkpMode mode, const LedgerEntryValues& values, bool editing)
{
    m_mode = mode;
    m_values = values;
    const bool startBalance = usrHkpKind(mode) == HkpKind::StartBalance;
    // Only a new start balance is forced; editing an existing one can still be cancelled.
    m_mustEnter = startBalance && !editing;
    setWindowTitle(usrHkpCaption(mode, editing));

    // The type list of the mode, nothing chosen unless an entry is edited.
    m_types->clear();
    for (const HkpTypeItem& item : usrHkpTypeItems(mode))
        m_types->addItem(item.label, item.code);
    // For a new entry -1 leaves nothing chosen. When editing, findData also gives -1 if the stored
    // code is not in the mode's list, and OK will then ask for a type.
    m_types->setCurrentIndex(editing ? m_types->findData(values.type) : -1);
    m_typeCaption->setText(usrHkpTypeListCaption(mode));
    m_typeCaption->setVisible(!startBalance);
    m_types->setVisible(!startBalance);

    m_note->setText(QStringLiteral("Please enter a starting balance and start date.\n"
                                   "You must have a start balance even if it is zero."));
    m_note->setVisible(startBalance);

    // An invalid date, such as a null one, falls back to today.
    m_date->setDate(values.date.isValid() ? values.date : QDate::currentDate());
    if (startBalance) {
        // Fixed, and shown grey.
        m_description->setText(QStringLiteral("Start Balance"));
        m_description->setReadOnly(true);
        m_description->setEnabled(false);
    } else {
        m_description->setText(editing ? values.title : QString());
        m_description->setReadOnly(false);
        m_description->setEnabled(true);
    }
    // A start balance shows its given amount even when new, for example 0 as "0.00". Any other new
    // entry starts with an empty amount box.
    if (editing || startBalance)
        m_amount->setText(pell::usrFormatFloat(u"#0.00", values.amount));
    else
        m_amount->clear();
    m_cancel->setEnabled(!m_mustEnter);
    setWindowFlag(Qt::WindowCloseButtonHint, !m_mustEnter);
    (startBalance ? static_cast<QWidget*>(m_amount) : m_description)->setFocus();
}

bool TfrmHkpNew::usrValidate()
{
    LedgerEntryValues checked;
    if (usrHkpKind(m_mode) == HkpKind::StartBalance) {
        // A start balance takes its code from the mode, since its type list is hidden.
        checked.type = usrHkpStartBalanceCode(m_mode);
    } else {
        if (m_types->currentIndex() < 0) {
            usrShowInfo(usrHkpNoTypeMessage(m_mode));
            m_types->setFocus();
            return false;
        }
        checked.type = m_types->currentData().toString();
    }
    // The checks run description, then date, then amount, and stop at the first failure. m_values
    // is left as it was until every check passes.
    if (!usrCheckEditText(m_description, checked.title) || !usrCheckEditDate(m_date, checked.date)
        || !usrCheckEditMoney(m_amount, checked.amount))
        return false;
    // result() keeps the prepared values until a valid OK replaces them all at once.
    m_values = checked;
    return true;
}

void TfrmHkpNew::reject()
{
    // Escape and the frame's close button end here too: a new start balance
    // has to be entered.
    if (!m_mustEnter)
        QDialog::reject();
}

// The caller's variables carry the values in and, only on OK, carry the entered ones out.
bool TfrmHkpNew::usrHkpNew(HkpMode mode, QString& type, bool editing, QString& title, QDate& date, double& amount,
                           QWidget* parent)
{
    // The dialog lives on the stack and is destroyed when this function returns, so result() is
    // copied out before then.
    TfrmHkpNew dialog(parent);
    dialog.usrPrepare(mode, {type, title, date, amount}, editing);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const LedgerEntryValues& entered = dialog.result();
    type = entered.type;
    title = entered.title;
    date = entered.date;
    amount = entered.amount;
    return true;
}
