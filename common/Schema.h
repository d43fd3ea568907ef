#pragma once
// The club's twelve tables, defined once: each table's fields in stored
// order, its key and its named orders. The table layer creates files,
// checks field names and builds its queries from these definitions only, so
// no table or field name typed by a user can ever reach SQL.

#include <QString>
#include <QStringList>
#include <vector>

enum class FieldType { Float, Int32, AutoInc, Text, Date, Bool, Memo };

struct FieldDef {
    QString name;
    FieldType type;
    int size = 0;  // largest number of characters for Text fields
};

struct IndexDef {
    QString name;
    QStringList fields;
    // Highest first. A descending order runs backwards through its ties too
    // (the later record first), and empty fields come last.
    bool descending = false;
};

struct TableDef {
    QString name;               // canonical spelling, also the file name without ".db"
    std::vector<FieldDef> fields;
    QStringList key;            // key order; empty for Globals and its work copy
    std::vector<IndexDef> indexes;  // named orders
    QString idMaxPlusOne;       // a key given the last id + 1 when a record is inserted

    int fieldIndex(QStringView fieldName) const;  // -1 when unknown; case-insensitive
    const IndexDef* index(QStringView indexName) const;
    // The field that is the record's row id in its file (the autoinc field,
    // or a sole whole-number key); -1 when the table has none.
    int rowIdField() const;
};

// Every table, in the order of the table list.
const std::vector<TableDef>& clubSchema();

// The definition of a table named in any case, with or without ".db".
const TableDef* findTableDef(QStringView name);

// The table list: "Globals", "Members", ... "gains", in the order in which
// emptying, backup, restore and verification go through them.
const QStringList& usrTableList();

// The table's file name: the name followed by ".db".
QString usrTableFileName(const QString& name);
