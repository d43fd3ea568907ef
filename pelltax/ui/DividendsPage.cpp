/*
 * Shows the report year's dividends in a grid beside a UK/overseas status box and four total
 * panels, and stores a status change when a radio button is clicked. refresh copies the session's
 * year records into m_rows, fills the grid, works out the totals and then shows the current row
 * through srcDividendsDataChange. A click goes through aceDivSet, which first checks the shown
 * dividend against the database; if it no longer matches, the year's records are read again and
 * nothing is stored. The session reaches refresh through the recalculateDividends hook that the
 * constructor sets.
 */
#include "DividendsPage.h"

#include "ErrorLog.h"
#include "Format.h"
#include "IncomeEntries.h"
#include "Messenger.h"
#include "PellError.h"
#include "TaxMainSession.h"
#include "TaxPageGrid.h"
#include "Texts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Two decimals, no grouping and one trailing space, e.g. 1234.5 gives "1234.50 ", unlike the
// grid's money columns, which use pell::usrMoneyGrouped.
QString panelText(double amount)
{
    return QString::number(amount, 'f', 2) + QLatin1Char(' ');
}

}  // namespace

DividendsPage::DividendsPage(TaxMainSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("DividendsPage"));
    auto* layout = new QHBoxLayout(this);
    m_grid = usrMakeTaxGrid(QStringLiteral("gridDividends"),
                            {QStringLiteral("Date"), QStringLiteral("Share"), QStringLiteral("Dividend"),
                             QStringLiteral("Tax Credit"), QStringLiteral("UK")},
                            this);
    layout->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    auto* status = new QGroupBox(QStringLiteral("Dividend Status"), this);
    auto* statusLayout = new QVBoxLayout(status);
    m_shareName = new QLabel(status);
    m_shareName->setObjectName(QStringLiteral("lblDivShare"));
    m_overseas = new QRadioButton(QStringLiteral("Overseas"), status);
    m_uk = new QRadioButton(QStringLiteral("UK"), status);
    m_overseas->setObjectName(QStringLiteral("radioDivOS"));
    m_uk->setObjectName(QStringLiteral("radioDivUK"));
    statusLayout->addWidget(m_shareName);
    statusLayout->addWidget(m_overseas);
    statusLayout->addWidget(m_uk);
    side->addWidget(status);

    auto* totals = new QGroupBox(QStringLiteral("Totals"), this);
    auto* totalsLayout = new QFormLayout(totals);
    // captions and names pair by index, and that index must match the order of the figures array
    // in refresh, which fills m_panels[i] from the same position.
    static const char* captions[] = {"UK Dividends", "Overseas Dividends", "UK Tax Credits", "Overseas Tax Credits"};
    static const char* names[] = {"pnlDivUK", "pnlDivOS", "pnlTaxCreditUK", "pnlTaxCreditOS"};
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = usrMakeTotalPanel(QString::fromLatin1(names[i]), totals);
        totalsLayout->addRow(QString::fromLatin1(captions[i]), m_panels[i]);
    }
    side->addWidget(totals);
    side->addStretch();
    layout->addLayout(side);

    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { srcDividendsDataChange(); });
    // The UK button passes false and Overseas passes true, because aceDivSet's argument means
    // overseas.
    connect(m_uk, &QRadioButton::clicked, this, [this] { aceDivSet(false); });
    connect(m_overseas, &QRadioButton::clicked, this, [this] { aceDivSet(true); });
    // From here on the session's recalculation of dividends lands in this page's refresh.
    m_session.recalculateDividends = [this] { refresh(); };
}

void DividendsPage::refresh()
{
    // Kept so the same row stays current after the grid is refilled; with no current row (-1) the
    // first row is chosen.
    const int current = m_grid->currentRow();
    // The records the year was applied with (or last re-read): what the forms
    // print is what this page shows.
    m_rows = m_session.yearRecords().dividends;
    std::vector<QStringList> texts;
    for (const DividendRow& row : m_rows)
        texts.push_back({row.date.toString(QStringLiteral("dd.MM.yy")), row.shareName, pell::usrMoneyGrouped(row.amount),
                         pell::usrMoneyGrouped(row.taxCredit), row.uk ? QStringLiteral("True") : QStringLiteral("False")});
    // The indexes passed are those of the Dividend and Tax Credit columns.
    usrFillTaxGrid(m_grid, texts, {2, 3}, current < 0 ? 0 : current);
    m_totals = usrDividendTotals(m_rows);
    {
        const double figures[] = {m_totals.uk, m_totals.overseas, m_totals.ukTaxCredit, m_totals.overseasTaxCredit};
        for (int i = 0; i < 4; ++i)
            m_panels[i]->setText(panelText(figures[i]));
    }
    // Called last, after both m_rows and the grid are renewed, so the status box reads the new
    // row.
    srcDividendsDataChange();
}

void DividendsPage::srcDividendsDataChange()
{
    const int row = m_grid->currentRow();
    // The grid row is checked against m_rows as well as for -1, so it never indexes past the
    // vector.
    const bool any = row >= 0 && row < static_cast<int>(m_rows.size());
    // While this is set, aceDivSet returns at once, so filling the buttons from code stores
    // nothing.
    m_showing = true;
    m_shareName->setText(any ? m_rows[row].shareName : QString());
    m_uk->setChecked(any && m_rows[row].uk);
    m_overseas->setChecked(any && !m_rows[row].uk);
    m_uk->setEnabled(any);
    m_overseas->setEnabled(any);
    m_showing = false;
}

void DividendsPage::aceDivSet(bool overseas)
{
    const int row = m_grid->currentRow();
    // Returns while the status box is being filled from code, or when no row of m_rows is current.
    if (m_showing || row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // A copy: the warning's event loop may let the window read the rows again.
    const DividendRow shown = m_rows[row];
    // A dividend that no longer matches the database is not written; the rows are read again
    // instead.
    if (!usrDividendStillShown(m_session.database(), shown)) {
        rereadRecords();
        return;
    }
    // Only when aceDivSetStatus reports success is the classification read again and the page
    // refreshed, which recomputes the four totals with the new status.
    if (aceDivSetStatus(shown.id, overseas)) {
        m_session.usrRereadClassification();
        refresh();
    }
}

void DividendsPage::rereadRecords()
{
    // A failed re-read is shown to the user and logged rather than passed on; the page keeps the
    // rows it had.
    try {
        m_session.usrRereadYearRecords();
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error calculating dividend totals - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("acmCalcDividends ") + e.message());
    }
}
