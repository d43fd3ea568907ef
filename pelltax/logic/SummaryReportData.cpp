/*
 * Gathers the figures the Summary and Summary Slips reports print. usrReadClubTaxTotals takes the
 * club's gains total and the report year's dividend and interest totals. usrReadTaxSummary turns
 * those totals into share lines over the whole print view and keeps only the selected member when
 * one is given. It then adds the kept lines into a totals line and rounds that line to two places.
 * The title and signature give the texts printed around the table.
 */
#include "SummaryReportData.h"

#include "ClubDatabase.h"
#include "GainsCalculation.h"
#include "Rounding.h"
#include "TableOps.h"
#include "TaxUtility.h"

ClubTaxTotals usrReadClubTaxTotals(ClubDatabase& database, const TaxPeriod& year)
{
    ClubTaxTotals club;
    club.capitalGain = acmRefreshCGTotal(database);
    club.dividends = usrDividendTotals(usrReadYearDividends(database, year));
    club.interest = usrInterestTotals(usrReadYearInterest(database, year));
    return club;
}

TaxSummaryData usrReadTaxSummary(ClubDatabase& database, const AppliedApportionment& apportionment,
                                 TaxSummaryKind kind, const TaxPeriod& year, const ClubTaxTotals& club,
                                 const QString& officeHeld, const QString& officer,
                                 std::optional<qint64> selectedMember)
{
    TaxSummaryData data;
    data.kind = kind;
    // The end year is padded to four digits with zeros, so a year such as 999 becomes "0999". That
    // keeps the text comparison below in the same order as the numbers for any four-digit year.
    data.year = QStringLiteral("%1").arg(year.end.year(), 4, 10, QLatin1Char('0'));
    // The club's rule compares the year as text, as the layouts always chose.
    data.investmentColumns = data.year < QStringLiteral("2009");
    data.clubName = usrReportClubName(database);
    data.officeHeld = officeHeld;
    data.officer = officer;
    for (const MemberShareLine& line : usrMemberShareLines(usrReadPrintMembers(database, apportionment), club)) {
        // When selectedMember names nobody in the print view, members stays empty and every total
        // keeps its starting value.
        if (selectedMember && line.memberId != *selectedMember)
            continue;
        data.members.push_back(line);
    }
    MemberShareLine& t = data.totals;
    for (const MemberShareLine& m : data.members) {
        t.capitalGain += m.capitalGain;
        t.dividendsUK += m.dividendsUK;
        t.dividendsOverseas += m.dividendsOverseas;
        t.taxCredit += m.taxCredit;
        t.interestZero += m.interestZero;
        t.interestBasic += m.interestBasic;
        t.interestBasicTax += m.interestBasicTax;
        t.interestInvestment += m.interestInvestment;
        t.interestInvestmentTax += m.interestInvestmentTax;
    }
    // The rounding comes after the adding, so it also removes floating-point residue from the sum.
    // For example, 0.1 + 0.2 gives 0.30000000000000004 as a double, which becomes 0.3 here.
    for (double* figure : {&t.capitalGain, &t.dividendsUK, &t.dividendsOverseas, &t.taxCredit, &t.interestZero,
                           &t.interestBasic, &t.interestBasicTax, &t.interestInvestment, &t.interestInvestmentTax})
        *figure = round2(*figure);
    return data;
}

QString usrTaxSummaryTitle(TaxSummaryKind kind, const QString& year)
{
    return (kind == TaxSummaryKind::Summary ? QStringLiteral("Tax Summary for the year ended 5th April ")
                                            : QStringLiteral("Member's Tax Liability for the year ended 5th April "))
           + year;
}

QString usrTaxSummarySignature()
{
    // Puts the program's caption and version constants into the form "<caption>, ver. <version>".
    return QStringLiteral("%1, ver. %2").arg(pelltax::kCaption, pelltax::kVersion);
}
