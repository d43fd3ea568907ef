/*
 * Holds the club's data and structure folders, plus a map from table name to one shared SQLite
 * connection. connection() reuses a mapped connection; otherwise it first calls ensureTable.
 * ensureTable copies the structure folder's template into the data folder, writing the template
 * from the schema when it is missing, or building the table directly when the structure folder
 * cannot be made. Every file lookup goes through findFileNoCase, so existing files are found
 * whatever their case. A file-scope pointer holds the program's database for hobb(), and the
 * destructor clears it when it points at this object.
 */
#include "ClubDatabase.h"

#include "Folders.h"
#include "PellError.h"
#include "Sqlite.h"
#include "TableStructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

ClubDatabase* g_hobb = nullptr;

}  // namespace

ClubDatabase::ClubDatabase(QString name, QString dataFolder, QString structureFolder)
    : m_name(std::move(name)),
      m_dataFolder(usrAddSlash(dataFolder)),
      m_structureFolder(usrAddSlash(structureFolder))
{
}

ClubDatabase::~ClubDatabase()
{
    if (g_hobb == this)
        g_hobb = nullptr;
}

QString findFileNoCase(const QString& folder, const QString& fileName)
{
    const QString exact = usrAddSlash(folder) + fileName;
    // The exact name is tried first, so the usual case costs one existence check instead of a
    // directory listing.
    if (QFileInfo::exists(exact))
        return exact;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

QString ClubDatabase::tableFilePath(const TableDef& table) const
{
    const QString found = findFileNoCase(m_dataFolder, usrTableFileName(table.name));
    // When no file exists yet, the path uses the name as usrTableFileName spells it, which is the
    // same path ensureTable creates.
    return found.isEmpty() ? m_dataFolder + usrTableFileName(table.name) : found;
}

std::shared_ptr<SqliteConnection> ClubDatabase::connection(const TableDef& table)
{
    auto it = m_connections.find(table.name);
    if (it != m_connections.end())
        return it->second;
    // The file is made before SQLite opens it, so a new table arrives with its fields and is never
    // an empty database. This happens only on a table's first request; later requests return the
    // cached connection.
    ensureTable(table);
    auto connection = SqliteConnection::open(tableFilePath(table), false);
    m_connections.emplace(table.name, connection);
    return connection;
}

void ClubDatabase::createTableFile(const TableDef& table, const QString& path)
{
    // Built under a temporary name and renamed into place, so that a failure
    // part-way never leaves a table without its fields.
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    usrCreateTableFileAtVersion(table, temporary, kTableStructureVersion);
    // The old file is removed first because QFile::rename does not overwrite an existing target.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        throw PellError(QStringLiteral("Cannot create table file \"%1\"").arg(path));
    }
}

void ClubDatabase::ensureTable(const TableDef& table)
{
    if (!findFileNoCase(m_dataFolder, usrTableFileName(table.name)).isEmpty())
        return;
    QDir().mkpath(m_dataFolder);
    QString templatePath = findFileNoCase(m_structureFolder, usrTableFileName(table.name));
    if (templatePath.isEmpty()) {
        // A template is written only when the structure folder can be made. Otherwise templatePath
        // stays empty, and the branch below builds the data file directly.
        if (QDir().mkpath(m_structureFolder)) {
            templatePath = m_structureFolder + usrTableFileName(table.name);
            createTableFile(table, templatePath);
        }
    }
    const QString target = m_dataFolder + usrTableFileName(table.name);
    if (templatePath.isEmpty()) {
        // No structure folder to keep a template in: build the table directly.
        createTableFile(table, target);
        return;
    }
    const QString temporary = target + QStringLiteral(".new");
    QFile::remove(temporary);
    // The template is copied under a temporary name and then renamed, as in createTableFile, so
    // the target never holds a half-copied file.
    if (!QFile::copy(templatePath, temporary) || !QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        throw PellError(QStringLiteral("Cannot create table \"%1\" from its template").arg(table.name));
    }
    // The new table is made writable by its owner and readable by group and others, whatever the
    // template's permissions were.
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                 | QFileDevice::ReadOther);
}

void ClubDatabase::writeTemplates()
{
    QDir().mkpath(m_structureFolder);
    for (const TableDef& table : clubSchema())
        if (findFileNoCase(m_structureFolder, usrTableFileName(table.name)).isEmpty())
            createTableFile(table, m_structureFolder + usrTableFileName(table.name));
}

void ClubDatabase::emptyTable(const QString& tableName)
{
    const TableDef* table = findTableDef(tableName);
    if (!table)
        throw PellError(QStringLiteral("Table \"%1\" not found").arg(tableName));
    auto db = connection(*table);
    // A caller's open transaction is joined rather than nested. Begin, commit and rollback happen
    // here only when none is open, so the delete rolls back together with the caller's work.
    const bool own = !db->inTransaction();
    if (own)
        db->beginImmediate();
    try {
        db->exec(QStringLiteral("DELETE FROM %1").arg(sqlIdentifier(table->name)));
        if (own)
            db->commit();
    } catch (...) {
        if (own)
            db->rollback();
        throw;
    }
}

void ClubDatabase::closeConnections()
{
    // Clearing the map drops only this object's shared_ptr copies. Each connection closes when its
    // last holder lets go.
    m_connections.clear();
}

ClubDatabase& hobb()
{
    if (!g_hobb)
        throw PellError(QStringLiteral("The club database is not open"));
    return *g_hobb;
}

void setHobb(ClubDatabase* database)
{
    g_hobb = database;
}
