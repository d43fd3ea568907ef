#pragma once
// The ledger entries one operation asks for (a subscription allocation with
// its brokerage transfer, a withdrawal sale or repayment, a share
// transaction), worked out first as plain figures and then posted as one
// batch: every entry of the batch is stored, in both ledgers, or none is.
// A brokerage transfer that left the dealing ledger without reaching the
// admin ledger would leave the two cash books disagreeing for good.
#include "ledgers/LedgerEntryKind.h"

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;

struct LedgerRequest {
    enum class Action { Post, Change, Delete };

    LedgerEntryKind kind;
    QString title;            // as written; the ledger cuts it to its field
    double amountPounds = 0;  // to the penny
    Action action = Action::Post;
    QDate date;  // the entry's (new) date; empty: the batch's date

    // Change and Delete name the dealing entry as it was posted: the ledger
    // keeps no link back to what posted it.
    LedgerEntryKind oldKind = LedgerEntryKind::DealingSale;
    QString oldTitle;
    QDate oldDate;
    double oldAmountPounds = 0;

    // The entry (oldKind, oldTitle, oldDate, oldAmountPounds) becomes kind,
    // title, date and amount.
    static LedgerRequest change(LedgerEntryKind oldKind, const QString& oldTitle, const QDate& oldDate,
                                double oldAmountPounds, LedgerEntryKind kind, const QString& title,
                                const QDate& date, double amountPounds);
    // The entry goes; the caller has asked the treasurer already.
    static LedgerRequest remove(LedgerEntryKind kind, const QString& title, const QDate& date, double amountPounds);
};

enum class LedgerBatchResult {
    Posted,         // every entry stored (or the batch moved no cash)
    EntryNotFound,  // an entry to change or delete is not in the ledger: nothing stored, nothing shown
    Failed,         // nothing stored; the treasurer has been told and the log has the reason
};

// Stores the whole batch in one transaction over the ledgers it touches, in
// order; requests of a kind that moves no cash are passed over. A failure
// anywhere leaves both ledgers as they were and is shown with the entries
// that were not posted, so the treasurer can enter them by hand.
LedgerBatchResult usrPostLedgerRequests(ClubDatabase& database, const std::vector<LedgerRequest>& requests,
                                        const QDate& date);
