/*
 * Shows the report year's interest entries with their tax rate, tax amount and gross flag, beside
 * six total panels holding interest and tax for three rates. refresh copies the session's year
 * records, fills the grid, totals them and then shows the current row through
 * srcInterestDataChange, which records the tax text as shown in m_shownTax. Each edit (a rate
 * click, leaving the tax box, or clicking the gross box) first checks through stillShown that the
 * entry still matches the database, then calls the free function of the same name and, on success,
 * rereads the classification and refreshes. showInvestmentRate decides whether the Investment rate
 * may be chosen.
 */
#include "InterestPage.h"

#include "ErrorLog.h"
#include "Format.h"
#include "IncomeEntries.h"
#include "Messenger.h"
#include "PellError.h"
#include "TaxMainSession.h"
#include "TaxPageGrid.h"
#include "Texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Two decimals, no grouping and one trailing space: 0 gives "0.00 ".
QString panelText(double amount)
{
    return QString::number(amount, 'f', 2) + QLatin1Char(' ');
}

}  // namespace

InterestPage::InterestPage(TaxMainSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("InterestPage"));
    auto* layout = new QHBoxLayout(this);
    m_grid = usrMakeTaxGrid(QStringLiteral("gridInterest"),
                            {QStringLiteral("Date"), QStringLiteral("Item"), QStringLiteral("Interest"),
                             QStringLiteral("Gross"), QStringLiteral("Tax"), QStringLiteral("Tax Rate")},
                            this);
    layout->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    auto* tax = new QGroupBox(QStringLiteral("Tax on Interest"), this);
    auto* taxLayout = new QVBoxLayout(tax);
    m_title = new QLabel(tax);
    m_title->setObjectName(QStringLiteral("lblInterestItem"));
    taxLayout->addWidget(m_title);
    static const char* rateCaptions[] = {"Zero", "Basic", "Investment"};
    static const char* rateNames[] = {"radioIntZero", "radioIntBasic", "radioIntInv"};
    auto* rates = new QHBoxLayout;
    // The loop index is the rate number passed to aceRateSet, 0 Zero, 1 Basic, 2 Investment, the
    // same numbering srcInterestDataChange uses to check a row's rate.
    for (int i = 0; i < 3; ++i) {
        m_rates[i] = new QRadioButton(QString::fromLatin1(rateCaptions[i]), tax);
        m_rates[i]->setObjectName(QString::fromLatin1(rateNames[i]));
        rates->addWidget(m_rates[i]);
        connect(m_rates[i], &QRadioButton::clicked, this, [this, i] { aceRateSet(i); });
    }
    taxLayout->addLayout(rates);
    auto* amount = new QHBoxLayout;
    amount->addWidget(new QLabel(QStringLiteral("Tax Amount"), tax));
    m_tax = new QLineEdit(tax);
    m_tax->setObjectName(QStringLiteral("edtInterestTax"));
    amount->addWidget(m_tax);
    taxLayout->addLayout(amount);
    m_gross = new QCheckBox(QStringLiteral("Treat Interest as Gross"), tax);
    m_gross->setObjectName(QStringLiteral("chkInterestGross"));
    taxLayout->addWidget(m_gross);
    side->addWidget(tax);

    auto* totals = new QGroupBox(QStringLiteral("Totals"), this);
    auto* totalsLayout = new QGridLayout(totals);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Interest"), totals), 0, 1, Qt::AlignCenter);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Tax"), totals), 0, 2, Qt::AlignCenter);
    static const char* rowCaptions[] = {"Zero", "Basic", "Inv"};
    // Names come in pairs per row, interest then tax, so panel 2*r+c is row r, column c; refresh's
    // figures array keeps the same order.
    static const char* panelNames[] = {"pnlIntZero", "pnlIntZeroTax", "pnlIntBasic", "pnlIntBasicTax", "pnlIntInv",
                                       "pnlIntInvTax"};
    for (int r = 0; r < 3; ++r) {
        totalsLayout->addWidget(new QLabel(QString::fromLatin1(rowCaptions[r]), totals), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            m_panels[2 * r + c] = usrMakeTotalPanel(QString::fromLatin1(panelNames[2 * r + c]), totals);
            totalsLayout->addWidget(m_panels[2 * r + c], r + 1, c + 1);
        }
    }
    side->addWidget(totals);
    side->addStretch();
    layout->addLayout(side);

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { srcInterestDataChange(); });
    // editingFinished rather than textChanged: the tax is stored once, when the box is left or
    // Return is pressed.
    connect(m_tax, &QLineEdit::editingFinished, this, [this] { aceInterestTaxSave(); });
    // clicked carries the new checked state and comes only from the user, not from setChecked.
    connect(m_gross, &QCheckBox::clicked, this, [this](bool on) { aceInterestIsGrossClick(on); });
    m_session.recalculateInterest = [this] { refresh(); };
}

void InterestPage::showInvestmentRate(bool enabled)
{
    // Stored and then re-shown at once, so the Investment button's enabled state follows.
    m_investmentEnabled = enabled;
    srcInterestDataChange();
}

// Writes the grid's current row to row even when it is out of range; the result says whether it
// indexes m_rows.
bool InterestPage::currentRow(int& row) const
{
    row = m_grid->currentRow();
    return row >= 0 && row < static_cast<int>(m_rows.size());
}

