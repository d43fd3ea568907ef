// The reorganisation pages of the share transaction dialog (see
// TfrmAssetTrans.h): split or consolidation, rights issue and bonus issue.

#include "portfolio/TfrmAssetTrans.h"

#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "PellError.h"
#include "portfolio/AssetTransBoxes.h"
#include "portfolio/Reorganisations.h"
#include "shell/EditChecks.h"

#include <QCheckBox>
#include "DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

// Formats a ratio number with the %g pattern, so a stored ratio shows without fixed decimal
// places.
QString ratioText(double number)
{
    return pell::usrFormat(u"%g", {number});
}

// Picks the message used when a date change fails. Every mode other than rights and bonus issue
// gets the split wording; the %s receives the error's message.
const char* dateChangeFailure(AssetTransMode mode)
{
    switch (mode) {
    case AssetTransMode::RightsIssue:
        return "Error processing rights issue date change: %s";
    case AssetTransMode::BonusIssue:
        return "Error processing bonus issue date change: %s";
    default:
        return "Error processing split date change: %s";
    }
}

// A ratio number as OK takes it: a number above 0.
bool checkRatioNumber(QLineEdit* box, double& value)
{
    if (!usrCheckEditFloat(box, value))
        return false;
    // Negative values are refused here too, not only zero.
    if (value <= 0) {
        usrShowError(QStringLiteral("Ratio numbers cannot be zero"));
        box->setFocus();
        return false;
    }
    return true;
}

}  // namespace

QWidget* TfrmAssetTrans::buildReorganisationPage(AssetTransMode mode)
{
    // The page slot comes from usrAssetTransPage, so each of the three reorganisation modes fills
    // its own Page.
    Page& p = m_pages[usrAssetTransPage(mode)];
    p.widget = new QWidget(this);
    QGridLayout* grid = usrPageGrid(p.widget);
    p.share = usrShareBox(p.widget);
    p.date = makeDateBox(p.widget);
    p.ratioFirst = usrFigureBox(p.widget, "edtRatioMul");
    p.ratioSecond = usrFigureBox(p.widget, "edtRatioDiv");
    p.before = usrFigureBox(p.widget, "edtBefore");
    // The holding before is read-only and skipped by Tab. Only the date change or the dialog
    // itself sets it.
    p.before->setReadOnly(true);
    p.before->setFocusPolicy(Qt::NoFocus);
    p.number = usrFigureBox(p.widget, "edtNumber");

    // The second ratio box is wrapped with its "for" label in a widget of its own, so that both
    // fit in the single Ratio row.
    auto* second = new QWidget(p.widget);
    auto* secondRow = new QHBoxLayout(second);
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->addWidget(new QLabel(QStringLiteral("for"), second));
    secondRow->addWidget(p.ratioSecond);

    usrAddPageRow(grid, QStringLiteral("Share"), p.share);
    usrAddPageRow(grid, QStringLiteral("Date"), p.date);
    usrAddPageRow(grid, QStringLiteral("Ratio"), p.ratioFirst, second);
    // Only a rights issue gets price and cost boxes. On the other two pages sharePrice and amount
    // stay null, and prepareReorganisation and validateReorganisation test for that.
    if (mode == AssetTransMode::RightsIssue) {
        p.sharePrice = usrFigureBox(p.widget, "edtPrice");
        p.amount = usrFigureBox(p.widget, "edtTotal");
        usrAddPageRow(grid, QStringLiteral("Number Before"), p.before);
        usrAddPageRow(grid, QStringLiteral("New"), p.number);
        usrAddPageRow(grid, QStringLiteral("Purchase Price (p)"), p.sharePrice);
        usrAddPageRow(grid, QStringLiteral("Gross Cost"), p.amount);
    } else {
        usrAddPageRow(grid, QStringLiteral("Holding Before"), p.before);
        usrAddPageRow(grid, mode == AssetTransMode::BonusIssue ? QStringLiteral("New Shares") : QStringLiteral("Holding After"),
               p.number);
    }

    // Typing in a ratio box (not the dialog filling it) works the figure out
    // again; so does any change of the date once the page is shown.
    for (QLineEdit* box : {p.ratioFirst, p.ratioSecond})
        connect(box, &QLineEdit::textEdited, this, [this, box] { ratioEdited(box); });
    // All three reorganisation pages connect their date boxes to this one slot, which then uses
    // sender() to ignore the pages that are not shown.
    connect(p.date, &DateBox::dateChanged, this, &TfrmAssetTrans::reorganisationDateChanged);
    return p.widget;
}

