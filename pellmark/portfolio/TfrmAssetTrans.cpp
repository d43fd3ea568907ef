#include "portfolio/TfrmAssetTrans.h"

#include "Format.h"
#include "LocaleFormats.h"
#include "Messenger.h"
#include "shell/EditChecks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    default:
        return -1;
    }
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
    default:
        return QStringLiteral("Share Transaction");
    }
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
