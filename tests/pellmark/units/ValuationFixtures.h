#pragma once
// Small clubs for the valuation's window, report and month tests: members,
// assets, the club record, the two ledgers' opening balances and share
// history rows, written straight into the tables.

#include "ReportModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class ClubDatabase;

namespace valuation_test {

struct Member {
    int id;
    QString firstName;
    QString surname;
    double units = 0;
    double subs = 0;
};

struct Asset {
    int id;
    QString name;
    qint64 held = 0;
    double cost = 0;
    double price = 0;  // pence
};

struct Club {
    QList<Member> members;
    QList<Asset> assets;
    double bank = 0;
    double broker = 0;
    double other = 0;
    double dealingLedger = 0;  // opening balances
    double adminLedger = 0;
    QString name = QStringLiteral("Riverside Investment Club");
};

// Two members and two assets whose figures come out round:
//   Acme 1,000 held at 100p = 1,000.00 (cost 800.00); Bonus Co 200 at 50p =
//   100.00 (cost nothing); bank 840.00 + broker 100.00 = 940.00;
//   gross 2,040.00 over 1,700 units: unit value 120.0000.
//   Archer, Ann: 1,000 units, subs 900.00 -> 1,200.00, profit 300.00, 33.33 %
//   Baker, Bob: 700 units, no subs -> 840.00, profit 840.00, no percentage
// Ledgers: dealing 1,000.00, admin 234.56.
Club roundFiguresClub();

void buildClub(ClubDatabase& database, const Club& club);

// A row of the share history: type "P", "S", "s", "D", "d", ...; amount is
// the sale's net return or the dividend.
void addHistory(ClubDatabase& database, const QString& type, const QString& name, const QDate& date, double amount);

// Every text of every page.
QStringList documentTexts(const pell::report::ReportDocument& document);

// The text on the same line straight to the right of the first text equal
// to label on the page, or "<none>".
QString textRightOf(const pell::report::ReportPage& page, const QString& label);

// The texts of the line that holds the first text equal to first, left to
// right.
QStringList lineOf(const pell::report::ReportPage& page, const QString& first);

}  // namespace valuation_test
