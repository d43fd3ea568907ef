#include "TfrmOptions.h"

#include "Format.h"
#include "Messenger.h"
#include "OptionsLogic.h"
#include "TextConvert.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

// A percentage box bound to one Globals field. Like a data-aware edit box it
// shows the value grouped ("1,234.50") and switches to the plain edit form
// ("1234.50") while it has the focus. The field changes only when the
// treasurer types in the box: a stored 1.234 shown as "1.23" is not cut to
// 1.23 by merely pressing OK. The box grows to show the whole of a value
// stored before the rates had a range, rather than hide part of it.
class OptionsRateEdit : public QLineEdit {
public:
    OptionsRateEdit(const QString& field, std::optional<double> value, QWidget* parent)
        : QLineEdit(parent), m_value(value)
    {
        setObjectName(field);
        setAlignment(Qt::AlignRight);
        // Only what can become a number in C notation may be typed; what is
        // still incomplete ("-", "1e") is caught when the value is taken.
        setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?[0-9]*(\\.[0-9]*)?([eE][-+]?[0-9]*)?")), this));
        connect(this, &QLineEdit::textEdited, this, [this] { m_typing = true; });
        showValue(false);
    }

    // Takes what was typed as the value: an empty box blanks the field.
    // What is not a number, or not a rate, is refused with the message to
    // show, and the text is left as typed; empty when taken.
    QString commit()
    {
        if (!m_typing)
            return {};
        const QString typed = text().trimmed();
        if (typed.isEmpty()) {
            m_value.reset();
        } else if (const auto number = usrTextToFloat(typed)) {
            if (QString refused = usrRateRangeMessage(text(), *number); !refused.isEmpty())
                return refused;
            m_value = *number;
        } else {
            return QStringLiteral("\"%1\" is not a valid number.").arg(text());
        }
        m_typing = false;
        m_changed = true;
        return {};
    }

    bool changed() const { return m_changed; }
    std::optional<double> value() const { return m_value; }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        if (!m_typing)
            showValue(true);
        QLineEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (commit().isEmpty())
            showValue(false);
    }

private:
    static constexpr int kUsualWidth = 110;  // pixels; room for "99.99" and more

    void showValue(bool editing)
    {
        setText(m_value ? pell::usrFormatFloat(editing ? u"0.00" : u"#,##0.00", *m_value) : QString());
        // The width a line edit needs for its text: the text, the edit's own
        // margins of 2 pixels a side, and the frame the style puts round it.
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QMargins text = textMargins();
        const QSize content(fontMetrics().horizontalAdvance(this->text()) + 4 + text.left() + text.right(),
                            fontMetrics().height());
        const int needed = style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, this).width();
        setFixedWidth(std::max(kUsualWidth, needed));
    }

    std::optional<double> m_value;
    bool m_typing = false;   // the text is the treasurer's, not yet taken
    bool m_changed = false;  // the value came from typing
};

namespace {

const QString kExplainBrokerage = QStringLiteral(
    "Club brokerage is what the club charges its members when they buy or sell club units: the buy rate is "
    "taken from subscriptions and the sell rate from withdrawals, each as a percentage. A club that charges "
    "no brokerage keeps both rates at zero, which is the default.\n\n"
    "When the box below is ticked, the brokerage collected is moved from the dealing account into the admin "
    "account.");

const QString kExplainMidPrice = QStringLiteral(
    "Share prices are often quoted as mid-prices, halfway between the buying and the selling price, which "
    "overstates the club's assets at a valuation. The adjustment takes a percentage off to allow for this; "
    "it is zero by default.\n\n"
    "Choose it from the usual buy/sell spread of the club's assets: 1% is about average, and a little more "
    "also allows for the costs of dealing.");

const QString kExplainAggregate = QStringLiteral(
    "Paid-in subscriptions create entries in the dealing ledger: either one aggregate entry for all the "
    "members together, or one entry for each member.\n\n"
    "Tick the box for a single aggregated entry; clear it for individual entries.");

const QString kExplainClubName = QStringLiteral(
    "The club's name is printed at the foot of every report, in the tax utility's title and on the members' "
    "tax certificates.");

}  // namespace

