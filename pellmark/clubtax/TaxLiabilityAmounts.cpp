/*
 * Works out each member's part of the club's four tax totals and stores it on Members.
 * usrTaxUpdateAmounts reads the totals for a period from ShrHist and HkpAcct into a caller-held
 * ClubTaxTotals. usrTaxCalcLiabAmounts then takes the members passing usrTaxLiabilityMemberFilter,
 * shares each total among them with usrMembersTaxAmounts and writes the results back through
 * storeAmounts, all in one transaction. usrTaxClearLiabAmounts zeroes all four columns for every
 * member beforehand.
 */
#include "clubtax/TaxLiabilityAmounts.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "ShareOut.h"
#include "Table.h"
#include "TaxLiability.h"
#include "Texts.h"

namespace {

const QString kMembers = QStringLiteral("Members");

// Writes the four amounts to the record the table stands on, between edit and post, and interest
// goes to MEM_TAX_LIAB_OTHER. Called with {}, it writes four zeros.
void storeAmounts(Table& members, const MemberTaxAmounts& amounts)
{
    members.edit();
    members.setValue("MEM_TAX_LIAB_AMOUNT", amounts.gains);
    members.setValue("MEM_TAX_LIAB_DIV", amounts.dividends);
    members.setValue("MEM_TAX_LIAB_CREDIT", amounts.taxCredits);
    members.setValue("MEM_TAX_LIAB_OTHER", amounts.interest);
    members.post();
}

}  // namespace

Filter usrTaxLiabilityMemberFilter()
{
    // A member drops out only when he has no tax units, has left and holds no units. For example,
    // MEM_LEFT true, 0 tax units and 10 units held still gives a listed member.
    return (Field("MEM_TAX_UNITS") > 0) || ((Field("MEM_LEFT") == false) || (Field("MEM_TOT_UNITS_HELD") > 0));
}

std::vector<MemberTaxAmounts> usrMembersTaxAmounts(const std::vector<MemberTaxWeight>& members,
                                                   const ClubTaxTotals& club)
{
    // Each member's tax units become one weight in hundredths. All four totals are shared out on
    // these same weights, so a member's parts stand in the same proportion in every column.
    std::vector<ShareWeight> weights;
    for (const MemberTaxWeight& m : members)
        weights.push_back({m.memberId, usrHundredths(m.taxUnits)});
    const std::vector<double> gains = usrShareOutPounds(club.gains, weights);
    const std::vector<double> dividends = usrShareOutPounds(club.dividends, weights);
    const std::vector<double> credits = usrShareOutPounds(club.taxCredits, weights);
    const std::vector<double> interest = usrShareOutPounds(club.interest, weights);
    std::vector<MemberTaxAmounts> amounts;
    // The i-th value of each share-out is taken as the i-th member's part, so the vectors must
    // come back in the order of the weights.
    for (std::size_t i = 0; i < members.size(); ++i)
        amounts.push_back({gains[i], dividends[i], credits[i], interest[i]});
    return amounts;
}

void usrTaxClearLiabAmounts(ClubDatabase& database)
{
    // Every member is zeroed, with no filter, inside one transaction, and nothing is stored unless
    // the commit is reached.
    TableTransaction transaction(database, {kMembers});
    Table members(transaction, kMembers);
    for (bool ok = members.first(); ok; ok = members.next())
        storeAmounts(members, {});
    transaction.commit();
}

void usrTaxUpdateAmounts(ClubDatabase& database, const QDate& start, const QDate& end, ClubTaxTotals& totals)
{
    try {
        Table history(database, QStringLiteral("ShrHist"));
        // With an empty ShrHist nothing is read, and totals keeps whatever values it had.
        if (history.isEmpty())
            return;
        // The totals are read into a local and copied out only after all four reads succeed, so a
        // PellError part-way leaves the caller's totals unchanged.
        ClubTaxTotals read;
        read.gains = usrTaxGetLiabClub(history, TaxLiabilityTotal::Gains, start, end);
        read.dividends = usrTaxGetLiabClub(history, TaxLiabilityTotal::Dividends, start, end);
        read.taxCredits = usrTaxGetLiabClub(history, TaxLiabilityTotal::TaxCredits, start, end);
        Table ledger(database, QStringLiteral("HkpAcct"));
        read.interest = usrTaxGetLiabClub(ledger, TaxLiabilityTotal::Interest, start, end);
        totals = read;
    } catch (const PellError& e) {
        // The error is shown and logged here and is not raised further, so the caller cannot tell
        // that the read failed.
        usrShowInfo(QStringLiteral("Error calculating liability amounts - ") + e.message());
        usrWriteToLog(QStringLiteral("usrTaxUpdateAmounts - ") + e.message());
    }
}

bool usrTaxCalcLiabAmounts(ClubDatabase& database, const ClubTaxTotals& totals)
{
    try {
        TableTransaction transaction(database, {kMembers});
        Table members(transaction, kMembers);
        // This is the same filter the window and the report use, so the members stored here are
        // the ones they list.
        members.setFilter(usrTaxLiabilityMemberFilter());
        std::vector<MemberTaxWeight> listed;
        // The first pass only reads. The second pass finds each member again by MEMBER_ID before
        // writing his parts.
        for (bool ok = members.first(); ok; ok = members.next())
            listed.push_back({members.asInt("MEMBER_ID"), members.asFloat("MEM_TAX_UNITS")});
        const std::vector<MemberTaxAmounts> amounts = usrMembersTaxAmounts(listed, totals);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            // A member who cannot be found again aborts the whole transaction, and then no
            // member's amounts are committed.
            if (!members.findKey({listed[i].memberId}))
                throw PellError(QStringLiteral("Cannot locate member (%1)").arg(listed[i].memberId));
            storeAmounts(members, amounts[i]);
        }
        transaction.commit();
        return true;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error calculating liabilities - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("TfrmTaxDtl.usrTaxCalcLiabAmounts ") + e.message());
        return false;
    }
}
