/*
 * Posts a batch of ledger requests as one unit. A first pass over the cash-moving requests
 * collects each table they touch, once, and refuses the whole batch before any write if a kind is
 * no ledger entry. A second pass applies every request in order inside one TableTransaction over
 * those tables, and commits only after all of them succeed. A refused or failed batch is shown and
 * logged with one line per cash-moving request, while an entry that is not found returns quietly.
 * After the commit, the interest keys are dropped for every newly posted dealing id.
 */
#include "ledgers/LedgerRequests.h"

#include "Dates.h"
#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "Names.h"
#include "PellError.h"
#include "Table.h"
#include "TaxSideData.h"
#include "Texts.h"
#include "ledgers/LedgerPostings.h"
#include "ledgers/LedgerTypes.h"

#include <QStringList>

namespace {

// A null type means the kind is no ledger entry; usrPostLedgerRequests refuses the batch on it.
const LedgerEntryType* typeOf(const LedgerRequest& request)
{
    return ledgerEntryType(request.kind);
}

bool movesCash(const LedgerRequest& request)
{
    return !isNoCashKind(request.kind);
}

// A request without a valid date takes the batch's date.
QDate dateOf(const LedgerRequest& request, const QDate& batchDate)
{
    return request.date.isValid() ? request.date : batchDate;
}

// One line per entry that was not posted, so that the treasurer can enter
// them by hand: what was to happen, the ledger, the title and the amount.
QString describe(const LedgerRequest& request, const QDate& batchDate)
{
    // A Delete describes the entry as it was posted (old title, date and amount); Post and Change
    // describe the new entry. An unknown kind prints "?" as its ledger.
    const LedgerEntryType* type = typeOf(request);
    const QString ledger = type ? QString::fromLatin1(ledgerDef(type->ledger).name) : QStringLiteral("?");
    const QString what = request.action == LedgerRequest::Action::Post     ? QStringLiteral("post")
                         : request.action == LedgerRequest::Action::Change ? QStringLiteral("change")
                                                                           : QStringLiteral("delete");
    const QString title = request.action == LedgerRequest::Action::Delete ? request.oldTitle : request.title;
    const double amount =
        request.action == LedgerRequest::Action::Delete ? request.oldAmountPounds : request.amountPounds;
    const QDate date = request.action == LedgerRequest::Action::Delete ? request.oldDate : dateOf(request, batchDate);
    return pell::usrFormat(u"%s %s Ledger: %s, %s, %f", {what, ledger, usrQuote(title), usrShortDate(date), amount});
}

// Only cash-moving requests are listed. The warning puts one per line, and the log joins them with
// "; ".
void reportBatchFailure(const std::vector<LedgerRequest>& requests, const QDate& batchDate, const QString& error)
{
    QStringList lines;
    for (const LedgerRequest& request : requests)
        if (movesCash(request))
            lines << describe(request, batchDate);
    usrShowWarning(pell::usrFormat(
        u"An error occurred whilst updating the ledgers: none of these entries was made.%s%s%sPlease enter them "
        u"by hand once the fault is mended.%sError - %s.",
        {pell::kLineBreak, lines.join(pell::kLineBreak), pell::kLineBreak, pell::kLineBreak, error}));
    usrWriteToLog(pell::usrFormat(u"usrPostLedgerRequests : no entry made - %s (%s)",
                                  {error, lines.join(QStringLiteral("; "))}));
}

}  // namespace

LedgerRequest LedgerRequest::change(LedgerEntryKind oldKind, const QString& oldTitle, const QDate& oldDate,
                                    double oldAmountPounds, LedgerEntryKind kind, const QString& title,
                                    const QDate& date, double amountPounds)
{
    // The new kind, title and amount go through the brace initialiser; the old fields are set one
    // by one.
    LedgerRequest request{kind, title, amountPounds};
    request.action = Action::Change;
    request.date = date;
    request.oldKind = oldKind;
    request.oldTitle = oldTitle;
    request.oldDate = oldDate;
    request.oldAmountPounds = oldAmountPounds;
    return request;
}

LedgerRequest LedgerRequest::remove(LedgerEntryKind kind, const QString& title, const QDate& date,
                                    double amountPounds)
{
    // Old and new values are the same, so the entry to remove is named both ways; only the action
    // differs from a change.
    LedgerRequest request = change(kind, title, date, amountPounds, kind, title, date, amountPounds);
    request.action = Action::Delete;
    return request;
}

LedgerBatchResult usrPostLedgerRequests(ClubDatabase& database, const std::vector<LedgerRequest>& requests,
                                        const QDate& date)
{
    // The ledgers the batch writes, each once, known before anything is
    // written; a kind that is no ledger entry refuses the whole batch.
    QStringList tables;
    for (const LedgerRequest& request : requests) {
        if (!movesCash(request))
            continue;
        const LedgerEntryType* type = typeOf(request);
        if (!type) {
            reportBatchFailure(requests, date, QStringLiteral("Failed to add entry - unknown specifier"));
            return LedgerBatchResult::Failed;
        }
        const QString table = QString::fromLatin1(ledgerDef(type->ledger).tableName);
        if (!tables.contains(table))
            tables << table;
    }
    // A batch that moves no cash counts as posted, and no transaction is opened.
    if (tables.isEmpty())
        return LedgerBatchResult::Posted;

    // The ids are only collected here; their keys are removed once the commit has succeeded.
    std::vector<qint64> postedDealingIds;
    try {
        TableTransaction transaction(database, tables);
        for (const LedgerRequest& request : requests) {
            if (!movesCash(request))
                continue;
            // Change and Delete both look up the old entry; only Delete removes it.
            const bool modify = request.action != LedgerRequest::Action::Post;
            const bool remove = request.action == LedgerRequest::Action::Delete;
            const LedgerEntryOutcome outcome = usrAccountingLedgerEntry(
                transaction, request.kind, request.oldKind, request.title, dateOf(request, date), request.oldDate,
                request.oldTitle, request.amountPounds, request.oldAmountPounds, modify, remove);
            // Returning here skips commit, so nothing of the batch is stored, and nothing is
            // shown.
            if (!outcome.found)
                return LedgerBatchResult::EntryNotFound;  // rolled back as the transaction goes
            // An id of 0 means the request posted no new dealing entry.
            if (outcome.postedDealingId != 0)
                postedDealingIds.push_back(outcome.postedDealingId);
        }
        transaction.commit();
    } catch (const PellError& e) {
        reportBatchFailure(requests, date, e.message());
        return LedgerBatchResult::Failed;
    }
    // A new dealing entry may take the id of one deleted earlier: the tax
    // utility's interest keys of that entry must not pass to it. Only logged
    // when they cannot be removed: the entries themselves are stored.
    for (qint64 id : postedDealingIds)
        appIniRemoveInterestKeys(id);
    return LedgerBatchResult::Posted;
}
