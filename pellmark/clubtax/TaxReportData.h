#pragma once
// What the member tax liability report prints: the members the tax
// liability window lists, in surname order, each with his holding, his
// percentage of the club's tax liability, the day he joined and whether he
// has left; the tax period's text for under the title; the club's name.

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;

struct TaxReportLine {
    QString fullName;       // "Surname, First", or the surname alone
    double unitsHeld = 0;
    double unitsValue = 0;  // pounds
    double percent = 0;     // MEM_TAX_LIAB_PERCENT
    QDate joined;
    bool left = false;
};

struct TaxReportData {
    QString periodLabel;  // the window's "Tax Period  ..." text
    std::vector<TaxReportLine> lines;
    QString clubName;
};

// The surname, then ", " and the first name when there is one.
QString usrTaxReportName(const QString& surname, const QString& firstName);

// Raises PellError when the tables cannot be read.
TaxReportData usrReadTaxReport(ClubDatabase& database, const QString& periodLabel);
