#pragma once
// The club's database: the data folder with one SQLite file per table, and
// the structure folder with the empty templates new tables are made from.
//
// The main program holds one of these for its whole run, named "HOBB" and
// opened on the data folder (alias PellData). Tables are opened through it;
// it keeps one connection per table file and lends it to every Table object
// of that file, so that a window's view and an operation's writes see each
// other at once. The tax utility holds its own on the same folder.

#include "Schema.h"

#include <QString>
#include <map>
#include <memory>

class SqliteConnection;

class ClubDatabase {
public:
    ClubDatabase(QString name, QString dataFolder, QString structureFolder);
    ~ClubDatabase();
    ClubDatabase(const ClubDatabase&) = delete;
    ClubDatabase& operator=(const ClubDatabase&) = delete;

    const QString& name() const { return m_name; }
    const QString& dataFolder() const { return m_dataFolder; }
    const QString& structureFolder() const { return m_structureFolder; }

    // The table's file in the data folder: an existing file whose name matches
    // without regard to case, otherwise the name "Table.db".
    QString tableFilePath(const TableDef& table) const;

    // The shared connection to a table's file, creating the file from its
    // template when it is missing. Raises PellError.
    std::shared_ptr<SqliteConnection> connection(const TableDef& table);

    // Creates the table's data file from the structure folder's template
    // (writing the template first when that is missing too).
    void ensureTable(const TableDef& table);

    // Writes every missing template of the structure folder from the schema.
    void writeTemplates();

    // Deletes every record of one table (name in any case, ".db" allowed).
    void emptyTable(const QString& tableName);

    // Drops the shared connections, e.g. before the files are replaced.
    // Tables still open keep theirs until they close.
    void closeConnections();

    // Creates an empty table file at path with the table's fields and orders.
    static void createTableFile(const TableDef& table, const QString& path);

private:
    QString m_name;
    QString m_dataFolder;
    QString m_structureFolder;
    std::map<QString, std::shared_ptr<SqliteConnection>> m_connections;
};

// The program's database (the "HOBB" connection). Set by the program at
// start-up and by tests; raises PellError when none is set.
ClubDatabase& hobb();
void setHobb(ClubDatabase* database);

// Resolves a file name in a folder without regard to case; empty when absent.
QString findFileNoCase(const QString& folder, const QString& fileName);
