#pragma once
// The entries of one ledger as the ledger windows and reports read and write
// them: a period's entries of one side, in date order, with the amount of
// each column; and the single-entry changes the windows make by hand.
//
// A window and a report list the three expenditure codes as expenditure and
// every other row, a missing or unknown type included, as income: that way
// the lists add up to what the summary (usrCalcSummary) counts on each side,
// and an entry of a type this program does not know can still be seen and
// corrected (the window marks it with its code).

#include "Filter.h"
#include "ledgers/LedgerTypes.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class ClubDatabase;
class Table;

enum class EntrySide { Income, Expenditure };

// The columns of a side, in the order the windows and reports show them.
QStringList usrLedgerColumns(Ledger ledger, EntrySide side);

// Which entries a list holds.
Filter usrLedgerWindowFilter(Ledger ledger, EntrySide side);
Filter usrLedgerReportFilter(Ledger ledger, EntrySide side);

struct LedgerEntry {
    qint64 id = 0;
    QDate date;
    QString title;
    QString type;
    double amount = 0;  // pounds, the amount field
    // The side's columns (usrLedgerColumns), empty where the row has nothing.
    std::vector<std::optional<double>> columns;
};

// The entries the filter picks that are dated from..to (both days
// included), in date order and then by id, with the columns of the side.
// Raises PellError.
std::vector<LedgerEntry> usrReadLedgerEntries(ClubDatabase& database, Ledger ledger, EntrySide side,
                                              const Filter& filter, const QDate& from, const QDate& to);

// What the entry dialog gives: a type code, a title, a date and an amount.
struct LedgerEntryValues {
    QString type;
    QString title;
    QDate date;
    double amount = 0;  // pounds
};

// Stores a new entry (no id) or rewrites the entry with the id: every column
// emptied, then the date, title, type code, the amount rounded to two
// decimals in the amount field and in the type's column. A new entry's id is
// the ledger's largest id + 1, taken by the table inside the write that
// stores it, never one remembered from an earlier read: other windows and
// the tax utility post to the same ledger meanwhile. Returns the entry's id.
// Raises PellError for a type code that is not the ledger's, or when the
// entry to rewrite has gone.
qint64 usrStoreLedgerEntry(ClubDatabase& database, Ledger ledger, std::optional<qint64> id,
                           const LedgerEntryValues& values);
// The same on the ledger's table opened by the caller, on a TableTransaction
// when the entry is written together with other tables.
qint64 usrStoreLedgerEntry(Table& table, Ledger ledger, std::optional<qint64> id, const LedgerEntryValues& values);

// Deletes the entry with the id; nothing when it has gone already. Raises
// PellError.
void usrDeleteLedgerEntry(ClubDatabase& database, Ledger ledger, qint64 id);

// The date of the ledger's start balance (its earliest, should there be
// several); nothing when the ledger has none. Raises PellError.
std::optional<QDate> usrStartBalanceDate(ClubDatabase& database, Ledger ledger);

// The entry type of a code of the ledger; nullptr for a code it does not use.
const LedgerEntryType* usrLedgerEntryTypeOfCode(Ledger ledger, const QString& typeCode);
