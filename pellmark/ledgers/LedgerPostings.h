#pragma once
// Posting to the ledgers on behalf of the rest of the program.
//
// Share purchases, sales, dividends and rights issues, subscriptions and
// withdrawals post their cash as one batch per operation (LedgerRequests.h),
// each entry of which goes through usrAccountingLedgerEntry inside the
// batch's transaction. A share transaction that is edited or deleted later
// changes or deletes its dealing entry the same way, naming the entry as it
// was posted (kind, title, date, amount): the ledger keeps no link back to
// the transaction.
//
// Amounts are rounded to two decimals before they are stored or compared.
// Titles longer than 40 characters are cut to 40, both when they are stored
// and when they are looked for, so an entry is found by the title it was
// posted with. A new entry's id is the ledger's largest id + 1 (1 in an empty
// ledger), taken inside the write that stores it, so two windows or two
// programs posting at once never share an id.

#include "ledgers/LedgerTypes.h"

#include <QDate>
#include <QString>

class ClubDatabase;
class Table;
class TableTransaction;

// Posts a new entry (modify false), or changes (modify true, remove false)
// or deletes (modify and remove true) the dealing entry described by the
// old kind, title, date and amount.
//
// True when the caller has nothing more to do: the entry was changed or
// deleted, the user declined the deletion, the kind moves no cash, or a
// failure while deleting was already reported. False when the entry to
// change or delete was not found, when the change failed, for a kind that is
// not a ledger entry, and when a new entry could not be stored (reported
// here). For a plain posting callers may ignore the result.
//
// Only dealing entries are changed or deleted: with modify set, an admin
// kind posts a new admin entry.
bool usrAccountingLedgerEntry(ClubDatabase& database, LedgerEntryKind newKind, LedgerEntryKind oldKind,
                              const QString& newTitle, const QDate& newDate, const QDate& oldDate,
                              const QString& oldTitle, double newAmount, double oldAmount, bool modify, bool remove);

// The same entry point inside a transaction the caller commits (it must
// write the ledger the kind belongs to), as one entry of a batch: nothing is
// asked or shown, a deletion is done without asking (the caller asked
// first), and every failure is raised as PellError so that the caller can
// give up the whole batch. found is false when the entry to change or delete
// is not in the ledger; postedDealingId is the id of a new dealing entry
// (0 for anything else), whose tax interest keys the caller drops once the
// batch is committed.
struct LedgerEntryOutcome {
    bool found = true;
    qint64 postedDealingId = 0;
};
LedgerEntryOutcome usrAccountingLedgerEntry(TableTransaction& transaction, LedgerEntryKind newKind,
                                            LedgerEntryKind oldKind, const QString& newTitle, const QDate& newDate,
                                            const QDate& oldDate, const QString& oldTitle, double newAmount,
                                            double oldAmount, bool modify, bool remove);

// Positions the dealing-ledger table on the first entry (in date order, then
// id) of that date with exactly that title (case and spaces count), type code
// and amount (both rounded to two decimals), and returns true. The table is
// left on the ascending date order without restriction. False when there is
// no such entry, or with a warning when the ledger cannot be read.
bool usrFindDealingEntry(Table& dealing, const QString& title, const QString& typeCode, const QDate& date,
                         double amount);

// Rewrites the entry the table stands on: every column emptied, then date,
// title, type, the given column and the amount (rounded to two decimals)
// set; the id stays. False when the table stands on no entry, or when the
// change fails (logged, not shown).
bool usrModifyDealingEntry(Table& dealing, const QString& title, const QString& typeCode, const QDate& date,
                           double amount, const QString& columnField);

// Gives every dealing entry titled oldTitle (leading and trailing spaces
// aside; case counts) the title newTitle, as when a share is renamed, and
// tells the user how many it changed. Admin entries are never retitled.
void usrAmendDealingEntries(ClubDatabase& database, const QString& oldTitle, const QString& newTitle);

// The retitling alone, on a dealing table the caller opened (inside its own
// transaction, say, as a share merge does): how many entries it changed.
// Raises PellError; tells the user nothing.
int usrRetitleDealingEntries(Table& dealing, const QString& oldTitle, const QString& newTitle);
// "%s Dealing Ledger entries modified.", or "No Dealing Ledger entries found."
void usrReportRetitledDealingEntries(int count);
