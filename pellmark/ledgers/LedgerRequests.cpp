#include "ledgers/LedgerRequests.h"

#include "ledgers/LedgerPostings.h"

void usrPostLedgerRequests(ClubDatabase& database, const std::vector<LedgerRequest>& requests, const QDate& date)
{
    for (const LedgerRequest& request : requests)
        usrAccountingLedgerEntry(database, request.kind, request.kind, request.title, date, date, QString(),
                                 request.amountPounds, 0, false, false);
}
