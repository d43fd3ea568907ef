#include "TableCheck.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "Schema.h"
#include "Table.h"
#include "Texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <cstdio>

namespace {

const QString kCorruptWarning = QStringLiteral(
    "One or more database files was corrupt.\r\nYour data has been repaired.\r\n\r\nPlease make a new backup of your data.");
const QString kLevel4Warning = QStringLiteral(
    "*************** WARNING ***************\r\n\r\nProgram database is corrupt (Error Level 4).\r\n\r\n"
    "Please restore database from a previous Backup.\r\nIf problem re-occurs, contact technical support");

// A connection of the check's own, closed when done: the club's shared
// connections are not used, since a file may be replaced under them.
class CheckConnection {
public:
    explicit CheckConnection(const QString& path, bool readOnly = false)
    {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK)
            throw PellError(QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_busy_timeout(m_db, 10000);
    }
    ~CheckConnection() { sqlite3_close_v2(m_db); }
    CheckConnection(const CheckConnection&) = delete;
    CheckConnection& operator=(const CheckConnection&) = delete;
    sqlite3* handle() const { return m_db; }

    void exec(const QString& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
            sqlite3_free(error);
            throw PellError(text);
        }
    }

    // Every row's first column as text. Raises with SQLite's message and code.
    QStringList column(const QString& sql, int* errorCode = nullptr)
    {
        sqlite3_stmt* stmt = nullptr;
        QStringList values;
        int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
        const int code = sqlite3_extended_errcode(m_db);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) {
            if (errorCode)
                *errorCode = code;
            throw PellError(error);
        }
        return values;
    }

private:
    sqlite3* m_db = nullptr;
};

// What the engine's integrity check says of one file.
struct Diagnosis {
    bool beyondRepair = false;  // not a database, or no such table in it
    QStringList problems;       // empty when sound
    bool indexesOnly = false;   // every problem is an index disagreeing with its table
    QString reason;             // why beyond repair
};

bool isIndexProblem(const QString& problem)
{
    return problem.contains(QLatin1String("missing from index")) || problem.startsWith(QLatin1String("wrong # of entries in index"))
           || problem.startsWith(QLatin1String("non-unique entry in UNIQUE index"));
}

Diagnosis diagnose(const QString& path, const TableDef& table)
{
    Diagnosis result;
    try {
        // Read-write, so that a hot journal a crash left is rolled back
        // first, rather than the table being taken for damaged.
        CheckConnection db(path);
        const QStringList found = db.column(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '%1' COLLATE NOCASE")
                .arg(table.name));  // a schema name, never outside input
        if (found.isEmpty()) {
            result.beyondRepair = true;
            result.reason = QStringLiteral("no table %1").arg(table.name);
            return result;
        }
        QStringList messages;
        try {
            messages = db.column(QStringLiteral("PRAGMA integrity_check(100)"));
        } catch (const PellError& e) {
            // The table is there but the check could not walk its pages.
            messages = QStringList{e.message()};
        }
        if (messages == QStringList{QStringLiteral("ok")})
            return result;
        result.problems = messages;
    } catch (const PellError& e) {
        // The file's header or its list of tables cannot be read.
        result.beyondRepair = true;
        result.reason = e.message();
        return result;
    }
    result.indexesOnly = std::all_of(result.problems.begin(), result.problems.end(), isIndexProblem);
    return result;
}

QString fieldList(const TableDef& table)
{
    QStringList names;
    for (const FieldDef& field : table.fields)
        names << QLatin1Char('"') + field.name + QLatin1Char('"');
    return names.join(QStringLiteral(", "));
}

