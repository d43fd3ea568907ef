#include "clubtax/TaxLiabilityAmounts.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "Table.h"
#include "TaxLiability.h"
#include "Texts.h"

namespace {

const QString kMembers = QStringLiteral("Members");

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
    return (Field("MEM_TAX_UNITS") > 0) || ((Field("MEM_LEFT") == false) || (Field("MEM_TOT_UNITS_HELD") > 0));
}

MemberTaxAmounts usrMemberTaxAmounts(double liabilityPercent, const ClubTaxTotals& club)
{
    // Written as "× 0.01", as the club's rule has it: "/ 100" can differ in
    // the last bit and so round the other way.
    const double share = usrRound(4, liabilityPercent * 0.01);
    return {round2(share * round2(club.gains)), round2(share * round2(club.dividends)),
            round2(share * round2(club.taxCredits)), round2(share * round2(club.interest))};
}

void usrTaxClearLiabAmounts(ClubDatabase& database)
{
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
        if (history.isEmpty())
            return;
        ClubTaxTotals read;
        read.gains = usrTaxGetLiabClub(history, TaxLiabilityTotal::Gains, start, end);
        read.dividends = usrTaxGetLiabClub(history, TaxLiabilityTotal::Dividends, start, end);
        read.taxCredits = usrTaxGetLiabClub(history, TaxLiabilityTotal::TaxCredits, start, end);
        Table ledger(database, QStringLiteral("HkpAcct"));
        read.interest = usrTaxGetLiabClub(ledger, TaxLiabilityTotal::Interest, start, end);
        totals = read;
    } catch (const PellError& e) {
        usrShowInfo(QStringLiteral("Error calculating liability amounts - ") + e.message());
        usrWriteToLog(QStringLiteral("usrTaxUpdateAmounts - ") + e.message());
    }
}

bool usrTaxCalcLiabAmounts(ClubDatabase& database, const ClubTaxTotals& totals)
{
    try {
        TableTransaction transaction(database, {kMembers});
        Table members(transaction, kMembers);
        members.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
        members.setFilter(usrTaxLiabilityMemberFilter());
        for (bool ok = members.first(); ok; ok = members.next())
            storeAmounts(members, usrMemberTaxAmounts(members.asFloat("MEM_TAX_LIAB_PERCENT"), totals));
        transaction.commit();
        return true;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error calculating liabilities - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("TfrmTaxDtl.usrTaxCalcLiabAmounts ") + e.message());
        return false;
    }
}
