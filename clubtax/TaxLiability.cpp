/*
 * Sums one money column of ShrHist or HkpAcct over a date range. sourceOf maps each total to its
 * table, field, date-order index and row filter. usrTaxGetLiabClub checks that the caller's table
 * is the one that total needs, rebuilds its view from that filter, order and range, then adds the
 * field over every row and rounds the sum to 2 places.
 */
#include "TaxLiability.h"

#include "PellError.h"
#include "Rounding.h"
#include "Table.h"

namespace {

struct TotalSource {
    const char* table;
    const char* field;
    const char* dateOrder;
    Filter rows;
};

TotalSource sourceOf(TaxLiabilityTotal total)
{
    // The type letter is matched in either case, so "S" and "s" rows both count.
    const Filter sales = (Field("SHH_TRANS_TYPE") == QStringLiteral("S")) || (Field("SHH_TRANS_TYPE") == QStringLiteral("s"));
    const Filter dividends =
        (Field("SHH_TRANS_TYPE") == QStringLiteral("D")) || (Field("SHH_TRANS_TYPE") == QStringLiteral("d"));
    switch (total) {
    case TaxLiabilityTotal::Gains:
        return {"ShrHist", "SHH_PROFIT_AT_TIME", "IDX_SHH_DATE", sales};
    case TaxLiabilityTotal::Dividends:
        return {"ShrHist", "SHH_DIVIDEND_AMOUNT", "IDX_SHH_DATE", dividends};
    case TaxLiabilityTotal::TaxCredits:
        return {"ShrHist", "SHH_DIV_TAX_CREDIT", "IDX_SHH_DATE", dividends};
    case TaxLiabilityTotal::Interest:
        return {"HkpAcct", "HKP_INC_INTEREST", "HKP_DATE_ASC", Field("HKP_TYPE") == QStringLiteral("II")};
    }
    // Reached only for a value outside the enum's four totals.
    throw PellError(QStringLiteral("usrTaxGetLiabClub - Invalid parameter."));
}

}  // namespace

double usrTaxGetLiabClub(Table& table, TaxLiabilityTotal total, const QDate& start, const QDate& end)
{
    const TotalSource source = sourceOf(total);
    // The table is matched by name ignoring case; a table of the wrong kind for this total is
    // refused.
    if (table.name().compare(QLatin1String(source.table), Qt::CaseInsensitive) != 0)
        throw PellError(QStringLiteral("usrTaxGetLiabClub - Invalid parameter."));
    table.resetView();
    table.setFilter(source.rows);
    table.setOrder(QString::fromLatin1(source.dateOrder));
    // The range is taken on the date index just set, both ends included; a range with no rows
    // leaves the sum at 0.
    table.setRange({start}, {end});
    const int field = table.fieldIndex(source.field);
    double sum = 0;
    for (bool ok = table.first(); ok; ok = table.next())
        sum += table.floatAt(field);
    return round2(sum);
}
