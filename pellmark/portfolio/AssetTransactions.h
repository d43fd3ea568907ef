#pragma once
// The asset register's operations on the tables: new assets, purchases,
// sales and dividends, changing and deleting a transaction, and deleting an
// asset. The asset window asks the treasurer for the figures and calls these;
// each speaks to the treasurer through the Messenger and writes the
// error/action log itself.
//
// The cash side of a purchase ("EP", the gross cost), a sale ("IS", the net
// return) and a dividend ("ID", the dividend without its tax credit) goes to
// the dealing ledger, dated with the transaction and titled with the share's
// name, when the treasurer ticks the ledger box. The ledger keeps no link to
// the transaction: a later change or deletion finds its entry by kind, title,
// date and amount.
//
// After every change to a share's history its status is worked out again
// (ShareStatus.h). Dividends change no status.

#include "portfolio/ShareTransaction.h"

#include <QDate>
#include <QString>
#include <optional>

class ClubDatabase;
class Table;

// The kinds of share transaction the dialog enters.
enum class AssetTransMode { Purchase, Sale, Dividend, SplitConsolidation, RightsIssue, BonusIssue };

// What the share transaction dialog is shown and what it gives back.
struct AssetTransValues {
    int shareId = 0;
    QString shareName;
    qint64 transactionId = -1;  // the row being changed; -1 for a new one
    qint64 holding = 0;         // shares held: for a sale's check; before a reorganisation
    qint64 number = 0;          // bought, sold, new shares, or a split's change in holding
    double sharePricePence = 0;  // purchase or sale price per share
    double amountPounds = 0;     // gross cost, net return or dividend
    double taxCreditPounds = 0;  // a dividend's tax credit
    QDate date;
    double rebase = 0;          // the share's 1982 value, pence
    double ratioMultiplier = 1;
    double ratioDivisor = 1;
    bool ledger = true;         // post to (or change) the dealing ledger
};

// The largest name a treasurer may type for a new share.
inline constexpr int kShareNameLength = 20;

// A new share with nothing held. Refuses a name already in use, in any letters ("Asset name
// '%s' already in use." ...). Any side data left under the id by a deleted
// share is removed before the id is given out again. The new id, or nothing
// when the share was not created (already reported).
std::optional<int> usrCreateAsset(ClubDatabase& database, const QString& name);

// A purchase: the "P" row, then the share's last purchase date, the rebase
// value for a purchase before the 1982 rebasing, the "EP" entry when ticked,
// and the status. Every figure is rounded to 2 places first, as in a sale,
// a dividend and a change.
void usrRecordPurchase(ClubDatabase& database, const AssetTransValues& values);

// A sale: the "S" row, the "IS" entry when ticked, and the status.
void usrRecordSale(ClubDatabase& database, const AssetTransValues& values);

// A dividend (amountPounds) with its tax credit: the "D" row and the "ID"
// entry, for the dividend without the credit, when ticked.
void usrRecordDividend(ClubDatabase& database, const AssetTransValues& values);

// The dialog's values for changing a row: its figures as stored, the
// share's rebase value for a purchase, the ratio for a reorganisation. A
// sale's holding is what is held without it, for the dialog's check; a
// reorganisation's is what was held before its date, without it.
AssetTransValues usrValuesForEdit(ClubDatabase& database, const ShareTransaction& row);

// The dialog mode of a row's type; nothing for a type no dialog enters.
std::optional<AssetTransMode> usrModeForType(const QString& type);

// Writes the changed figures and date into the row, then the status, then
// (when ticked) moves the dealing entry from the row's old date and amount
// to the new ones. True when the row was changed.
bool usrEditTransaction(ClubDatabase& database, const ShareTransaction& old, const AssetTransValues& values);

// Asks "Delete selected transaction ?"; on Yes deletes the row, with its
// dealing entry when there is one and the treasurer agrees. The row and the
// entry go together in one transaction: a failure leaves both. Then the
// status. True when the row was deleted.
bool usrDeleteTransaction(ClubDatabase& database, const ShareTransaction& row);

// Deletes a share whose holding is 0, with every row of its history, after
// asking. Both go together or not at all. Dealing entries and side data are
// left alone. True when the share was deleted.
bool usrDeleteAsset(ClubDatabase& database, int shareId);

// Price, amount and tax credit rounded to 2 places, as every share
// transaction stores them.
AssetTransValues usrRoundedValues(AssetTransValues values);

// Stores a new row of the type with the figures its type keeps (values
// already rounded). Its id; nothing when it could not be stored, which is
// reported: failure (with "%s" for the error) in an information box, routine
// and the error in the log.
std::optional<qint64> usrRecordHistoryRow(ClubDatabase& database, const AssetTransValues& values, const QString& type,
                                          const QString& failure, const QString& routine);

// The same row on a history table the caller opened (inside its own
// transaction, say): its id. Raises PellError; tells the treasurer nothing.
qint64 usrInsertHistoryRow(Table& history, const AssetTransValues& values, const QString& type);

// Posts the cash of a share transaction to the dealing ledger: the kind, the
// share's name as title, the date and amountPounds.
void usrPostShareToDealing(ClubDatabase& database, LedgerEntryKind kind, const AssetTransValues& values);

// "Unable to update Dealing Account, ledger entry not found." and the advice
// to change the entry by hand.
QString usrLedgerEntryNotFoundText();
