/*
 * Runs the share transaction dialog for purchases, sales and dividends; the reorganisation pages
 * are built and checked by the same class in TfrmAssetTransReorganisations.cpp. The constructor
 * builds every page into one stacked widget. usrPrepare picks the mode's page, fills its boxes
 * from the values passed in and keeps those values in m_values. usrValidate checks the boxes of
 * that page into a copy of m_values and stores the copy only when every check passes.
 * usrAssetTrans ties these together: it prepares the dialog, runs it modally and copies m_values
 * back to the caller only after OK.
 */
#include "portfolio/TfrmAssetTrans.h"

#include "Format.h"
#include "Messenger.h"
#include "portfolio/AssetTransBoxes.h"
#include "shell/EditChecks.h"

#include <QCheckBox>
#include "DateBox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Gives the window title for a mode, with one wording for a new entry and another for one being
// changed; a value outside the listed modes falls back to the generic title.
QString caption(AssetTransMode mode, bool editing)
{
    switch (mode) {
    case AssetTransMode::Purchase:
        return editing ? QStringLiteral("Edit Purchase Details") : QStringLiteral("Purchase Investment");
    case AssetTransMode::Sale:
        return editing ? QStringLiteral("Edit Sale Details") : QStringLiteral("Sell Investment");
    case AssetTransMode::Dividend:
        return editing ? QStringLiteral("Edit Dividend Details") : QStringLiteral("Enter Dividend");
    case AssetTransMode::SplitConsolidation:
        return editing ? QStringLiteral("Edit Split/Consolidation") : QStringLiteral("Enter Split/Consolidation");
    case AssetTransMode::RightsIssue:
        return editing ? QStringLiteral("Edit Rights Issue") : QStringLiteral("Enter Rights Issue");
    case AssetTransMode::BonusIssue:
        return editing ? QStringLiteral("Edit Bonus Issue") : QStringLiteral("Enter Bonus Issue");
    }
    return QStringLiteral("Share Transaction");
}

}  // namespace

