#pragma once
// What the options dialog edits, without the dialog: the club's brokerage
// rates and mid-price adjustment in the first Globals record, and the two
// ledger options held in memory (saved to "Pell32.ini" at shutdown).
//
// The dialog shows one page at a time, and confirming a page stores only
// what that page shows:
//   ClubBrokerage           G_SELL_RATE, G_BUY_RATE, the brokerage-to-admin flag
//   MidPriceAdjustment      G_MID_PRICE_ADJ
//   AggregateSubscriptions  the aggregate-subscriptions flag
//   ClubName                G_CLUB_NAME, which reports, the tax utility's
//                           caption and the members' certificates print

#include "DialogModes.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

class ClubDatabase;

// True for the three pages above; false for a number cast from elsewhere
// that names none of them.
bool usrIsOptionsPage(OptionsPage page);

// The Globals rate fields a page edits (none on the aggregate-subscriptions
// page).
QStringList usrOptionsPageRateFields(OptionsPage page);

// True when the page has a check box (club brokerage, aggregate subscriptions).
bool usrOptionsPageHasFlag(OptionsPage page);
// The in-memory flag behind the page's check box; false for the mid-price page.
bool usrOptionsPageFlag(OptionsPage page);
// Stores the check box's state into the page's flag; the mid-price page
// changes nothing.
void usrSetOptionsPageFlag(OptionsPage page, bool checked);

// The rates a box takes, in per cent. None is negative; and at 100 per cent
// brokerage would take a member's whole payment (no units at all) and the
// mid-price adjustment would value every share at nothing.
inline constexpr double kLowestRatePercent = 0.0;
inline constexpr double kHighestRatePercent = 99.99;
// The message for a rate outside that range, or empty when it is inside.
QString usrRateRangeMessage(const QString& typed, double percent);

// Rates in per cent by field name. No value means a blank field, which the
// rest of the program reads as 0.
using OptionRates = std::map<QString, std::optional<double>>;

// The three rate fields of the first Globals record; all blank when Globals
// has no record yet. Raises PellError.
OptionRates appReadOptionRates(ClubDatabase& database);

// Writes the given rate fields into the first Globals record and leaves the
// other fields alone. When Globals is empty the record is created first the
// way usrReadGlobals creates it, with a unit value of 100, so the club never
// ends up with a record that values its units at nothing; confirming the
// dialog creates it even when no rate was changed. Raises PellError.
void appSaveOptionRates(ClubDatabase& database, const OptionRates& changed);

class Table;

// The first Globals record of the table put in edit, or a new one with a
// unit value of 100 pence when there is none yet (the caller posts it).
void appEditFirstGlobals(Table& globals);
// Sets the rate fields, or the club's name (as appSaveClubName checks it),
// on a Globals record in edit, for an operation that writes more with them.
void appSetOptionRates(Table& globals, const OptionRates& changed);
void appSetClubName(Table& globals, const QString& name);

// The longest club name the Globals record keeps.
inline constexpr int kClubNameLength = 50;
// The club's name in the first Globals record; empty when there is none.
QString appReadClubName(ClubDatabase& database);
// Stores the name, blanks round it dropped, in the first Globals record,
// created as appSaveOptionRates creates it. A name longer than the field is
// refused with a PellError, never cut. Raises PellError.
void appSaveClubName(ClubDatabase& database, const QString& name);