void InterestPage::refresh()
{
    // With no current row, the first row is chosen after refilling.
    const int current = m_grid->currentRow();
    // The records the year was applied with (or last re-read): what the forms
    // print is what this page shows.
    m_rows = m_session.yearRecords().interest;
    std::vector<QStringList> texts;
    // Limits the warning to one per refresh however many entries have unreadable tax text; each
    // such entry's tax cell is left empty.
    bool reported = false;
    for (const InterestRow& row : m_rows) {
        QString tax;
        try {
            tax = pell::usrMoneyGrouped(usrInterestTax(row.taxText));
        } catch (const PellError& e) {
            // The text the treasurer typed is no number: said once per showing.
            if (!reported) {
                usrShowWarning(QStringLiteral("Error reading interest tax and tax rate from inifile - ")
                               + pell::kLineBreak + e.message());
                usrWriteToLog(QStringLiteral("tblInterestCalcFields: ") + e.message());
                reported = true;
            }
        }
        texts.push_back({row.date.toString(QStringLiteral("dd.MM.yy")), row.title, pell::usrMoneyGrouped(row.interest),
                         row.gross ? QStringLiteral("True") : QStringLiteral("False"), tax,
                         usrInterestRateText(row.rate)});
    }
    // Indexes 2 and 4 are the Interest and Tax columns.
    usrFillTaxGrid(m_grid, texts, {2, 4}, current < 0 ? 0 : current);
    // When totalling throws, m_totals and the panels keep their previous figures rather than being
    // cleared.
    bool totalled = true;
    try {
        m_totals = usrInterestTotals(m_rows);
    } catch (const PellError& e) {
        totalled = false;
        usrShowWarning(QStringLiteral("Error calculating interest totals - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("acmCalcInterest ") + e.message());
    }
    if (totalled) {
        // The zero rate's tax is never a credit: its panel always shows 0.00.
        const double figures[] = {m_totals.zero,  0, m_totals.basic, m_totals.basicTax, m_totals.investment,
                                  m_totals.investmentTax};
        for (int i = 0; i < 6; ++i)
            m_panels[i]->setText(panelText(figures[i]));
    }
    srcInterestDataChange();
}

void InterestPage::srcInterestDataChange()
{
    int row = 0;
    const bool any = currentRow(row);
    m_showing = true;
    // autoExclusive is switched off around setChecked(false) because an exclusive button cannot be
    // unchecked directly; this clears all three before the row's rate is checked.
    for (QRadioButton* radio : m_rates) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
        radio->setEnabled(any);
    }
    // Entries marked investment before 2009 keep their rate; it is only not
    // offered for later years.
    m_rates[2]->setEnabled(any && m_investmentEnabled);
    m_tax->setEnabled(any);
    m_gross->setEnabled(any);
    m_title->setText(any ? m_rows[row].title : QString());
    if (any) {
        const InterestRow& entry = m_rows[row];
        // A rate outside 0..2 leaves all three unchecked.
        if (entry.rate >= 0 && entry.rate <= 2)
            m_rates[entry.rate]->setChecked(true);
        try {
            // Shown to two decimals, e.g. a tax that reads as 3.5 shows as 3.50; unreadable text
            // is shown raw with a warning.
            m_tax->setText(QString::number(usrInterestTax(entry.taxText), 'f', 2));
        } catch (const PellError& e) {
            m_tax->setText(entry.taxText);
            usrShowWarning(QStringLiteral("Error writing interest tax values to UI - ") + pell::kLineBreak + e.message());
            usrWriteToLog(QStringLiteral("srcInterestDataChange: ") + e.message());
        }
        m_gross->setChecked(entry.gross);
    } else {
        m_tax->clear();
        m_gross->setChecked(false);
    }
    // Taking the text after filling lets aceInterestTaxSave tell a typed change from the
    // two-decimal display, so leaving 3.50 untouched stores nothing even if the stored text was
    // 3.5.
    m_shownTax = m_tax->text();
    m_showing = false;
}

void InterestPage::aceRateSet(int rate)
{
    int row = 0;
    // Returns while the box is being filled from code, or when no row of m_rows is current.
    if (m_showing || !currentRow(row))
        return;
    if (!stillShown(row))
        return;
    // The entry is addressed by its id, not by row index; success rereads the classification and
    // refreshes, which recomputes totals and re-shows the row.
    if (aceInterestTaxRateSet(m_rows[row].id, rate)) {
        m_session.usrRereadClassification();
        refresh();
    }
}

void InterestPage::aceInterestTaxSave()
{
    int row = 0;
    // Only what the treasurer typed is stored: leaving the box as it was shown
    // keeps the stored text as it is.
    if (m_showing || !currentRow(row) || m_tax->text() == m_shownTax)
        return;
    if (!stillShown(row))
        return;
    // The leading :: calls the free function, not this member of the same name.
    if (::aceInterestTaxSave(m_rows[row].id, m_tax->text())) {
        m_session.usrRereadClassification();
        refresh();
    }
}

void InterestPage::aceInterestIsGrossClick(bool gross)
{
    int row = 0;
    if (m_showing || !currentRow(row))
        return;
    if (!stillShown(row))
        return;
    // The free function again, addressed by entry id; a failure leaves the page as it is.
    if (::aceInterestIsGrossClick(m_rows[row].id, gross)) {
        m_session.usrRereadClassification();
        refresh();
    }
}

// Returns false after rereading when the entry has changed, and callers then store nothing; a
// failed reread is only reported and still returns false.
bool InterestPage::stillShown(int row)
{
    // A copy: the warning's event loop may let the window read the rows again.
    const InterestRow shown = m_rows[row];
    if (usrInterestEntryStillShown(m_session.database(), shown))
        return true;
    try {
        m_session.usrRereadYearRecords();
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error calculating interest totals - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("acmCalcInterest ") + e.message());
    }
    return false;
}
