#pragma once
// Reorganisations: a company changes the club's holding without a sale or a
// purchase.
//
//   - A split or consolidation ("C") replaces the holding by more or fewer
//     shares; its row keeps the change (after minus before, negative for a
//     consolidation).
//   - A bonus issue ("B") adds free shares; its row keeps the new shares.
//   - A rights issue ("R") offers new shares for cash; its row keeps the new
//     shares, their price and gross cost, like a purchase, and its cash goes
//     to the dealing ledger as an "EP" entry when the ledger box is ticked.
//
// Each has a ratio ("2 for 1", "1 for 4") kept in the settings file beside
// the row (appRatioWrite), which the tax utility reads. The status walk
// (ShareStatus.h) decides what each does to the holding's cost.
//
// A share can also be renamed; renamed to the name of another share, its
// whole history moves to that share (a merge).

#include "portfolio/AssetTransactions.h"

#include <QDate>
#include <QString>
#include <optional>

class ClubDatabase;

// The shares held just before a date: every purchase, rights issue, bonus
// issue and split or consolidation dated before it, less every sale, leaving
// out one row (its id; -1 for none). Rows of the day itself do not count.
// Raises PellError "Error getting size of holding on <date>: <error>".
qint64 appHoldingAtDate(ClubDatabase& database, int shareId, qint64 leaveOutId, const QDate& date);

// holding × first ÷ second cut to whole shares (the fraction dropped, towards
// zero). The quotient is first rounded to 6 decimal places: ratios are typed
// in decimals that binary floating point cannot hold exactly, so 1,000 × 1.1
// ÷ 1.1 comes out a hair under 1,000 and would otherwise be cut to 999. A
// real fraction of a share (a third, a quarter) is far larger than that
// rounding and is still dropped.
qint64 usrSharesByRatio(qint64 holding, double first, double second);

// What the reorganisation pages do when a ratio box changes.
enum class RatioEntry {
    Unusable,        // a box holds no number, or 0: the figures stay as they are
    FirstNegative,   // "Number must be greater than zero", the first box emptied
    SecondNegative,  // the same for the second box
    Usable,          // the after/new figure is worked out again
};
RatioEntry usrRatioEntry(const QString& firstText, const QString& secondText, double* first = nullptr,
                         double* second = nullptr);

// The three reorganisations as the dialog gives them (values.number is the
// change for a split, the new shares otherwise). Each stores its row, then its
// ratio under the row's id, then works the share's status out again. A row
// that cannot be stored is reported ("Error recording split - ...") and
// nothing else is written; a rights issue then also sets the share's last
// purchase date and, when ticked, posts its "EP" dealing entry. The row's id,
// or nothing when it was not stored.
std::optional<qint64> usrRecordSplit(ClubDatabase& database, const AssetTransValues& values);
std::optional<qint64> usrRecordBonus(ClubDatabase& database, const AssetTransValues& values);
std::optional<qint64> usrRecordRights(ClubDatabase& database, const AssetTransValues& values);

// Renames a share (found by its id) to the name typed (blanks around it
// dropped). The same name changes nothing. The name of another share, in any
// letters, asks whether to move this share's whole history to it (a merge);
// otherwise (its own name in other letters included) the treasurer confirms
// the rename, so no two shares are ever left with names that differ only in
// case.
//
// Everything is one transaction over Shares, ShrHist and HkpAcct: the rows
// renamed (and moved), the old share deleted in a merge, the dealing entries
// retitled and the status of the share that now has the name worked out from
// its whole history. A failure leaves all three as they were ("Unable to
// change share name : ..."). Side data stays where it is: ratios and dividend
// flags follow their rows, whose ids do not change, and a merged share's
// rebase value stays under its old id (the log says so when it differs from
// the target's).
//
// The id of the share that carries the new name (the target of a merge), or
// nothing when nothing was changed.
std::optional<int> usrRenameShare(ClubDatabase& database, int shareId, const QString& typedName);
