#pragma once
// Each member's part of the club's gains and income: the member's liability
// percentage of each club total. These are what the summaries and the
// members' tax forms print.

#include "Income.h"

#include <QString>
#include <vector>

class ClubDatabase;

// The club's figures for the report tax year, each as the pages total them.
struct ClubTaxTotals {
    double capitalGain = 0;
    DividendTotals dividends;
    InterestTotals interest;
};

// share(x) = x x percent / 100 rounded to 2 places, 0 when x is 0.
double usrMemberShare(double amount, double percent);

// A member of the print view with his shares (calcName and the nine
// calcXxx fields).
struct MemberShareLine {
    qint64 memberId = 0;
    QString calcName;      // "Surname, Firstname"
    double percent = 0;    // as stored
    double capitalGain = 0;
    double dividendsUK = 0;
    double dividendsOverseas = 0;
    double taxCredit = 0;  // UK and overseas credits together
    double interestZero = 0;
    double interestBasic = 0;
    double interestBasicTax = 0;
    double interestInvestment = 0;
    double interestInvestmentTax = 0;
};

struct PrintMember {
    qint64 id = 0;
    QString surname;
    QString firstName;
    double percent = 0;
};

MemberShareLine usrMemberShareLine(const PrintMember& member, const ClubTaxTotals& club);

// The print members view: every member whose percentage is not 0, in
// surname order. Raises PellError.
std::vector<PrintMember> usrReadPrintMembers(ClubDatabase& database);

// The shares of every member of the print view. On failure the warning
// "Error calculating member shares - " and its log line, and no lines.
std::vector<MemberShareLine> usrMemberShareLines(ClubDatabase& database, const ClubTaxTotals& club);