TfrmAssetTrans::TfrmAssetTrans(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Share Transaction"));
    m_stack = new QStackedWidget(this);
    // The pages must be added in the order of the index that usrAssetTransPage gives, because
    // usrPrepare uses that one index both for the stack and for m_pages.
    m_stack->addWidget(buildPurchasePage());
    m_stack->addWidget(buildSalePage());
    m_stack->addWidget(buildDividendPage());
    for (AssetTransMode mode :
         {AssetTransMode::SplitConsolidation, AssetTransMode::RightsIssue, AssetTransMode::BonusIssue})
        m_stack->addWidget(buildReorganisationPage(mode));

    m_ledger = new QCheckBox(QStringLiteral("Update Dealing Account Ledger?"), this);
    m_ledger->setObjectName(QStringLiteral("chkLedger"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // OK is the default button, so Enter in a figure box tries to accept; Cancel is kept from
    // becoming the default when it takes focus.
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TfrmAssetTrans::onOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack);
    layout->addSpacing(6);
    layout->addWidget(m_ledger);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Builds the date box used by every page. It never accepts an empty date, and it has the same
// width as the figure boxes.
DateBox* TfrmAssetTrans::makeDateBox(QWidget* parent)
{
    auto* box = new DateBox(parent);
    box->setObjectName(QStringLiteral("dteDate"));
    box->setEmptyAllowed(false);
    box->setFixedWidth(kAssetTransFigureWidth);
    return box;
}

QWidget* TfrmAssetTrans::buildPurchasePage()
{
    // Slot 0 of m_pages is the purchase page; the constructor adds it to the stack first so the
    // indexes match.
    Page& p = m_pages[0];
    p.widget = new QWidget(this);
    QGridLayout* grid = usrPageGrid(p.widget);
    p.share = usrShareBox(p.widget);
    p.number = usrFigureBox(p.widget, "edtNumber");
    p.sharePrice = usrFigureBox(p.widget, "edtPrice");
    p.amount = usrFigureBox(p.widget, "edtTotal");
    p.date = makeDateBox(p.widget);
    // The rebase box belongs to the purchase page but is a dialog member, because usrPrepare and
    // usrValidate reach it whatever page is shown.
    m_rebase = usrFigureBox(p.widget, "edtRebase");
    usrAddPageRow(grid, QStringLiteral("Share"), p.share);
    usrAddPageRow(grid, QStringLiteral("Number Bought"), p.number);
    usrAddPageRow(grid, QStringLiteral("Purchase Price (p)"), p.sharePrice);
    usrAddPageRow(grid, QStringLiteral("Gross Cost"), p.amount);
    usrAddPageRow(grid, QStringLiteral("Purchase Date"), p.date);
    usrAddPageRow(grid, QStringLiteral("Rebase Value (p)"), m_rebase);
    // Takes the caption label of the row just appended, so this must run straight after the rebase
    // row is added. qobject_cast returns null if that cell holds anything other than a QLabel.
    m_rebaseLabel = qobject_cast<QLabel*>(grid->itemAtPosition(grid->rowCount() - 1, 0)->widget());
    // Each date change on the purchase page shows or hides the rebase row for the new date.
    connect(p.date, &DateBox::dateChanged, this, &TfrmAssetTrans::showRebaseFor);
    return p.widget;
}

QWidget* TfrmAssetTrans::buildSalePage()
{
    Page& p = m_pages[1];
    p.widget = new QWidget(this);
    QGridLayout* grid = usrPageGrid(p.widget);
    p.share = usrShareBox(p.widget);
    p.number = usrFigureBox(p.widget, "edtNumber");
    // The holding is for display only: it is read-only and skipped by Tab, and usrValidate checks
    // the number sold against the holding in m_values, not against this text.
    m_holding = usrFigureBox(p.widget, "edtHolding");
    m_holding->setReadOnly(true);
    m_holding->setFocusPolicy(Qt::NoFocus);
    m_sellAll = new QPushButton(QStringLiteral("Sell All"), p.widget);
    m_sellAll->setObjectName(QStringLiteral("btnSellAll"));
    m_sellAll->setAutoDefault(false);
    p.sharePrice = usrFigureBox(p.widget, "edtPrice");
    p.amount = usrFigureBox(p.widget, "edtTotal");
    p.date = makeDateBox(p.widget);
    usrAddPageRow(grid, QStringLiteral("Share"), p.share);
    usrAddPageRow(grid, QStringLiteral("Number Sold"), p.number);
    usrAddPageRow(grid, QStringLiteral("Holding"), m_holding, m_sellAll);
    usrAddPageRow(grid, QStringLiteral("Sale Price (p)"), p.sharePrice);
    usrAddPageRow(grid, QStringLiteral("Net Return"), p.amount);
    usrAddPageRow(grid, QStringLiteral("Sale Date"), p.date);
    // Sell All copies the holding shown into the number-sold box, so a holding of 750 puts 750
    // there.
    connect(m_sellAll, &QPushButton::clicked, this, [this] { m_pages[1].number->setText(m_holding->text()); });
    return p.widget;
}

QWidget* TfrmAssetTrans::buildDividendPage()
{
    // The dividend page has no number or price box; those Page fields stay null, and usrPrepare
    // and usrValidate test them before use.
    Page& p = m_pages[2];
    p.widget = new QWidget(this);
    QGridLayout* grid = usrPageGrid(p.widget);
    p.share = usrShareBox(p.widget);
    p.amount = usrFigureBox(p.widget, "edtTotal");
    p.taxCredit = usrFigureBox(p.widget, "edtTaxCredit");
    p.date = makeDateBox(p.widget);
    usrAddPageRow(grid, QStringLiteral("Share"), p.share);
    usrAddPageRow(grid, QStringLiteral("Dividend"), p.amount);
    usrAddPageRow(grid, QStringLiteral("Tax Credit"), p.taxCredit);
    usrAddPageRow(grid, QStringLiteral("Dividend Date"), p.date);
    return p.widget;
}

// Returns the Page of the current mode. Before usrPrepare runs, this is the page for the default
// Purchase mode.
const TfrmAssetTrans::Page& TfrmAssetTrans::page() const
{
    return m_pages[usrAssetTransPage(m_mode)];
}

QLineEdit* TfrmAssetTrans::numberBox() const
{
    return page().number;
}

QLineEdit* TfrmAssetTrans::sharePriceBox() const
{
    return page().sharePrice;
}

QLineEdit* TfrmAssetTrans::amountBox() const
{
    return page().amount;
}

// Returns null on every page except the dividend page, because only that page sets taxCredit.
QLineEdit* TfrmAssetTrans::taxCreditBox() const
{
    return page().taxCredit;
}

DateBox* TfrmAssetTrans::dateBox() const
{
    return page().date;
}

// Shows or hides the rebase caption and its box together, as usrNeedsRebase decides for the date
// given.
void TfrmAssetTrans::showRebaseFor(const QDate& date)
{
    const bool shown = usrNeedsRebase(date);
    m_rebaseLabel->setVisible(shown);
    m_rebase->setVisible(shown);
}

bool TfrmAssetTrans::usrPrepare(AssetTransMode mode, const AssetTransValues& values, bool editing)
{
    // A mode with no page is refused before any state changes, so the dialog stays as it was.
    const int index = usrAssetTransPage(mode);
    if (index < 0)
        return false;
    m_mode = mode;
    m_values = values;
    setWindowTitle(caption(mode, editing));
    m_stack->setCurrentIndex(index);
    const Page& p = page();
    p.share->setText(values.shareName);
    // Reorganisation pages set their own boxes and ledger state and return here; the code below
    // serves only purchase, sale and dividend.
    if (usrIsReorganisationPage(mode)) {
        prepareReorganisation(values, editing);
        return true;
    }
    m_ledger->setEnabled(true);
    // New figures start at "0"; figures being changed show as stored.
    const auto figure = [editing](double value) {
        return editing ? pell::usrFormatFloat(u"#0.00", value) : QStringLiteral("0");
    };
    if (p.number)
        p.number->setText(editing ? QString::number(values.number) : QStringLiteral("0"));
    if (p.sharePrice)
        p.sharePrice->setText(figure(values.sharePricePence));
    p.amount->setText(figure(values.amountPounds));
    if (p.taxCredit)
        p.taxCredit->setText(figure(values.taxCreditPounds));
    // A new entry, or one stored with an invalid date, starts at today.
    p.date->setDate(editing && values.date.isValid() ? values.date : QDate::currentDate());
    m_rebase->setText(pell::usrFormatFloat(u"#0.0000", values.rebase));
    // Always follows the purchase page's date, because the rebase row exists only there. The call
    // is made here as well because setDate may leave the date unchanged and so emit no
    // dateChanged.
    showRebaseFor(m_pages[0].date->date());

    // A sale being changed has no holding to show or to sell in full.
    m_holding->setText(editing ? QString() : QString::number(values.holding));
    m_holding->setEnabled(!editing);
    m_sellAll->setEnabled(!editing);

    m_ledger->setChecked(true);
    // Focus goes to the number box when the page has one, otherwise to the amount, which is the
    // first figure on the dividend page.
    QLineEdit* first = p.number ? p.number : p.amount;
    first->setFocus();
    first->selectAll();
    return true;
}

bool TfrmAssetTrans::usrValidate()
{
    const Page& p = page();
    // Works on a copy so that a failed check leaves result() exactly as it was before OK.
    AssetTransValues checked = m_values;
    if (usrIsReorganisationPage(m_mode)) {
        if (!validateReorganisation(checked))
            return false;
        m_values = checked;
        return true;
    }
    QDate date;
    // A dividend checks only the amount, the tax credit and the date; the number and rebase in
    // m_values pass through unchanged.
    if (m_mode == AssetTransMode::Dividend) {
        if (!usrCheckEditMoney(p.amount, checked.amountPounds) || !usrCheckEditMoney(p.taxCredit, checked.taxCreditPounds)
            || !usrCheckEditDate(p.date, date))
            return false;
    } else {
        qint64 number = 0;
        if (!usrCheckEditShareCount(p.number, number))
            return false;
        // The sale limit is the holding passed in: with a holding of 500, selling 600 shows the
        // message, returns focus to the number box and keeps the dialog open.
        if (m_mode == AssetTransMode::Sale && number > m_values.holding) {
            usrShowInfo(QStringLiteral("Cannot sell more shares than are held."));
            p.number->setFocus();
            return false;
        }
        if (!usrCheckEditMoney(p.sharePrice, checked.sharePricePence) || !usrCheckEditMoney(p.amount, checked.amountPounds)
            || !usrCheckEditDate(p.date, date))
            return false;
        // The rebase value is read only for a purchase dated where usrNeedsRebase holds; any other
        // purchase keeps the rebase it was given.
        if (m_mode == AssetTransMode::Purchase && usrNeedsRebase(date)) {
            double rebase = 0;
            if (!usrCheckEditMoney(m_rebase, rebase))
                return false;
            checked.rebase = rebase;
        }
        checked.number = number;
    }
    checked.date = date;
    checked.ledger = m_ledger->isChecked();
    m_values = checked;
    return true;
}

void TfrmAssetTrans::onOk()
{
    // The dialog closes only when validation succeeds; after a failed check it stays open with
    // focus on the failing box.
    if (usrValidate())
        accept();
}

bool TfrmAssetTrans::usrAssetTrans(AssetTransMode mode, AssetTransValues& values, bool editing)
{
    if (!usrPrepare(mode, values, editing))
        return false;
    if (exec() != QDialog::Accepted)
        return false;
    // The caller's values change only after OK. A refused mode or Cancel leaves them untouched.
    values = m_values;
    return true;
}
