#include "clubtax/TaxLiabilityRegister.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "Messenger.h"
#include "PellError.h"
#include "Sqlite.h"
#include "Table.h"
#include "TaxState.h"
#include "TaxUnits.h"
#include "Texts.h"

#include <QScopedValueRollback>

namespace {

const QString kMembers = QStringLiteral("Members");

}  // namespace

TaxLiabilityRegister::TaxLiabilityRegister(ClubDatabase& database, QObject* parent)
    : QObject(parent), m_database(database)
{
}

QString TaxLiabilityRegister::periodLabel() const
{
    return QStringLiteral("Tax Period  ") + usrTaxPeriodText();
}

QString TaxLiabilityRegister::lastAllocationLabel() const
{
    return QStringLiteral("Last Subscription Allocation  ") + usrTaxLastAllocationText();
}

void TaxLiabilityRegister::setCurrentRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()) || row == m_currentRow)
        return;
    m_currentRow = row;
    Q_EMIT changed();
}

void TaxLiabilityRegister::readRows()
{
    std::vector<TaxLiabilityRow> rows;
    Table members(m_database, kMembers);
    members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    members.setFilter(usrTaxLiabilityMemberFilter());
    for (bool ok = members.first(); ok; ok = members.next()) {
        TaxLiabilityRow row;
        row.id = int(members.asInt("MEMBER_ID"));
        row.surname = members.asString("MEM_L_NAME");
        row.firstName = members.asString("MEM_F_NAME");
        row.unitsHeld = members.asFloat("MEM_TOT_UNITS_HELD");
        row.unitsValue = members.asFloat("MEM_TOT_UNITS_VALUE");
        row.percent = members.asFloat("MEM_TAX_LIAB_PERCENT");
        row.joined = members.asDate("MEM_DATE_JOINED");
        row.leftOn = members.asDate("MEM_DATE_LEFT");
        row.left = members.asBool("MEM_LEFT");
        row.amounts = {members.asFloat("MEM_TAX_LIAB_AMOUNT"), members.asFloat("MEM_TAX_LIAB_DIV"),
                       members.asFloat("MEM_TAX_LIAB_CREDIT"), members.asFloat("MEM_TAX_LIAB_OTHER")};
        rows.push_back(row);
    }
    m_rows = std::move(rows);
    m_currentRow = 0;
}

// The club's totals for the period as it stands now, and each listed
// member's part of them; the rows are read again to show the parts.
void TaxLiabilityRegister::recalculate()
{
    const ClubGlobals& g = clubGlobals();
    usrTaxUpdateAmounts(m_database, g.taxYearStart, g.taxYearEnd, m_totals);
    readRows();
    if (!m_rows.empty() && usrTaxCalcLiabAmounts(m_database, m_totals))
        readRows();
}

void TaxLiabilityRegister::open()
{
    QScopedValueRollback busy(m_busy, true);
    try {
        {
            // Whatever the members were given last time goes: a member no
            // longer listed keeps nothing of this period's figures.
            BusyCursor hourglass;
            usrTaxClearLiabAmounts(m_database);
        }
        m_totals = {};
        usrReadGlobals(m_database);
        recalculate();
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

void TaxLiabilityRegister::usrRefresh()
{
    if (m_busy)
        return;
    QScopedValueRollback busy(m_busy, true);
    try {
        usrReadGlobals(m_database);
        // Subscriptions, withdrawals or the tax utility may have changed the
        // tax units since: the percentages follow them. The rows are read
        // whatever happens.
        Q_EMIT statusText(updatePercentagesWithoutWaiting());
        readRows();
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("TfrmTaxDtl.usrRefresh ") + e.message());
        return;
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

// Switching to the window must never freeze the program: with the members'
// table held by another program (the tax utility saving, say) the
// percentages are left for the next activation, and the status bar says so.
// Any other failure is shown and logged as ever.
QString TaxLiabilityRegister::updatePercentagesWithoutWaiting()
{
    try {
        const SqliteWaitLimit noWait(0);
        TableTransaction transaction(m_database, {kMembers});
        usrStoreTaxPercentages(transaction);
        transaction.commit();
        return QString();
    } catch (const PellError& e) {
        if (SqliteWaitLimit::isLockedError(e.message())) {
            usrWriteToLog(QStringLiteral("TfrmTaxDtl.usrRefresh percentages not recomputed - ") + e.message());
            return QStringLiteral(
                "Tax percentages not recomputed: another program is using the members' table. They will be "
                "worked out the next time this window is shown.");
        }
        usrShowWarning(QStringLiteral("Error updating member tax liabilities percentages - ") + pell::kLineBreak
                       + e.message());
        usrWriteToLog(QStringLiteral("TaxGen - usrUpdateTaxPercentages ") + e.message());
        return QString();
    }
}

void TaxLiabilityRegister::afterPeriodChange()
{
    try {
        usrReadGlobals(m_database);
        recalculate();
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
    }
    Q_EMIT rowsReset();
    Q_EMIT changed();
}

bool TaxLiabilityRegister::usrNewTaxYear()
{
    QScopedValueRollback busy(m_busy, true);
    const bool started = usrTaxStartNewYear(m_database, false, m_askPeriod);
    if (started)
        afterPeriodChange();
    return started;
}

bool TaxLiabilityRegister::usrAdjustTaxPeriod()
{
    QScopedValueRollback busy(m_busy, true);
    const bool adjusted = usrTaxAdjustPeriod(m_database, m_askPeriod);
    if (adjusted)
        afterPeriodChange();
    return adjusted;
}

TaxReportData TaxLiabilityRegister::reportData() const
{
    return usrReadTaxReport(m_database, periodLabel());
}
