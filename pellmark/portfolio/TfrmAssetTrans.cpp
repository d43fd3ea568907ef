#include "portfolio/TfrmAssetTrans.h"

#include "Format.h"
#include "LocaleFormats.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "portfolio/Reorganisations.h"
#include "shell/EditChecks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kFigureWidth = 110;

int pageIndex(AssetTransMode mode)
{
    switch (mode) {
    case AssetTransMode::Purchase:
        return 0;
    case AssetTransMode::Sale:
        return 1;
    case AssetTransMode::Dividend:
        return 2;
    case AssetTransMode::SplitConsolidation:
        return 3;
    case AssetTransMode::RightsIssue:
        return 4;
    case AssetTransMode::BonusIssue:
        return 5;
    }
    return -1;
}

bool isReorganisation(AssetTransMode mode)
{
    return pageIndex(mode) >= 3;
}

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

QLineEdit* figureBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(kFigureWidth);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QLineEdit* shareBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("edtShare"));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(200);
    return box;
}

void addRow(QGridLayout* grid, const QString& label, QWidget* field, QWidget* extra = nullptr)
{
    const int row = grid->rowCount();
    auto* caption = new QLabel(label, field->parentWidget());
    caption->setBuddy(field);
    grid->addWidget(caption, row, 0);
    grid->addWidget(field, row, 1, 1, extra ? 1 : 2, Qt::AlignLeft);
    if (extra)
        grid->addWidget(extra, row, 2, Qt::AlignLeft);
}

QGridLayout* pageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(3, 1);
    return grid;
}

}  // namespace

TfrmAssetTrans::TfrmAssetTrans(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Share Transaction"));
    m_stack = new QStackedWidget(this);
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

QDateEdit* TfrmAssetTrans::makeDateBox(QWidget* parent)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(QStringLiteral("dteDate"));
    const QString separator(pell::dateSeparator());
    box->setDisplayFormat(QStringLiteral("dd") + separator + QStringLiteral("MM") + separator + QStringLiteral("yyyy"));
    box->setCalendarPopup(true);
    box->setFixedWidth(kFigureWidth);
    return box;
}

QWidget* TfrmAssetTrans::buildPurchasePage()
{
    Page& p = m_pages[0];
    p.widget = new QWidget(this);
    QGridLayout* grid = pageGrid(p.widget);
    p.share = shareBox(p.widget);
    p.number = figureBox(p.widget, "edtNumber");
    p.sharePrice = figureBox(p.widget, "edtPrice");
    p.amount = figureBox(p.widget, "edtTotal");
    p.date = makeDateBox(p.widget);
    m_rebase = figureBox(p.widget, "edtRebase");
    addRow(grid, QStringLiteral("Share"), p.share);
    addRow(grid, QStringLiteral("Number Bought"), p.number);
    addRow(grid, QStringLiteral("Purchase Price (p)"), p.sharePrice);
    addRow(grid, QStringLiteral("Gross Cost"), p.amount);
    addRow(grid, QStringLiteral("Purchase Date"), p.date);
    addRow(grid, QStringLiteral("Rebase Value (p)"), m_rebase);
    m_rebaseLabel = qobject_cast<QLabel*>(grid->itemAtPosition(grid->rowCount() - 1, 0)->widget());
    connect(p.date, &QDateEdit::dateChanged, this, &TfrmAssetTrans::showRebaseFor);
    return p.widget;
}

QWidget* TfrmAssetTrans::buildSalePage()
{
    Page& p = m_pages[1];
    p.widget = new QWidget(this);
    QGridLayout* grid = pageGrid(p.widget);
    p.share = shareBox(p.widget);
    p.number = figureBox(p.widget, "edtNumber");
    m_holding = figureBox(p.widget, "edtHolding");
    m_holding->setReadOnly(true);
    m_holding->setFocusPolicy(Qt::NoFocus);
    m_sellAll = new QPushButton(QStringLiteral("Sell All"), p.widget);
    m_sellAll->setObjectName(QStringLiteral("btnSellAll"));
    m_sellAll->setAutoDefault(false);
    p.sharePrice = figureBox(p.widget, "edtPrice");
    p.amount = figureBox(p.widget, "edtTotal");
    p.date = makeDateBox(p.widget);
    addRow(grid, QStringLiteral("Share"), p.share);
    addRow(grid, QStringLiteral("Number Sold"), p.number);
    addRow(grid, QStringLiteral("Holding"), m_holding, m_sellAll);
    addRow(grid, QStringLiteral("Sale Price (p)"), p.sharePrice);
    addRow(grid, QStringLiteral("Net Return"), p.amount);
    addRow(grid, QStringLiteral("Sale Date"), p.date);
    connect(m_sellAll, &QPushButton::clicked, this, [this] { m_pages[1].number->setText(m_holding->text()); });
    return p.widget;
}

