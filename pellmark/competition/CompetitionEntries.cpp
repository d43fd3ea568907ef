/*
 * Values and edits competition entries in CompMem against the shares in CompShr. usrCalcMemValue
 * sums a month's value of an entry's shares. usrCompCalcMem writes each entry's previous value,
 * current value and change for the state's report month. usrCompRecalculateAll runs the share
 * calculation before it. The other functions add, delete, check and set entry shares, and
 * usrNewCompetition empties both tables after two confirmations.
 */
#include "competition/CompetitionEntries.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "Names.h"
#include "PellError.h"
#include "Rounding.h"
#include "Table.h"
#include "Texts.h"
#include "competition/CompetitionRules.h"
#include "competition/CompetitionShares.h"
#include "competition/CompetitionState.h"

#include <algorithm>
#include <vector>

namespace {

const QString kCompShr = QStringLiteral("CompShr");
const QString kCompMem = QStringLiteral("CompMem");

// Slot 0 maps to CE_SHR1_ID.
QString slotField(int slot)
{
    return QStringLiteral("CE_SHR%1_ID").arg(slot + 1);
}

// Shows the text, then logs it with the routine name in front.
void reportWarning(const char* routine, const QString& text)
{
    usrShowWarning(text);
    usrWriteToLog(QLatin1String(routine) + QLatin1Char(' ') + text);
}

}  // namespace

double usrCalcMemValue(ClubDatabase& database, int month, qint64 entryId)
{
    double total = 0;
    try {
        CompEntryShares ids{};
        {
            Table entries(database, kCompMem);
            // The missing-entry error is raised inside the try, so it ends as a warning and a zero
            // total.
            if (!entries.findKey({entryId}))
                throw PellError(QStringLiteral("Entry %1 not found.").arg(entryId));
            for (int slot = 0; slot < kCompSharesPerEntry; ++slot)
                ids[size_t(slot)] = entries.isNull(slotField(slot)) ? 0 : int(entries.asInt(slotField(slot)));
        }
        // The shares are read afresh: their values may just have been written.
        Table shares(database, kCompShr);
        // Picks the share value column for the month through usrCompMonthField.
        const QString valueField = usrCompMonthField("CS_VALUE_", month);
        for (int id : ids) {
            if (id == 0)
                continue;
            // A share id not found in CompShr adds nothing.
            if (shares.findKey({id}))
                total += shares.asFloat(valueField);
        }
    } catch (const PellError& e) {
        // After a PellError the warning is shown, and the total summed so far is still returned.
        reportWarning("usrCalcMemValue", QStringLiteral("Error calculating competitor holdings - .") + pell::kLineBreak
                                             + QStringLiteral("Calculating competitor profile.") + pell::kLineBreak + e.message());
    }
    return round2(total);
}

bool usrCompCalcMem(ClubDatabase& database, std::optional<qint64> entryId)
{
    try {
        std::vector<qint64> ids;
        // With an id, only that entry is recalculated; without one, every CE_ID is collected
        // first, and each entry is reopened by key below.
        if (entryId) {
            ids.push_back(*entryId);
        } else {
            Table entries(database, kCompMem);
            for (bool ok = entries.first(); ok; ok = entries.next())
                ids.push_back(entries.asInt("CE_ID"));
        }
        const int month = usrCompState().reportMonth;
        for (qint64 id : ids) {
            // Asked again for each entry inside the loop.
            const bool firstMonth = usrCompMonthUtil(database, CompMonthQuery::IsFirstMonth);
            // An entry short of five shares still starts from the full £5000.
            const double previous = firstMonth ? kCompStakePerEntry
                                               : round2(usrCalcMemValue(database, usrCompPreviousMonth(month), id));
            const double value = round2(usrCalcMemValue(database, month, id));
            // A fresh Table opens after both valuations; an entry no longer found is skipped.
            Table entries(database, kCompMem);
            if (!entries.findKey({id}))
                continue;
            entries.edit();
            entries.setValue("CE_VALUE_LAST_MONTH", previous);
            entries.setValue("CE_VALUE", value);
            // Example: previous 5000.00 and value 5123.46 store a change of 123.46.
            entries.setValue("CE_VALUE_CHANGE", round2(value - previous));
            entries.post();
        }
        // Returns true even when usrCalcMemValue showed a warning, since that function catches its
        // own errors.
        return true;
    } catch (const PellError& e) {
        reportWarning("usrCompCalcMem", QStringLiteral("Error whlist competitor details - ") + pell::kLineBreak + e.message());
        return false;
    }
}

