#pragma once
// The ledger entries an operation of the unit accounts asks for (a
// subscription allocation, a withdrawal sale or repayment), worked out first
// as plain figures and posted afterwards, once the treasurer has seen the
// summary and left "Update Accounting Ledgers?" ticked.
#include "ledgers/LedgerEntryKind.h"

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;

struct LedgerRequest {
    LedgerEntryKind kind;
    QString title;            // as written; the ledger cuts it to its field
    double amountPounds = 0;  // to the penny
};

// Posts each request as a new entry of that date, in order. A failed entry
// is reported by the posting itself and the others are still posted: the
// operation they belong to is already stored and is not undone.
void usrPostLedgerRequests(ClubDatabase& database, const std::vector<LedgerRequest>& requests, const QDate& date);
