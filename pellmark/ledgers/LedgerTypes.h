#pragma once
// The club's two cash books and the kinds of entry they hold.
//
// The dealing ledger (HkpAcct) is the club's investment cash: sales,
// purchases, dividends, interest, subscriptions and repayments. The admin
// ledger (HkpAdmin) is the small running-costs account. An entry keeps its
// amount twice: in the amount field, which every summary adds up, and in the
// column of its type, under which the screens and reports print it. Every
// other column of the row stays empty.
//
// A start balance ("SB", "BS") sits in the other-income column and counts as
// income. In each ledger exactly three codes are expenditure; every other
// code, an unknown or empty one included, counts as income.

#include "ledgers/LedgerEntryKind.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>

enum class Ledger { Dealing, Admin };

// Where one ledger keeps its entries.
struct LedgerDef {
    Ledger ledger;
    const char* tableName;   // "HkpAcct", "HkpAdmin"
    const char* name;        // "Dealing", "Admin": as the ledger is named in messages
    const char* idField;
    const char* dateField;
    const char* titleField;
    const char* typeField;
    const char* amountField;
    const char* dateIndex;   // ascending date order
    const char* startBalanceCode;
    QStringList columnFields;      // every column an amount may sit in
    QStringList expenditureCodes;  // the three codes on the expenditure side
};

const LedgerDef& ledgerDef(Ledger ledger);

// True for the three expenditure codes of the ledger; the comparison is
// exact, as the stored codes are always upper case.
bool isExpenditureCode(const LedgerDef& ledger, const QString& typeCode);

// One kind of entry: where it goes and what it looks like.
struct LedgerEntryType {
    LedgerEntryKind kind;
    Ledger ledger;
    const char* typeCode;
    const char* columnField;
    bool expenditure;
    const char* label;  // in the entry dialog's type list; empty for a start balance
};

// Every kind of entry, dealing ledger first, in the order of the entry
// dialog's lists with each start balance after its ledger's income kinds.
std::span<const LedgerEntryType> ledgerEntryTypes();

// The kind's entry type, or nullptr for a kind that is not a ledger entry.
const LedgerEntryType* ledgerEntryType(LedgerEntryKind kind);

// Splits, consolidations and bonus issues: share events that move no cash.
bool isNoCashKind(LedgerEntryKind kind);

struct LedgerTypeFields {
    QString typeCode;
    QString columnField;
};

// The type code and column field of an entry kind; nothing for a kind that
// is not a ledger entry.
std::optional<LedgerTypeFields> usrLedgerTypeFields(LedgerEntryKind kind);
