/*
 * Totals the Gains rows flagged for printing: each gain and loss is rounded to pence before
 * summing, and the result is rounded again.
 */
#include "CapitalGainTotal.h"

#include "ClubDatabase.h"
#include "Rounding.h"
#include "Table.h"

double usrPrintableGainsTotal(ClubDatabase& database)
{
    Table gains(database, QStringLiteral("Gains"));
    gains.setFilter(Field("GAINS_PRINT") == true);
    double total = 0;
    for (bool ok = gains.first(); ok; ok = gains.next())
        total = total + round2(gains.asFloat("GAINS_GAIN")) - round2(gains.asFloat("GAINS_LOSS"));
    return round2(total);
}
