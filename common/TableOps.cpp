/*
 * Whole-table helpers built on Table walks and ClubDatabase: emptying one table or all of them,
 * giving the next member or share id by scanning for the largest in use, finding a field's
 * earliest date, and thin wrappers over Table's own methods.
 */
#include "TableOps.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "FieldValue.h"
#include "Globals.h"
#include "Messenger.h"
#include "PellError.h"
#include "Table.h"

void usrEmptyTable(ClubDatabase& database, const QString& tableName)
{
    BusyCursor busy;
    database.emptyTable(tableName);
}

void usrClearAllTables(ClubDatabase& database)
{
    // Each listed table is emptied by its file name. A failure raised by any one stops the loop,
    // so the later tables, Globals and the log line are left untouched.
    for (const QString& name : usrTableList())
        usrEmptyTable(database, usrTableFileName(name));
    usrInitGlobalsTable(database);
    usrWriteToLog(QStringLiteral("All database tables emptied/re-set."));
}

namespace {

// Walks the whole table and keeps one above the largest id seen: ids 1, 2 and 7 give 8, and an
// empty table gives 1. Any PellError from opening or reading becomes false, with id left
// unchanged.
bool nextId(ClubDatabase& database, const QString& tableName, const char* idField, int& id)
{
    try {
        Table table(database, tableName);
        qint64 candidate = 1;
        for (bool ok = table.first(); ok; ok = table.next()) {
            const qint64 value = table.asInt(idField);
            if (value >= candidate)
                candidate = value + 1;
        }
        // Ids are 32-bit: past the largest there is none to give, and a
        // wrapped, negative id must never pass for a new one.
        if (candidate > kLargestWholeNumber)
            return false;
        id = static_cast<int>(candidate);
        return true;
    } catch (const PellError&) {
        return false;
    }
}

}  // namespace

bool usrGetNextMemberID(ClubDatabase& database, int& id)
{
    return nextId(database, QStringLiteral("Members"), "MEMBER_ID", id);
}

bool usrGetNextShareID(ClubDatabase& database, int& id)
{
    return nextId(database, QStringLiteral("Shares"), "SHR_ID", id);
}

QDate usrEarliestDate(ClubDatabase& database, const QString& tableName, const QString& dateField, bool& found,
                      const QDate& today)
{
    Table table(database, tableName);
    table.setFilter(Filter::notNull(dateField));
    QDate earliest = today;
    found = false;
    for (bool ok = table.first(); ok; ok = table.next()) {
        const QDate date = table.asDate(dateField);
        // A non-null value that does not read as a valid date does not count as found, and today
        // stays the upper bound.
        if (!date.isValid())
            continue;
        found = true;
        if (date < earliest)
            earliest = date;
    }
    return earliest;
}

bool usrFieldIsBlank(const Table& table, const QString& field)
{
    return table.isBlank(field);
}

void usrSetFilter(Table& table, const Filter& filter)
{
    table.setFilter(filter);
    // Moves to the first record at once, so the new filter applies now rather than at the caller's
    // next first().
    table.first();
}

void usrResetTable(Table& table)
{
    table.resetView();
}

void usrPostOrCancel(Table& table)
{
    table.postOrCancel();
}

bool usrRatioIsZero(double number)
{
    if (number > 0)
        return false;
    usrShowError(QStringLiteral("Ratio numbers cannot be zero"));
    return true;
}

QString usrReportClubName(ClubDatabase& database)
{
    Table globals(database, QStringLiteral("Globals"));
    return globals.first() ? globals.asString("G_CLUB_NAME") : QString();
}
