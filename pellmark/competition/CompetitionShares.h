#pragma once
// The competition's shares (table CompShr): the month rules that choose the
// report month, the valuation of shares and entries for it, and the changes
// the treasurer makes to the list of shares.
//
// Every operation catches its own failures: it shows its fixed text with the
// reason through the Messenger, writes the same to the error/action log and
// returns false (or leaves the records already stored, as the club's tables
// have no transactions across records).

#include <QDate>
#include <QString>
#include <optional>

class ClubDatabase;

enum class CompMonthQuery { IsFirstMonth, MonthOfLastPrice, MonthAfterLastPrice };

// Answers or sets the report month by the reference share (the first share in
// number order):
// - IsFirstMonth: whether the report month is the competition's first month;
// - MonthOfLastPrice: the report month becomes the last priced month, or the
//   calendar month before today's when there is none;
// - MonthAfterLastPrice: likewise the month after the last priced month; the
//   report month then counts as chosen.
// Raises PellError when the share cannot be read or the month is outside 1..12.
bool usrCompMonthUtil(ClubDatabase& database, CompMonthQuery query, const QDate& today = QDate::currentDate());

// Values one share for the report month. A failure is shown and logged.
bool usrCompCalcShrRecord(ClubDatabase& database, int shareId);
// Values every share in number order, or the one share given; a share that
// fails is reported and the others still valued.
bool usrCompCalcShares(ClubDatabase& database, std::optional<int> shareId = std::nullopt);

// New share: the name trimmed, the starting price in pence. A name already
// in use is refused with its message. Returns the new share's number, or
// nothing when refused or failed.
std::optional<int> usrCompNewShare(ClubDatabase& database, const QString& name, double startPricePence);
// Gives the share a new name and starting price: the start number and all
// twelve holdings follow the new price. Nothing changes when neither did.
bool usrCompAmendShare(ClubDatabase& database, int shareId, const QString& name, double startPricePence);
// Deletes the share after the treasurer's Yes, unless an entry holds it.
bool usrCompDeleteShare(ClubDatabase& database, int shareId);
// Restates the share for a scrip issue of newShares for every oldShares and
// values it again; "Scrip adjustment completed." when done.
bool usrCompScrip(ClubDatabase& database, int shareId, int newShares, int oldShares);

// Whether a share of that number exists.
bool usrCompShareExists(ClubDatabase& database, int shareId);
int usrCompShareCount(ClubDatabase& database);