QWidget* TfrmAssetTrans::buildDividendPage()
{
    Page& p = m_pages[2];
    p.widget = new QWidget(this);
    QGridLayout* grid = pageGrid(p.widget);
    p.share = shareBox(p.widget);
    p.amount = figureBox(p.widget, "edtTotal");
    p.taxCredit = figureBox(p.widget, "edtTaxCredit");
    p.date = makeDateBox(p.widget);
    addRow(grid, QStringLiteral("Share"), p.share);
    addRow(grid, QStringLiteral("Dividend"), p.amount);
    addRow(grid, QStringLiteral("Tax Credit"), p.taxCredit);
    addRow(grid, QStringLiteral("Dividend Date"), p.date);
    return p.widget;
}

const TfrmAssetTrans::Page& TfrmAssetTrans::page() const
{
    return m_pages[pageIndex(m_mode)];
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

QLineEdit* TfrmAssetTrans::taxCreditBox() const
{
    return page().taxCredit;
}

QDateEdit* TfrmAssetTrans::dateBox() const
{
    return page().date;
}

void TfrmAssetTrans::showRebaseFor(const QDate& date)
{
    const bool shown = usrNeedsRebase(date);
    m_rebaseLabel->setVisible(shown);
    m_rebase->setVisible(shown);
}

bool TfrmAssetTrans::usrPrepare(AssetTransMode mode, const AssetTransValues& values, bool editing)
{
    const int index = pageIndex(mode);
    if (index < 0)
        return false;
    m_mode = mode;
    m_values = values;
    setWindowTitle(caption(mode, editing));
    m_stack->setCurrentIndex(index);
    const Page& p = page();
    p.share->setText(values.shareName);
    if (isReorganisation(mode)) {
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
    p.date->setDate(editing && values.date.isValid() ? values.date : QDate::currentDate());
    m_rebase->setText(pell::usrFormatFloat(u"#0.0000", values.rebase));
    showRebaseFor(m_pages[0].date->date());

    // A sale being changed has no holding to show or to sell in full.
    m_holding->setText(editing ? QString() : QString::number(values.holding));
    m_holding->setEnabled(!editing);
    m_sellAll->setEnabled(!editing);

    m_ledger->setChecked(true);
    QLineEdit* first = p.number ? p.number : p.amount;
    first->setFocus();
    first->selectAll();
    return true;
}

bool TfrmAssetTrans::usrValidate()
{
    const Page& p = page();
    AssetTransValues checked = m_values;
    if (isReorganisation(m_mode)) {
        if (!validateReorganisation(checked))
            return false;
        m_values = checked;
        return true;
    }
    QDate date;
    if (m_mode == AssetTransMode::Dividend) {
        if (!usrCheckEditMoney(p.amount, checked.amountPounds) || !usrCheckEditMoney(p.taxCredit, checked.taxCreditPounds)
            || !usrCheckEditDate(p.date, date))
            return false;
    } else {
        qint64 number = 0;
        if (!usrCheckEditShareCount(p.number, number))
            return false;
        if (m_mode == AssetTransMode::Sale && number > m_values.holding) {
            usrShowInfo(QStringLiteral("Cannot sell more shares than are held."));
            p.number->setFocus();
            return false;
        }
        if (!usrCheckEditMoney(p.sharePrice, checked.sharePricePence) || !usrCheckEditMoney(p.amount, checked.amountPounds)
            || !usrCheckEditDate(p.date, date))
            return false;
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
    if (usrValidate())
        accept();
}

bool TfrmAssetTrans::usrAssetTrans(AssetTransMode mode, AssetTransValues& values, bool editing)
{
    if (!usrPrepare(mode, values, editing))
        return false;
    if (exec() != QDialog::Accepted)
        return false;
    values = m_values;
    return true;
}

// ---------------------------------------------------------------------------
// The reorganisation pages

namespace {

QString ratioText(double number)
{
    return pell::usrFormat(u"%g", {number});
}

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
    Page& p = m_pages[pageIndex(mode)];
    p.widget = new QWidget(this);
    QGridLayout* grid = pageGrid(p.widget);
    p.share = shareBox(p.widget);
    p.date = makeDateBox(p.widget);
    p.ratioFirst = figureBox(p.widget, "edtRatioMul");
    p.ratioSecond = figureBox(p.widget, "edtRatioDiv");
    p.before = figureBox(p.widget, "edtBefore");
    p.before->setReadOnly(true);
    p.before->setFocusPolicy(Qt::NoFocus);
    p.number = figureBox(p.widget, "edtNumber");

    auto* second = new QWidget(p.widget);
    auto* secondRow = new QHBoxLayout(second);
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->addWidget(new QLabel(QStringLiteral("for"), second));
    secondRow->addWidget(p.ratioSecond);

    addRow(grid, QStringLiteral("Share"), p.share);
    addRow(grid, QStringLiteral("Date"), p.date);
    addRow(grid, QStringLiteral("Ratio"), p.ratioFirst, second);
    if (mode == AssetTransMode::RightsIssue) {
        p.sharePrice = figureBox(p.widget, "edtPrice");
        p.amount = figureBox(p.widget, "edtTotal");
        addRow(grid, QStringLiteral("Number Before"), p.before);
        addRow(grid, QStringLiteral("New"), p.number);
        addRow(grid, QStringLiteral("Purchase Price (p)"), p.sharePrice);
        addRow(grid, QStringLiteral("Gross Cost"), p.amount);
    } else {
        addRow(grid, QStringLiteral("Holding Before"), p.before);
        addRow(grid, mode == AssetTransMode::BonusIssue ? QStringLiteral("New Shares") : QStringLiteral("Holding After"),
               p.number);
    }

    // Typing in a ratio box (not the dialog filling it) works the figure out
    // again; so does any change of the date once the page is shown.
    for (QLineEdit* box : {p.ratioFirst, p.ratioSecond})
        connect(box, &QLineEdit::textEdited, this, [this, box] { ratioEdited(box); });
    connect(p.date, &QDateEdit::dateChanged, this, &TfrmAssetTrans::reorganisationDateChanged);
    return p.widget;
}

void TfrmAssetTrans::prepareReorganisation(const AssetTransValues& values, bool editing)
{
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
    m_ledger->setEnabled(movesCash);
    m_ledger->setChecked(movesCash);
    p.ratioFirst->setFocus();
    p.ratioFirst->selectAll();
}

void TfrmAssetTrans::ratioEdited(QLineEdit* edited)
{
    const Page& p = page();
    if (edited != p.ratioFirst && edited != p.ratioSecond)
        return;
    double first = 1;
    double second = 1;
    switch (usrRatioEntry(p.ratioFirst->text(), p.ratioSecond->text(), &first, &second)) {
    case RatioEntry::Unusable:
        return;
    case RatioEntry::FirstNegative:
        usrShowError(QStringLiteral("Number must be greater than zero"));
        p.ratioFirst->clear();
        return;
    case RatioEntry::SecondNegative:
        usrShowError(QStringLiteral("Number must be greater than zero"));
        p.ratioSecond->clear();
        return;
    case RatioEntry::Usable:
        break;
    }
    p.number->setText(QString::number(usrSharesByRatio(p.before->text().toLongLong(), first, second)));
}

void TfrmAssetTrans::reorganisationDateChanged(const QDate& date)
{
    if (m_preparing || !isReorganisation(m_mode) || sender() != page().date)
        return;
    const Page& p = page();
    try {
        const qint64 before = m_holdingAt ? m_holdingAt(m_values.shareId, m_values.transactionId, date)
                                          : p.before->text().toLongLong();
        p.before->setText(QString::number(before));
        double first = 1;
        double second = 1;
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
    checked.ledger = m_ledger->isEnabled() && m_ledger->isChecked();
    return true;
}
