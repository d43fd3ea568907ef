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
    double weight = 0;  // the exact share the percentage stands for
};

// The shares of every member of the print view, each column shared out by
// the largest remainder (ShareOut.h) so that it adds up exactly to the club
// figure (to the part the percentages cover when they do not total 100).
std::vector<MemberShareLine> usrMemberShareLines(const std::vector<PrintMember>& members,
                                                 const ClubTaxTotals& club);

// The print members view: every member whose percentage in the applied
// apportionment is not 0, in surname order, with the names from Members.
// Raises PellError.
class AppliedApportionment;
std::vector<PrintMember> usrReadPrintMembers(ClubDatabase& database, const AppliedApportionment& apportionment);