// Reads every record it can of the damaged file, in id order, and hands each
// to `take`. A damaged page stops a walk; the walk starts again past it, at
// ids further and further on, so records beyond the damage are still found.
// Returns false when some records could not be read.
template <typename Take>
bool readRecoverable(sqlite3* db, const QString& schema, const TableDef& table, Take&& take)
{
    const QByteArray sql = QStringLiteral("SELECT rowid, %1 FROM %2.\"%3\" WHERE rowid >= ?1 ORDER BY rowid")
                               .arg(fieldList(table), schema, table.name)
                               .toUtf8();
    bool complete = true;
    sqlite3_int64 from = std::numeric_limits<sqlite3_int64>::min();
    sqlite3_int64 skip = 1;
    // Each restart that finds nothing doubles the skip: sixty in a row pass
    // any id. A restart that reads records goes on from the last one, so the
    // walk always moves forward.
    for (int emptyRestarts = 0; emptyRestarts < 60;) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw PellError(QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_bind_int64(stmt, 1, from);
        int rc;
        bool any = false;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            any = true;
            const sqlite3_int64 id = sqlite3_column_int64(stmt, 0);
            take(stmt);
            from = id + 1;
        }
        sqlite3_finalize(stmt);
        if (rc == SQLITE_DONE)
            return complete;
        complete = false;
        if (from == std::numeric_limits<sqlite3_int64>::min())
            from = 0;  // the damage comes before the first record read
        if (any) {
            skip = 1;
            emptyRestarts = 0;
            from += skip;
        } else {
            from += skip;
            skip *= 2;
            ++emptyRestarts;
        }
    }
    return false;
}

int verifyLevel(const QString& path, const TableDef& table, const Diagnosis& diagnosis)
{
    if (diagnosis.beyondRepair)
        return 4;
    if (diagnosis.problems.isEmpty())
        return 0;
    if (diagnosis.indexesOnly)
        return 1;
    CheckConnection db(path, true);
    return readRecoverable(db.handle(), QStringLiteral("main"), table, [](sqlite3_stmt*) {}) ? 2 : 3;
}

// Where a rebuild keeps the damaged file: a folder of its own in the data
// folder, under the table's name and the moment, so that no later check or
// repair ever replaces or deletes it; the treasurer removes it when he has
// no more use for it.
QString damagedCopyPath(ClubDatabase& database, const TableDef& table)
{
    const QString folder = database.dataFolder() + QStringLiteral("Damaged/");
    if (!QDir().mkpath(folder))
        throw PellError(QStringLiteral("Unable to create folder \"%1\"").arg(folder));
    const QString stem =
        folder + table.name + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
    QString path = stem + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("-%1.db").arg(n);
    return path;
}

// How many records the damaged file holds, or -1 when it cannot be told. The
// count is taken from an index where it can be (SQLite counts from the
// smallest one, and an index may be whole when table pages are not).
qint64 recordsHeld(const QString& damagedPath, const TableDef& table)
{
    try {
        CheckConnection db(damagedPath, true);
        qint64 most = -1;
        QStringList indexes = db.column(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1' COLLATE NOCASE")
                .arg(table.name));  // a schema name, never outside input
        indexes.prepend(QString());
        for (const QString& index : indexes) {
            const QString by = index.isEmpty() ? QString() : QStringLiteral(" INDEXED BY \"%1\"").arg(index);
            try {
                const QStringList counted =
                    db.column(QStringLiteral("SELECT count(*) FROM main.\"%1\"%2").arg(table.name, by));
                if (!counted.isEmpty())
                    most = std::max(most, counted.first().toLongLong());
            } catch (const PellError&) {
                // this b-tree is damaged too; another may tell
            }
        }
        return most;
    } catch (const PellError&) {
        return -1;
    }
}

struct RebuildResult {
    qint64 recordsKept = 0;
    bool complete = true;
};