void TfrmAssetTrans::prepareReorganisation(const AssetTransValues& values, bool editing)
{
    // m_preparing stays true until this method returns, so the dateChanged from setDate below does
    // not ask for a new holding or recompute the figure. setText emits no textEdited, so the ratio
    // boxes stay quiet as well.
    const QScopedValueRollback<bool> preparing(m_preparing, true);
    const Page& p = page();
    p.ratioFirst->setText(editing ? ratioText(values.ratioMultiplier) : QStringLiteral("1"));
    p.ratioSecond->setText(editing ? ratioText(values.ratioDivisor) : QStringLiteral("1"));
    p.before->setText(QString::number(values.holding));
    // A new one starts from the holding as it is. One being changed shows
    // what is stored: the holding after its change, or the number of new
    // shares as recorded, which the treasurer may have typed over; the ratio
    // works it out again only when he changes the ratio or the date.
    qint64 shown = values.holding;
    if (editing)
        shown = m_mode == AssetTransMode::SplitConsolidation ? values.holding + values.number : values.number;
    p.number->setText(QString::number(shown));
    if (p.sharePrice) {
        const auto figure = [editing](double value) {
            return editing ? pell::usrFormatFloat(u"#0.00", value) : QStringLiteral("0");
        };
        p.sharePrice->setText(figure(values.sharePricePence));
        p.amount->setText(figure(values.amountPounds));
    }
    p.date->setDate(editing && values.date.isValid() ? values.date : QDate::currentDate());

    // Splits and bonus issues move no cash.
    const bool movesCash = m_mode == AssetTransMode::RightsIssue;
    // Only a rights issue can post to the ledger. For the other two modes the box is disabled and
    // unticked, and validateReorganisation then records no ledger entry.
    m_ledger->setEnabled(movesCash);
    m_ledger->setChecked(movesCash);
    p.ratioFirst->setFocus();
    p.ratioFirst->selectAll();
}

void TfrmAssetTrans::ratioEdited(QLineEdit* edited)
{
    const Page& p = page();
    // Ignores any box that does not belong to the page shown.
    if (edited != p.ratioFirst && edited != p.ratioSecond)
        return;
    double first = 1;
    double second = 1;
    switch (usrRatioEntry(p.ratioFirst->text(), p.ratioSecond->text(), &first, &second)) {
    // A ratio that cannot be used yet, such as a half-typed number, leaves the figure as it was.
    case RatioEntry::Unusable:
        return;
    case RatioEntry::FirstNegative:
        usrShowError(QStringLiteral("Number must be greater than zero"));
        // A negative number is reported and only the offending box is cleared; the figure below
        // keeps its last value.
        p.ratioFirst->clear();
        return;
    case RatioEntry::SecondNegative:
        usrShowError(QStringLiteral("Number must be greater than zero"));
        p.ratioSecond->clear();
        return;
    case RatioEntry::Usable:
        break;
    }
    // Recomputes from the holding text shown, which reorganisationDateChanged keeps up to date for
    // the chosen date.
    p.number->setText(QString::number(usrSharesByRatio(p.before->text().toLongLong(), first, second)));
}

void TfrmAssetTrans::reorganisationDateChanged(const QDate& date)
{
    if (m_preparing || !usrIsReorganisationPage(m_mode) || sender() != page().date)
        return;
    const Page& p = page();
    try {
        // Asks for the holding at the new date, leaving out the row being changed (transactionId).
        // With no callback set, the holding already shown is kept.
        const qint64 before = m_holdingAt ? m_holdingAt(m_values.shareId, m_values.transactionId, date)
                                          : p.before->text().toLongLong();
        p.before->setText(QString::number(before));
        double first = 1;
        double second = 1;
        // The figure is worked out again only when both ratio numbers are usable; otherwise only
        // the holding before changes.
        if (usrRatioEntry(p.ratioFirst->text(), p.ratioSecond->text(), &first, &second) == RatioEntry::Usable)
            p.number->setText(QString::number(usrSharesByRatio(before, first, second)));
    } catch (const PellError& e) {
        const QString text = pell::usrFormat(QString::fromLatin1(dateChangeFailure(m_mode)), {e.message()});
        usrShowError(text);
        usrWriteToLog(text);
    }
}

bool TfrmAssetTrans::validateReorganisation(AssetTransValues& checked)
{
    const Page& p = page();
    double first = 0;
    double second = 0;
    if (!checkRatioNumber(p.ratioFirst, first) || !checkRatioNumber(p.ratioSecond, second))
        return false;
    qint64 number = 0;
    QDate date;
    // A split reads both holdings and stores their difference: with 1000 before and 2500 after,
    // number becomes 1500 and holding becomes 1000.
    if (m_mode == AssetTransMode::SplitConsolidation) {
        qint64 before = 0;
        if (!usrCheckEditShareCount(p.before, before) || !usrCheckEditShareCount(p.number, number)
            || !usrCheckEditDate(p.date, date))
            return false;
        // The row keeps the change in the holding.
        checked.holding = before;
        number -= before;
    } else {
        if (!usrCheckEditShareCount(p.number, number))
            return false;
        // Price and cost are checked only on the rights page, after the number and before the
        // date, which is the order the page shows them.
        if (p.sharePrice
            && (!usrCheckEditMoney(p.sharePrice, checked.sharePricePence)
                || !usrCheckEditMoney(p.amount, checked.amountPounds)))
            return false;
        if (!usrCheckEditDate(p.date, date))
            return false;
    }
    if (!p.sharePrice) {
        // Only a rights issue has a price and a cost.
        checked.sharePricePence = 0;
        checked.amountPounds = 0;
    }
    checked.number = number;
    checked.date = date;
    checked.ratioMultiplier = first;
    checked.ratioDivisor = second;
    // The ledger flag is true only when the box is enabled and ticked, so splits and bonus issues
    // never post to the ledger.
    checked.ledger = m_ledger->isEnabled() && m_ledger->isChecked();
    return true;
}
