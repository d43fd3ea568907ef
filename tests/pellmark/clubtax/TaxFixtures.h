#pragma once
// A small club for the tax tests, written straight into the tables (not
// through the code under test).

#include <QDate>
#include <QString>

class ClubDatabase;

struct TaxMember {
    int id = 0;
    QDate joined;
    bool left = false;
    double unitsHeld = 0;
    double taxUnits = 0;
    double percent = 0;
};

void addTaxMember(ClubDatabase& db, const TaxMember& member);

// Stores the period and the last allocation (month 0 leaves none recorded)
// in Globals and reads them into the in-memory copy.
void setTaxState(ClubDatabase& db, const QDate& start, const QDate& end, int allocMonth = 0, int allocYear = 0);

double storedTaxUnits(ClubDatabase& db, int memberId);
double storedPercent(ClubDatabase& db, int memberId);

// The stored Globals fields of the tax state, as one comparable text:
// "start end month/year" with "-" for an empty field.
QString storedTaxGlobals(ClubDatabase& db);