void usrCompRecalculateAll(ClubDatabase& database)
{
    // Shares go first, because entry values are summed from the share value columns.
    const BusyCursor busy;
    usrCompCalcShares(database);
    usrCompCalcMem(database);
}

bool usrCompCheckEntryShare(ClubDatabase& database, const CompEntryShares& shares, int slot)
{
    const int shareId = shares[size_t(slot)];
    // An empty slot always passes.
    if (shareId == 0)
        return true;
    if (!usrCompShareExists(database, shareId)) {
        usrShowInfo(QStringLiteral("%1 is not a valid share.").arg(usrQuote(QString::number(shareId))));
        return false;
    }
    // Counts the id across all slots, so {12, 7, 12, 0, 0} fails for both slot 0 and slot 2; zeros
    // never reach this test.
    if (std::count(shares.begin(), shares.end(), shareId) > 1) {
        usrShowInfo(QStringLiteral("This share is already used in this entry."));
        return false;
    }
    return true;
}

qint64 usrCompAddEntry(ClubDatabase& database, const QString& competitorName)
{
    Table entries(database, kCompMem);
    entries.insert();
    entries.setValue("CE_MEM_NAME", competitorName);
    // A new entry starts with every value at zero; its CE_ID is read back after post.
    entries.setValue("CE_VALUE", 0.0);
    entries.setValue("CE_VALUE_CHANGE", 0.0);
    entries.setValue("CE_VALUE_LAST_MONTH", 0.0);
    entries.post();
    return entries.asInt("CE_ID");
}

bool usrCompDeleteEntry(ClubDatabase& database, qint64 entryId)
{
    // The name is read in its own block for the question, then the entry is found again after the
    // answer, returning false if it is gone.
    QString name;
    {
        Table entries(database, kCompMem);
        if (!entries.findKey({entryId}))
            return false;
        name = entries.asString("CE_MEM_NAME");
    }
    if (!usrConfirm(QStringLiteral("Remove this entry : %1 ?").arg(usrQuote(name))))
        return false;
    Table entries(database, kCompMem);
    if (!entries.findKey({entryId}))
        return false;
    entries.deleteRecord();
    return true;
}

void usrCompSetEntryShare(ClubDatabase& database, qint64 entryId, int slot, int shareId)
{
    Table entries(database, kCompMem);
    if (!entries.findKey({entryId}))
        throw PellError(QStringLiteral("Entry %1 not found.").arg(entryId));
    entries.edit();
    // A share id of 0 clears the field to null, which usrCalcMemValue reads back as an empty slot.
    if (shareId == 0)
        entries.clear(slotField(slot));
    else
        entries.setValue(slotField(slot), shareId);
    entries.post();
}

bool usrNewCompetition(ClubDatabase& database)
{
    if (!usrConfirmRequest(QStringLiteral("Start new competition ?")))
        return false;
    if (!usrConfirm(QStringLiteral("Existing Competition data will be cleared ! %1Continue ?").arg(pell::kLineBreak)))
        return false;
    QString step;
    try {
        const BusyCursor busy;
        // step records which table was being emptied, so the error names it; if CompMem fails,
        // CompShr is left untouched.
        step = QStringLiteral("Emptying competitor table");
        Table(database, kCompMem).emptyTable();
        step = QStringLiteral("Emptying competition share table");
        Table(database, kCompShr).emptyTable();
        // Cleared only after both tables are empty.
        usrCompState().reportMonthChosen = false;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Failed to start new competition - ") + step + pell::kLineBreak + e.message();
        usrShowError(text);
        usrWriteToLog(QStringLiteral("usrNewCompetition ") + text);
        return false;
    }
    usrShowInfo(QStringLiteral("Old competition data has been cleared."));
    return true;
}
