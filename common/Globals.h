#pragma once
// The club-wide record in Globals and the program's in-memory copy of it.
//
// The copy is what every window reads for the unit value, the brokerage
// rates, the last valuation and the tax period; it is refreshed by
// usrReadGlobals whenever Globals may have changed (after start-up, a saved
// valuation, the options dialog).

#include <QDate>
#include <QString>

class ClubDatabase;

struct ClubGlobals {
    double unitValue = 100.0;        // pence
    double buyRate = 0.0;            // club brokerage on subscriptions, as a fraction
    double sellRate = 0.0;           // club brokerage on withdrawals, as a fraction
    double midPriceAdjustment = 0.0; // as a fraction

    bool valued = false;
    QDate lastValuationDate;
    QString lastValuationText = QStringLiteral("None");  // "dd.mm.yyyy" or "None"

    bool taxPeriodSet = false;
    QDate taxYearStart;
    QDate taxYearEnd;
    int taxYearEndMonth = 3;
    int taxYearEndYear = 1900;

    bool noAllocation = true;
    int lastAllocationMonth = 0;
    int lastAllocationYear = 0;
};

ClubGlobals& clubGlobals();

// Reads Globals into the in-memory copy, first creating the record (unit
// value 100, nothing else set) when the table has none. Raises PellError.
void usrReadGlobals(ClubDatabase& database);

// Resets Globals to a new club's values with the current tax year as its
// tax period, then re-reads it. Failures are shown and logged, never raised.
void usrInitGlobalsTable(ClubDatabase& database, const QDate& today = QDate::currentDate());

// Stores the club's tax period in the first Globals record (inserting one if
// needed) and in the in-memory copy. Raises PellError with failurePrefix
// before the failure's message: each program has its own wording.
inline const QString kSavePeriodFailure = QStringLiteral("Error saving tax year - ");
void usrTaxSavePeriod(ClubDatabase& database, const QDate& end, const QDate& start,
                      const QString& failurePrefix = kSavePeriodFailure);

class Table;
// The same store on a Globals table the caller holds, typically one of a
// TableTransaction that changes other tables with it. The in-memory copy is
// left alone: the caller re-reads Globals (usrReadGlobals) once its
// transaction has committed, so the copy never shows a period that was
// rolled back. Raises PellError as above.
void usrTaxSavePeriod(Table& globals, const QDate& end, const QDate& start,
                      const QString& failurePrefix = kSavePeriodFailure);