// A fresh table file from the template (or from the schema when there is no
// sound template), filled with what can be read of the damaged copy.
RebuildResult rebuild(const QString& path, const QString& keptCopy, const TableDef& table, const QString& templatePath)
{
    RebuildResult result;
    if (!QFile::copy(path, keptCopy))
        throw PellError(QStringLiteral("Unable to copy \"%1\" to \"%2\"").arg(path, keptCopy));
    const QString fresh = path + QStringLiteral(".rebuild");
    QFile::remove(fresh);
    if (templatePath.isEmpty())
        ClubDatabase::createTableFile(table, fresh);
    else if (!QFile::copy(templatePath, fresh))
        throw PellError(QStringLiteral("Unable to copy \"%1\"").arg(templatePath));
    QFile(fresh).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther);
    {
        // Read through a connection of its own: the damaged file's errors
        // then never touch the transaction that fills the new one.
        CheckConnection damaged(keptCopy, true);
        CheckConnection db(fresh);
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        QStringList places;
        for (size_t i = 0; i <= table.fields.size(); ++i)
            places << QStringLiteral("?%1").arg(i + 1);
        const QByteArray insertSql = QStringLiteral("INSERT INTO main.\"%1\" (rowid, %2) VALUES (%3)")
                                         .arg(table.name, fieldList(table), places.join(QStringLiteral(", ")))
                                         .toUtf8();
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(db.handle(), insertSql.constData(), -1, &insert, nullptr) != SQLITE_OK)
            throw PellError(QString::fromUtf8(sqlite3_errmsg(db.handle())));
        QString insertError;
        result.complete = readRecoverable(damaged.handle(), QStringLiteral("main"), table, [&](sqlite3_stmt* row) {
            for (int c = 0; c <= int(table.fields.size()); ++c)
                sqlite3_bind_value(insert, c + 1, sqlite3_column_value(row, c));
            if (sqlite3_step(insert) == SQLITE_DONE)
                ++result.recordsKept;
            else if (insertError.isEmpty())
                insertError = QString::fromUtf8(sqlite3_errmsg(db.handle()));
            sqlite3_reset(insert);
        });
        sqlite3_finalize(insert);
        if (!insertError.isEmpty()) {
            db.exec(QStringLiteral("ROLLBACK"));
            throw PellError(insertError);
        }
        db.exec(QStringLiteral("COMMIT"));
        if (!result.complete)
            usrWriteToLog(QStringLiteral("usrVerifyAndRebuildTables - some records of %1 could not be read; the damaged file is kept as \"%2\".")
                              .arg(table.name, keptCopy));
    }
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(fresh);
        throw PellError(QStringLiteral("Unable to replace \"%1\"").arg(path));
    }
    return result;
}

// What the treasurer is told when a repair could not read every record.
QString recordsLostWarning(const QString& fileName, qint64 kept, qint64 held, const QString& keptCopy)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);  // "2,000"
    const QString lost =
        held > kept ? QStringLiteral("%1 of its %2 records could not be read and are not in the repaired table.")
                          .arg(c.toString(held - kept), c.toString(held))
                    : QStringLiteral("some of its records could not be read and are not in the repaired table "
                                     "(how many cannot be told; %1 were kept).")
                          .arg(c.toString(kept));
    return QStringLiteral("%1 was damaged: %2\r\nThe damaged copy is kept as \"%3\" until you remove it.\r\n\r\n"
                          "Please check the missing records against your paperwork and make a new backup of your data.")
        .arg(fileName, lost, keptCopy);
}

void regenerateIndexes(ClubDatabase& database)
{
    for (const QString& name : usrTableList()) {
        const TableDef& table = *findTableDef(name);
        const QString path = database.tableFilePath(table);
        const QString fileName = QFileInfo(path).fileName();
        try {
            if (!QFileInfo::exists(path))
                continue;
            const Diagnosis diagnosis = diagnose(path, table);
            if (diagnosis.beyondRepair || diagnosis.problems.isEmpty() || !diagnosis.indexesOnly)
                continue;
            usrWriteToLog(fileName + QStringLiteral(" index(es) out of date - regenerating."));
            CheckConnection db(path);
            db.exec(QStringLiteral("REINDEX"));
            usrWriteToLog(fileName + QStringLiteral(" index(es) regenerated."));
        } catch (const PellError& e) {
            usrWriteToLog(QStringLiteral("usrReGenerateIndexes - failed processing %1 - %2").arg(fileName, e.message()));
        }
    }
}

// The template, when it is there and sound.
QString soundTemplate(ClubDatabase& database, const TableDef& table)
{
    const QString path = findFileNoCase(database.structureFolder(), usrTableFileName(table.name));
    if (path.isEmpty())
        return {};
    const Diagnosis diagnosis = diagnose(path, table);
    if (diagnosis.beyondRepair || !diagnosis.problems.isEmpty()) {
        usrWriteToLog(QStringLiteral("usrVerifyAndRebuildTables - Struc table corrupt :\"%1\"").arg(path));
        return {};
    }
    return path;
}

