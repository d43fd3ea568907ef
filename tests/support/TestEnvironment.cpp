/*
 * Builds a throwaway home for one test under a temporary folder. It points HOME, the XDG
 * variables, the program's global folders and the club globals into that home, and opens a HOBB
 * database there, handed out through setHobb. The destructor clears the setHobb pointer before the
 * database is destroyed, then resets the folders. sqlOnTable and otherProgramCanWrite each open a
 * separate SQLite connection on a table's file to act as a second program.
 */
#include "TestEnvironment.h"

#include "Folders.h"
#include "Globals.h"
#include "PellError.h"
#include "Sqlite.h"

#include <QDir>
#include <QFile>

TestEnvironment::TestEnvironment()
{
    const QString base = root();
    // mkpath creates missing parents as well; root ends with a slash, so plain joins give paths
    // inside it.
    for (const char* sub : {"home", "config", "runtime", "share", "program/Data", "program/Struc", "program/Reports",
                            "program/Backup", "home/Documents"})
        QDir().mkpath(base + QLatin1String(sub));
    // These are set only after the folders exist, so every variable points at a real folder.
    qputenv("HOME", (base + QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + QStringLiteral("runtime")).toUtf8());
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("share")).toUtf8());

    Folders& f = folders();
    // Resetting to defaults first keeps values from an earlier test out of fields not set below.
    f = Folders{};
    f.program = programFolder();
    f.data = dataFolder();
    f.structure = structureFolder();
    f.reports = programFolder() + QStringLiteral("Reports/");
    f.backup = programFolder() + QStringLiteral("Backup/");
    f.documents = base + QStringLiteral("home/Documents/");
    f.reportsUser = f.reports;

    clubGlobals() = ClubGlobals{};
    m_database = std::make_unique<ClubDatabase>(QStringLiteral("HOBB"), f.data, f.structure);
    setHobb(m_database.get());
}

TestEnvironment::~TestEnvironment()
{
    // The global pointer is cleared before the database is destroyed, so it never points at a
    // deleted object.
    setHobb(nullptr);
    m_database.reset();
    folders() = Folders{};
}

QByteArray TestEnvironment::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString TestEnvironment::sqlOnTable(const QString& tableName, const QString& sql)
{
    const TableDef* table = findTableDef(tableName);
    if (!table)
        return QStringLiteral("no table ") + tableName;
    try {
        // An error from opening the file or running the SQL comes back as its message rather than
        // being thrown.
        auto other = SqliteConnection::open(m_database->tableFilePath(*table), false);
        other->exec(sql);
        return {};
    } catch (const PellError& e) {
        return e.message();
    }
}

bool TestEnvironment::otherProgramCanWrite(const QString& tableName)
{
    const TableDef* table = findTableDef(tableName);
    if (!table)
        return false;
    auto other = SqliteConnection::open(m_database->tableFilePath(*table), false);
    // With busy_timeout 0, a lock held elsewhere makes the write fail at once instead of waiting.
    other->exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const QString name = sqlIdentifier(table->name);
    try {
        // BEGIN IMMEDIATE takes the write lock up front. The inserted row is deleted again before
        // the commit, so a successful probe leaves the table as it was.
        other->beginImmediate();
        other->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name));
        other->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = last_insert_rowid()").arg(name));
        other->commit();
        return true;
    } catch (const PellError&) {
        // Rolling back ends any transaction the failed step left open on this connection.
        other->rollback();
        return false;
    }
}
