/*
 * Fixed tables that tie each kind of entry to its ledger, type code, amount column, side and
 * dialog label, and the two ledger definitions that name each ledger's table, fields, date index,
 * start-balance code and expenditure codes. The lookups below only read these tables. The two
 * definitions are function-local statics, built on the first call to ledgerDef and shared from
 * then on.
 */
#include "ledgers/LedgerTypes.h"

#include <array>

namespace {

using enum LedgerEntryKind;

// Sixteen rows: nine dealing (six income, start balance included, then three expenditure) and
// seven admin (four income, then three expenditure). Both start balances share their ledger's
// other-income column. The row order is the order ledgerEntryTypes hands out for the dialog's
// lists. The expenditure flags must stay in step with each LedgerDef's expenditureCodes: exactly
// EP, ER, EO and PE, SE, OE are true.
constexpr std::array<LedgerEntryType, 16> kEntryTypes{{
    {DealingSale, Ledger::Dealing, "IS", "HKP_INC_SALE", false, "Sales"},
    {DealingDividend, Ledger::Dealing, "ID", "HKP_INC_DIVIDEND", false, "Dividends"},
    {DealingInterest, Ledger::Dealing, "II", "HKP_INC_INTEREST", false, "Interest"},
    {DealingSubscriptions, Ledger::Dealing, "IU", "HKP_INC_SUBSCRIPTION", false, "Subs"},
    {DealingOtherIncome, Ledger::Dealing, "IO", "HKP_INC_OTHER", false, "Other"},
    {DealingStartBalance, Ledger::Dealing, "SB", "HKP_INC_OTHER", false, ""},
    {DealingPurchase, Ledger::Dealing, "EP", "HKP_EXP_PURCHASE", true, "Purchase"},
    {DealingRepayment, Ledger::Dealing, "ER", "HKP_EXP_REPAYMENT", true, "Repayment"},
    {DealingOtherExpenditure, Ledger::Dealing, "EO", "HKP_EXP_OTHER", true, "Other"},
    {AdminMembers, Ledger::Admin, "MI", "HKAD_INC_MEMBER", false, "Members"},
    {AdminBank, Ledger::Admin, "BI", "HKAD_INC_BANK", false, "Bank"},
    {AdminOtherIncome, Ledger::Admin, "OI", "HKAD_INC_OTHER", false, "Other"},
    {AdminStartBalance, Ledger::Admin, "BS", "HKAD_INC_OTHER", false, ""},
    {AdminPostPhone, Ledger::Admin, "PE", "HKAD_EXP_POSTPHONE", true, "Post / Phones"},
    {AdminStatPrint, Ledger::Admin, "SE", "HKAD_EXP_STATPRINT", true, "Stat. / Print"},
    {AdminOtherExpenditure, Ledger::Admin, "OE", "HKAD_EXP_OTHER", true, "Other"},
}};

}  // namespace

const LedgerDef& ledgerDef(Ledger ledger)
{
    // Eight dealing columns, five income then three expenditure; the admin definition has six. The
    // start-balance code "SB" is not among the expenditure codes, so it counts as income.
    static const LedgerDef dealing{Ledger::Dealing,
                                   "HkpAcct",
                                   "Dealing",
                                   "HKP_ID",
                                   "HKP_DATE",
                                   "HKP_TITLE",
                                   "HKP_TYPE",
                                   "HKP_AMOUNT",
                                   "HKP_DATE_ASC",
                                   "SB",
                                   {"HKP_INC_SALE", "HKP_INC_DIVIDEND", "HKP_INC_INTEREST", "HKP_INC_SUBSCRIPTION",
                                    "HKP_INC_OTHER", "HKP_EXP_PURCHASE", "HKP_EXP_REPAYMENT", "HKP_EXP_OTHER"},
                                   {"EP", "ER", "EO"}};
    static const LedgerDef admin{Ledger::Admin,
                                 "HkpAdmin",
                                 "Admin",
                                 "HKAD_ID",
                                 "HKAD_DATE",
                                 "HKAD_TITLE",
                                 "HKAD_TYPE",
                                 "HKAD_AMOUNT",
                                 "HKAD_DATE_ASC",
                                 "BS",
                                 {"HKAD_INC_MEMBER", "HKAD_INC_BANK", "HKAD_INC_OTHER", "HKAD_EXP_POSTPHONE",
                                  "HKAD_EXP_STATPRINT", "HKAD_EXP_OTHER"},
                                 {"PE", "SE", "OE"}};
    // Any value other than Admin gets the dealing definition.
    return ledger == Ledger::Admin ? admin : dealing;
}

bool isExpenditureCode(const LedgerDef& ledger, const QString& typeCode)
{
    // An empty or unknown code is not in the list, so it returns false and the entry is treated as
    // income.
    return ledger.expenditureCodes.contains(typeCode, Qt::CaseSensitive);
}

std::span<const LedgerEntryType> ledgerEntryTypes()
{
    return kEntryTypes;
}

const LedgerEntryType* ledgerEntryType(LedgerEntryKind kind)
{
    // A linear search of the sixteen rows. The returned pointer points into the static array, so
    // it stays valid for the whole run.
    for (const LedgerEntryType& type : kEntryTypes)
        if (type.kind == kind)
            return &type;
    return nullptr;
}

bool isNoCashKind(LedgerEntryKind kind)
{
    // Neither kind has a row in kEntryTypes, so ledgerEntryType returns nullptr for both.
    return kind == SplitConsolidation || kind == BonusIssue;
}

std::optional<LedgerTypeFields> usrLedgerTypeFields(LedgerEntryKind kind)
{
    const LedgerEntryType* type = ledgerEntryType(kind);
    if (!type)
        return std::nullopt;
    // For a start balance this gives the other-income column, for example "SB" with
    // "HKP_INC_OTHER".
    return LedgerTypeFields{QString::fromLatin1(type->typeCode), QString::fromLatin1(type->columnField)};
}