// Returns false when a table beyond repair stops the check. Without repair
// a damaged table is only named in `damaged` (file and level).
bool verifyAndRebuild(ClubDatabase& database, const TableDef& table, bool repair, QStringList& damaged)
{
    const QString path = database.tableFilePath(table);
    const QString fileName = QFileInfo(path).fileName();
    QString stepName = QStringLiteral("setting properties");
    try {
        if (!QFileInfo::exists(path))
            return true;  // made from its template when next opened
        stepName = QStringLiteral("checking struc table");
        const QString templatePath = soundTemplate(database, table);
        stepName = QStringLiteral("verifying");
        const int level = verifyLevel(path, table, diagnose(path, table));
        if (level == 0)
            return true;
        if (level == 4) {
            usrShowWarning(kLevel4Warning);
            usrWriteToLog(QStringLiteral("Table : %1 - ERROR LEVEL 4, unable to rebuild.").arg(fileName));
            return false;
        }
        if (!repair) {
            usrWriteToLog(QStringLiteral("Table : %1 - error level = %2, not repaired.").arg(fileName).arg(level));
            damaged << QStringLiteral("%1 (error level %2)").arg(fileName).arg(level);
            return true;
        }
        stepName = QStringLiteral("rebuilding");
        const QString keptCopy = damagedCopyPath(database, table);
        const RebuildResult rebuilt = rebuild(path, keptCopy, table, templatePath);
        usrWriteToLog(QStringLiteral("Table : %1 - error level = %2 rebuilt.").arg(fileName).arg(level));
        if (rebuilt.complete)
            usrShowWarning(kCorruptWarning);
        else
            usrShowWarning(recordsLostWarning(fileName, rebuilt.recordsKept, recordsHeld(keptCopy, table), keptCopy));
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("usrVerifyAndRebuildTables, %1 table %2 - %3.").arg(stepName, fileName, e.message()));
    }
    return true;
}

}  // namespace

QString usrTableEngineVersion()
{
    return QString::fromLatin1(sqlite3_libversion());
}

QString usrTableUtilityVersion()
{
    return QStringLiteral(SQLITE_VERSION);
}

bool usrTableVersionsMatch(const QString& engineVersion, const QString& utilityVersion)
{
    return !engineVersion.isEmpty() && !utilityVersion.isEmpty() && engineVersion.front() == utilityVersion.front();
}

void usrCheckTables(ClubDatabase& database, TableCheckMode mode)
{
    const bool repair = mode == TableCheckMode::Repair;
    const QStringList open = usrOpenTableNames();
    if (!open.isEmpty()) {
        for (const QString& table : open)
            usrWriteToLog(QStringLiteral("Open table '%1' on form '%2'").arg(table, database.name()));
        usrWriteToLog(QStringLiteral("Unable to perform TUtility - open tables."));
        usrWriteToLog(QStringLiteral("Table integrity checking finished."));
        return;
    }
    // The shared connections are closed: a table may be replaced by a rebuild.
    database.closeConnections();
    try {
        usrWriteToLog(QStringLiteral("Table integrity checking started."));
        if (repair)
            regenerateIndexes(database);
        const QString engine = usrTableEngineVersion();
        const QString utility = usrTableUtilityVersion();
        if (!usrTableVersionsMatch(engine, utility)) {
            usrWriteToLog(QStringLiteral("usrCheckTables - TUtility/BDE version mismatch, ")
                          + QStringLiteral("BDE = \"%1\", TUtil32.DLL = \"%2\".").arg(engine, utility));
        } else {
            QStringList damaged;
            for (const QString& name : usrTableList())
                if (!verifyAndRebuild(database, *findTableDef(name), repair, damaged))
                    break;
            if (!damaged.isEmpty())
                usrShowWarning(QStringLiteral("The data check found damaged tables:\r\n  ") + damaged.join(QStringLiteral("\r\n  "))
                               + QStringLiteral("\r\n\r\nNothing has been changed. Keep this backup and your earlier ones; "
                                                "Table Repair can rebuild the damaged tables."));
        }
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("usrCheckTables - ") + e.message());
    }
    usrWriteToLog(QStringLiteral("Table integrity checking finished."));
}

void usrTableRepairCommand(ClubDatabase& database)
{
    // The question is put the other way round: Yes (cancel) does nothing.
    if (!usrConfirm(QStringLiteral("This can damage your data. Cancel?")))
        usrCheckTables(database);
}

void usrCheckTablesAfterBackup(ClubDatabase& database)
{
    usrCheckTables(database, TableCheckMode::ReportOnly);
}
