// Renaming a share, and merging its history into another share's when the
// new name is already taken (see Reorganisations.h).

#include "portfolio/Reorganisations.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Filter.h"
#include "Format.h"
#include "Messenger.h"
#include "PellError.h"
#include "SideData.h"
#include "Table.h"
#include "Texts.h"
#include "ledgers/LedgerPostings.h"
#include "portfolio/ShareStatus.h"

namespace {

using pell::kLineBreak;
const QString kShares = QStringLiteral("Shares");
const QString kHistory = QStringLiteral("ShrHist");
const QString kDealing = QStringLiteral("HkpAcct");
const QString kRoutine = QStringLiteral("TfrmAssets.usrChangeShareName ");

struct ShareName {
    int id = 0;
    QString name;
};

std::optional<ShareName> shareById(ClubDatabase& database, int shareId)
{
    Table shares(database, kShares);
    if (!shares.findKey({shareId}))
        return std::nullopt;
    return ShareName{shareId, shares.asString("SHR_NAME")};
}

// Another share of that name, letters in any case: the club never keeps
// two shares whose names differ only in case apart on purpose, so a name
// typed in other letters still means the share it names.
std::optional<ShareName> otherShareNamed(ClubDatabase& database, int shareId, const QString& name)
{
    Table shares(database, kShares);
    shares.setOrder(QStringLiteral("IDX_SHR_NAME"));
    shares.setFilter(Field("SHR_NAME").sameText(name) && Field("SHR_ID") != shareId);
    if (!shares.first())
        return std::nullopt;
    return ShareName{static_cast<int>(shares.asInt("SHR_ID")), shares.asString("SHR_NAME")};
}

// Every row of the old share takes the new name and, in a merge, the
// target's id. A row moved to the target leaves the old share's view, so the
// walk reads the view again from its start; a renamed row stays, so it goes
// on to the next. The count of rows it started with bounds the walk: a row
// that neither moves nor lets the walk go past it would otherwise hold it
// for ever.
void moveHistory(TableTransaction& transaction, int oldId, int targetId, const QString& newName)
{
    const bool merging = targetId != oldId;
    Table history(transaction, kHistory);
    usrSetShareHistoryRange(history, oldId);
    qint64 remaining = history.recordCount();
    for (bool ok = history.first(); ok;) {
        if (--remaining < 0)
            throw PellError(QStringLiteral("Error deleting transactions - stuck in loop."));
        history.edit();
        history.setValue("SHH_SHR_NAME", newName);
        if (merging)
            history.setValue("SHH_SHARE_ID", targetId);
        history.post();
        ok = history.asInt("SHH_SHARE_ID") == oldId ? history.next() : history.first();
    }
}

// A merged share's rebase value stays under its old id; the target keeps
// its own. When they differ the old one no longer reaches the tax
// computation, so the log keeps a note of it.
void noteRebaseLeftBehind(const ShareName& old, const ShareName& target, double oldRebase, double targetRebase)
{
    if (oldRebase == 0 || oldRebase == targetRebase)
        return;
    usrWriteToLog(pell::usrFormat(
        u"usrChangeShareName : rebase value %g of share %d (%s) dropped in the merge; %s keeps its rebase value %g",
        {oldRebase, old.id, old.name, target.name, targetRebase}));
}

}  // namespace

std::optional<int> usrRenameShare(ClubDatabase& database, int shareId, const QString& typedName)
{
    try {
        const std::optional<ShareName> old = shareById(database, shareId);
        const QString typed = typedName.trimmed();
        if (!old || typed.isEmpty() || typed == old->name)
            return std::nullopt;

        // The name of another share, in any letters, is always the merge
        // question: a plain rename must never leave two shares whose names
        // differ only in case, which the treasurer cannot tell apart in the
        // ledger. A change of letter case of its own name is a plain rename.
        std::optional<ShareName> target = otherShareNamed(database, shareId, typed);
        const bool merging = target.has_value();
        if (merging) {
            if (!usrConfirm(pell::usrFormat(u"Share name \"%s\" already exists.%sMove all the transactions for \"%s\" to "
                                            u"\"%s\" ?%s(Dealing Account Ledger entries will be updated accordingly.)",
                                            {typed, kLineBreak, old->name, typed, kLineBreak})))
                return std::nullopt;
        } else {
            if (!usrConfirm(pell::usrFormat(
                    u"Change share name from \"%s\" to \"%s\" ?%s(Dealing Account Ledger entries will be updated accordingly.)",
                    {old->name, typed, kLineBreak})))
                return std::nullopt;
            target = ShareName{shareId, typed};
        }
        // In a merge the name is the target's, as it is stored.
        const QString newName = target->name;
        const double oldRebase = merging ? appRebaseRead(old->id) : 0;
        const double targetRebase = merging ? appRebaseRead(target->id) : 0;

        int retitled = 0;
        {
            TableTransaction transaction(database, {kShares, kHistory, kDealing});
            if (!merging) {
                // By its id: a name may be shared with another share that
                // came in from an older club.
                Table shares(transaction, kShares);
                if (!shares.findKey({old->id}))
                    throw PellError(pell::usrFormat(u"Unable to rename - \"%s\" not found.", {old->name}));
                shares.edit();
                shares.setValue("SHR_NAME", newName);
                shares.post();
            }
            moveHistory(transaction, old->id, target->id, newName);
            if (merging) {
                Table shares(transaction, kShares);
                if (shares.findKey({old->id}))
                    shares.deleteRecord();
            }
            {
                Table dealing(transaction, kDealing);
                retitled = usrRetitleDealingEntries(dealing, old->name, newName);
            }
            {
                // The share with the name, from its whole history: in a
                // merge the two histories walked as one.
                Table share(transaction, kShares);
                if (!share.findKey({target->id}))
                    throw PellError(pell::usrFormat(u"Unable to rename - \"%s\" not found.", {newName}));
                Table history(transaction, kHistory);
                usrSetShareHistoryRange(history, target->id);
                usrUpdateShareStatus(share, history);
            }
            transaction.commit();
        }
        if (merging)
            noteRebaseLeftBehind(*old, *target, oldRebase, targetRebase);
        usrReportRetitledDealingEntries(retitled);
        return target->id;
    } catch (const PellError& e) {
        usrShowWarning(pell::usrFormat(u"Unable to change share name : %s%s.", {kLineBreak, e.message()}));
        usrWriteToLog(kRoutine + e.message());
        return std::nullopt;
    }
}