TfrmOptions::TfrmOptions(ClubDatabase& database, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_database(database)
{
    setWindowTitle(QStringLiteral("Options"));
    const OptionRates rates = appReadOptionRates(database);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const auto add = [this, &rates, layout](OptionsPage code, const QString& heading, const QString& explanation,
                                            const QList<std::pair<QString, QString>>& fields,
                                            const QString& flag) {
        QWidget* page = buildPage(code, heading, explanation, fields, rates, flag);
        page->hide();
        m_pages[code] = page;
        layout->addWidget(page);
    };
    add(OptionsPage::ClubBrokerage, QStringLiteral("Club Brokerage"), kExplainBrokerage,
        {{QStringLiteral("Sell Rate (%)"), QStringLiteral("G_SELL_RATE")},
         {QStringLiteral("Buy Rate (%)"), QStringLiteral("G_BUY_RATE")}},
        QStringLiteral("Transfer Brokerage To Admin Account"));
    add(OptionsPage::MidPriceAdjustment, QStringLiteral("Mid-Price Adjustment"), kExplainMidPrice,
        {{QStringLiteral("Mid Price Adjustment (%)"), QStringLiteral("G_MID_PRICE_ADJ")}}, QString());
    add(OptionsPage::AggregateSubscriptions, QStringLiteral("Aggregate Subscriptions In Ledger"),
        kExplainAggregate, {}, QStringLiteral("Aggregate Member Subscriptions"));
    add(OptionsPage::ClubName, QStringLiteral("Club Name"), kExplainClubName, {}, QString());
    QWidget* namePage = m_pages[OptionsPage::ClubName];
    m_clubName = new QLineEdit(appReadClubName(database), namePage);
    m_clubName->setObjectName(QStringLiteral("G_CLUB_NAME"));
    m_clubName->setMaxLength(kClubNameLength);
    namePage->layout()->addWidget(m_clubName);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TfrmOptions::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing is changed by an Enter pressed without thought.
    m_cancel->setFocus();
}

TfrmOptions::~TfrmOptions() = default;

QWidget* TfrmOptions::buildPage(OptionsPage pageCode, const QString& heading, const QString& explanation,
                                const QList<std::pair<QString, QString>>& fields, const OptionRates& stored,
                                const QString& flagCaption)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* title = new QLabel(heading, page);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 2);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);

    auto* text = new QLabel(explanation, page);
    text->setWordWrap(true);
    text->setFrameShape(QFrame::StyledPanel);
    text->setFrameShadow(QFrame::Sunken);
    text->setMargin(8);
    text->setFixedWidth(400);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);

    if (!fields.isEmpty()) {
        auto* form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (const auto& [caption, field] : fields) {
            auto* box = new OptionsRateEdit(field, stored.at(field), page);
            m_rateBoxes[field] = box;
            form->addRow(caption, box);
        }
        layout->addLayout(form);
    }
    if (!flagCaption.isEmpty()) {
        auto* check = new QCheckBox(flagCaption, page);
        check->setObjectName(QStringLiteral("chkOption%1").arg(qToUnderlying(pageCode)));
        m_flagBoxes[pageCode] = check;
        layout->addWidget(check);
    }
    return page;
}

bool TfrmOptions::usrSetPage(OptionsPage pageCode)
{
    if (!usrIsOptionsPage(pageCode))
        return false;
    m_page = pageCode;
    // Only the page shown takes room, so the window fits it.
    for (const auto& [code, page] : m_pages)
        page->setVisible(code == pageCode);
    if (QCheckBox* check = flagBox(pageCode))
        check->setChecked(usrOptionsPageFlag(pageCode));
    return true;
}

bool TfrmOptions::usrShow(OptionsPage pageCode)
{
    if (!usrSetPage(pageCode))
        return false;
    if (const QScreen* screen = this->screen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    return exec() == QDialog::Accepted;
}

QLineEdit* TfrmOptions::rateBox(const QString& field) const
{
    const auto found = m_rateBoxes.find(field);
    return found == m_rateBoxes.end() ? nullptr : found->second;
}

QCheckBox* TfrmOptions::flagBox(OptionsPage pageCode) const
{
    const auto found = m_flagBoxes.find(pageCode);
    return found == m_flagBoxes.end() ? nullptr : found->second;
}

void TfrmOptions::onOk()
{
    // The dialog only ever shows after usrSetPage has chosen a page.
    if (!m_page)
        return;
    const OptionsPage shown = *m_page;
    if (shown == OptionsPage::ClubName) {
        appSaveClubName(m_database, m_clubName->text());
        accept();
        return;
    }
    OptionRates changed;
    for (const QString& field : usrOptionsPageRateFields(shown)) {
        OptionsRateEdit* box = m_rateBoxes.at(field);
        if (const QString refused = box->commit(); !refused.isEmpty()) {
            usrShowInfo(refused);
            box->setFocus();
            return;
        }
        if (box->changed())
            changed[field] = box->value();
    }
    // A failure to store the rates leaves the dialog open and the options as
    // they were; the program's error handler reports it.
    appSaveOptionRates(m_database, changed);
    if (QCheckBox* check = flagBox(shown))
        usrSetOptionsPageFlag(shown, check->isChecked());
    accept();
}
