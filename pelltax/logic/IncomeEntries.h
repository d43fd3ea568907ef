#pragma once
// The treasurer's classification of the year's dividends and interest, as
// the Dividends and Interest pages store it the moment a radio button is
// entered or a box left. Each shows its own warning and log line on failure
// and returns false, leaving what was stored before.

#include <QString>

// "UK" (status 0) or "Overseas" (status 1) for a dividend.
bool aceDivSetStatus(qint64 shareHistoryId, bool overseas);
// An interest entry's rate: 0 zero, 1 basic, 2 investment.
bool aceInterestTaxRateSet(qint64 ledgerId, int rate);
// The tax deducted, stored exactly as typed (a text that is no number is
// reported where it is used, when the entry is shown or totalled).
bool aceInterestTaxSave(qint64 ledgerId, const QString& text);
// "Treat Interest as Gross".
bool aceInterestIsGrossClick(qint64 ledgerId, bool gross);

// A choice is stored against an id, and the main program may have deleted
// the entry shown meanwhile and given its id to a new one (ledger ids are
// reused). So before a choice is stored the entry is looked up again: it must
// still be the one shown (same id, date, type and amount). Otherwise the
// warning "The list of ... has changed" is shown and false returned: the
// caller stores nothing and shows the list again. A table that cannot be
// read is shown and logged the same way.
class ClubDatabase;
struct DividendRow;
struct InterestRow;
bool usrDividendStillShown(ClubDatabase& database, const DividendRow& shown);
bool usrInterestEntryStillShown(ClubDatabase& database, const InterestRow& shown);
