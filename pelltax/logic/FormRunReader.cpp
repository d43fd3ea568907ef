/*
 * Reads everything the form files need from the database and the settings file into plain records.
 * usrReadFormRun copies the club totals and reads the print members view. For each member it also
 * reads his address and date joined from Members and his tax details from the settings file, and
 * it marks the selected member by his index in the list. usrReadFormGainsRows reloads the gains
 * register and copies every row, printable or not, field for field.
 */
#include "FormRunReader.h"

#include "ClubDatabase.h"
#include "GainsRegister.h"
#include "MemberShares.h"
#include "MemberTaxDetails.h"
#include "PellError.h"
#include "SummaryReportData.h"
#include "Table.h"
#include "TableOps.h"

namespace pelltax {

namespace {

// Each club figure is copied one for one, and no rounding happens here.
FormClubIncome clubIncome(const ClubTaxTotals& totals)
{
    FormClubIncome club;
    club.taxCreditUk = totals.dividends.ukTaxCredit;
    club.taxCreditOverseas = totals.dividends.overseasTaxCredit;
    club.taxCreditInvestmentRate = totals.interest.investmentTax;
    club.taxCreditBasicRate = totals.interest.basicTax;
    club.dividendsUk = totals.dividends.uk;
    club.dividendsOverseas = totals.dividends.overseas;
    club.interestInvestmentRate = totals.interest.investment;
    club.interestBasicRate = totals.interest.basic;
    club.interestZeroRate = totals.interest.zero;
    return club;
}

// The member's own columns (address memo, date joined) and his tax details
// from the settings file.
FormMember formMember(ClubDatabase& database, const PrintMember& member)
{
    FormMember m;
    m.firstName = member.firstName;
    m.lastName = member.surname;
    m.liabilityPercent = member.percent;
    m.shareWeight = member.weight;
    m.memberId = member.id;
    {
        Table members(database, QStringLiteral("Members"));
        // A member who is in the view but cannot be found in Members stops the whole run.
        if (!members.findKey({member.id}))
            throw PellError(QStringLiteral("Cannot locate member (%1)").arg(member.id));
        m.addressMemo = members.asString("MEM_ADDRESS");
        m.dateJoined = members.asDate("MEM_DATE_JOINED");
    }
    // A settings file that cannot be read has been shown and logged already.
    const std::optional<MemberTaxInfo> details = aceMemberDetailUpdate(member.id);
    // A member without readable tax details fails the run, rather than printing blank references.
    if (!details)
        throw PellError(QStringLiteral("Cannot read the tax details of %1 %2").arg(member.firstName, member.surname));
    m.taxOffice = details->taxOffice;
    m.taxRef = details->taxRef;
    m.employerRef = details->employerRef;
    m.niNumber = details->niNumber;
    return m;
}

}  // namespace

FormRun usrReadFormRun(ClubDatabase& database, const ClubTaxTotals& club, const AppliedApportionment& apportionment,
                       const TaxPeriod& year, const FormOfficial& official, const QDate& formDate,
                       std::optional<qint64> selectedMemberId)
{
    FormRun run;
    run.club = clubIncome(club);
    run.official = official;
    run.clubName = usrReportClubName(database);
    run.formDate = formDate;
    run.reportYearEnd = year.end.year();
    const std::vector<PrintMember> view = usrReadPrintMembers(database, apportionment);
    for (const PrintMember& member : view) {
        // This is set before push_back, so the index is the position the member is about to take.
        // If the id appeared twice, the later one would win.
        if (selectedMemberId && *selectedMemberId == member.id)
            run.selectedMember = int(run.members.size());
        run.members.push_back(formMember(database, member));
    }
    // A selected id that is not in the view, which holds only members with a liability, is raised
    // here.
    if (selectedMemberId && !run.selectedMember)
        throw PellError(QStringLiteral("Member (%1) has no tax liability this year").arg(*selectedMemberId));
    return run;
}

std::vector<FormGainsRow> usrReadFormGainsRows(ClubDatabase& database)
{
    GainsRegister gains(database);
    // reload reads the table afresh before its rows are copied.
    gains.reload();
    std::vector<FormGainsRow> rows;
    for (const GainsPageRow& r : gains.rows())
        rows.push_back({r.sold, r.bought, r.shareName, r.shareType, r.nett, r.gain, r.loss, r.print});
    return rows;
}

}  // namespace pelltax
