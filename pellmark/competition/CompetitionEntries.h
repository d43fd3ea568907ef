#pragma once
// The competitors' entries (table CompMem): their valuation for the report
// month, the check of a share number typed into an entry, adding and removing
// entries, recalculating everything and clearing the competition for a new
// one. Failures are shown and logged where the operation runs.

#include <QDate>
#include <QString>
#include <array>
#include <optional>

class ClubDatabase;

// The sum of the entry's share values for the month (an empty value counts
// as 0), rounded. A failure is shown and logged and gives what was summed.
double usrCalcMemValue(ClubDatabase& database, int month, qint64 entryId);
// Values every entry for the report month, or the one entry given: its value,
// last month's value (£5000 in the first month) and the change. A failure
// ends the valuation of the remaining entries.
bool usrCompCalcMem(ClubDatabase& database, std::optional<qint64> entryId = std::nullopt);
// Every share, then every entry (which use the share values just written).
void usrCompRecalculateAll(ClubDatabase& database);

// The five share numbers of an entry, 0 for an empty slot.
using CompEntryShares = std::array<int, 5>;

// Checks a share number typed into slot (0..4) of an entry holding shares
// (with the number already in the slot): it must be an existing share, used
// in no other slot. Shows the reason as information and returns false
// otherwise; the caller empties the slot again.
bool usrCompCheckEntryShare(ClubDatabase& database, const CompEntryShares& shares, int slot);

// A new entry for the competitor, valued at 0; its number.
qint64 usrCompAddEntry(ClubDatabase& database, const QString& competitorName);
// Asks "Remove this entry : ..." and deletes the entry on Yes.
bool usrCompDeleteEntry(ClubDatabase& database, qint64 entryId);
// Stores a share number (0: empty) in slot 0..4 of the entry.
void usrCompSetEntryShare(ClubDatabase& database, qint64 entryId, int slot, int shareId);

// Asks twice, then empties both competition tables; the report month is to
// be chosen again. True when both were emptied.
bool usrNewCompetition(ClubDatabase& database);
