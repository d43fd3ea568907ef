/*
 * Reads what a ledger report prints for a period: the summary from the ledger's table, then each
 * side's entries through that side's filter, summed per column and per side, and the club's name.
 */
#include "ledgers/LedgerReportData.h"

#include "ClubDatabase.h"
#include "Format.h"
#include "Rounding.h"
#include "Table.h"
#include "TableOps.h"

#include <algorithm>

// An entry's empty amount counts as 0 in its column. Columns beyond columnCount still count in the
// side's total but in no column total. Sums are rounded only once they are complete.
LedgerReportList usrLedgerReportList(std::vector<LedgerEntry> entries, int columnCount)
{
    LedgerReportList list;
    list.columnTotals.assign(static_cast<size_t>(columnCount), 0.0);
    for (const LedgerEntry& entry : entries) {
        list.total += entry.amount;
        for (size_t c = 0; c < entry.columns.size() && c < list.columnTotals.size(); ++c)
            list.columnTotals[c] += entry.columns[c].value_or(0.0);
    }
    list.total = round2(list.total);
    for (double& total : list.columnTotals)
        total = round2(total);
    list.entries = std::move(entries);
    return list;
}

LedgerReportData usrReadLedgerReport(ClubDatabase& database, Ledger ledger, const QDate& from, const QDate& to)
{
    LedgerReportData data;
    data.ledger = ledger;
    // The dates may come in either order from the date range dialog.
    data.from = std::min(from, to);
    data.to = std::max(from, to);
    {
        Table table(database, QString::fromLatin1(ledgerDef(ledger).tableName));
        data.summary = usrLedgerSummaryOrRaise(ledger, table, data.from, data.to);
    }
    // The column count comes from the side's column list, so a side's totals always have one slot
    // per printed column.
    const auto list = [&](EntrySide side) {
        return usrLedgerReportList(
            usrReadLedgerEntries(database, ledger, side, usrLedgerReportFilter(ledger, side), data.from, data.to),
            static_cast<int>(usrLedgerColumns(ledger, side).size()));
    };
    data.income = list(EntrySide::Income);
    data.expenditure = list(EntrySide::Expenditure);
    data.clubName = usrReportClubName(database);
    return data;
}

QString usrLedgerReportTitle(Ledger ledger, const QDate& from, const QDate& to)
{
    const char16_t* picture = ledger == Ledger::Admin ? u"Admin Account from %s to %s" : u"Dealing Account from %s to %s";
    return pell::usrFormat(picture, {pell::usrFormatDate(u"dd.mm.yyyy", from), pell::usrFormatDate(u"dd.mm.yyyy", to)});
}
