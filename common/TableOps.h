#pragma once
// Operations on whole tables: emptying, id allocation, earliest dates.

#include <QDate>
#include <QString>

class ClubDatabase;

// Deletes every record of one table, with the busy cursor showing. Failures
// are raised (PellError) for the caller to report.
void usrEmptyTable(ClubDatabase& database, const QString& tableName);

// Empties every table of the table list, resets Globals and logs it.
void usrClearAllTables(ClubDatabase& database);

// The next member or asset id: the largest id in use + 1, or 1 for an empty
// table (so the id of a deleted top record is given again). False when the
// table cannot be read, and when the largest id in use is already the
// largest 32-bit number.
bool usrGetNextMemberID(ClubDatabase& database, int& id);
bool usrGetNextShareID(ClubDatabase& database, int& id);

// The earliest non-blank date of a field over the whole table, never later
// than today. found is false (and the date today) when there is none.
QDate usrEarliestDate(ClubDatabase& database, const QString& tableName, const QString& dateField, bool& found,
                      const QDate& today = QDate::currentDate());

class Table;
class Filter;

// The table helpers under the names the rest of the code knows them by.
// True when the field is empty or holds only blanks.
bool usrFieldIsBlank(const Table& table, const QString& field);
// Replaces the view's filter (an empty Filter removes it).
void usrSetFilter(Table& table, const Filter& filter);
// No filter, no range, key order.
void usrResetTable(Table& table);
// Posts a pending change; a failed post is cancelled silently.
void usrPostOrCancel(Table& table);

// "Ratio numbers cannot be zero" unless the number is above 0; true when it
// was refused.
bool usrRatioIsZero(double number);

// The club name printed at the left of report footers: the club's name as
// kept in Globals.
QString usrReportClubName(ClubDatabase& database);
