#pragma once
// Old club tables for the tests: Paradox files written with pxlib's own
// writer, so the reader meets files made by another hand than its own.
//
// A table is described by its file name (as the test wants it on disk, any
// case), its fields in stored order and its rows; a null value leaves the
// field blank. Memo fields go to a ".MB" blob file beside the ".DB" file.

#include "ParadoxTable.h"

#include <QString>
#include <QVariant>
#include <vector>

// A field to write: the types are the reader's own (ParadoxTable.h).
struct ParadoxFieldDef {
    QString name;
    ParadoxFieldType type;
    int size = 0;  // characters of an Alpha field; the part of a memo kept in the record (0: 10)
};

struct ParadoxTableContents {
    QString fileName;  // e.g. "Members.DB" or "MEMBERS.DB"; the blob file takes the same stem
    std::vector<ParadoxFieldDef> fields;
    // One QVariantList per record, one value per field: QString for Alpha and
    // memos, QDate for Date, bool for Logical, whole numbers for Short, Long
    // and AutoInc, double for Number and Currency; null for a blank field.
    std::vector<QVariantList> rows;
    int codePage = 1252;       // alpha fields and memos are written in this code page
    int autoIncCounter = -1;   // the header's counter; -1: the largest AutoInc value written
    QString password;          // non-empty: the table is written encrypted
};

// Writes the table into folder (which must exist). Raises std::runtime_error
// when pxlib refuses.
void writeParadoxTable(const QString& folder, const ParadoxTableContents& table);

// The small club of the import tests, as the old program kept it: three
// members (one with an address memo), two shares and their history with
// every transaction type, both ledgers, Globals with a tax period, a
// competition (CompMem, CompShr); Shares is written as "SHARES.DB" and
// "SHARES.MB", the others as "Members.DB" etc. Titles carry "£" and "é" in
// code page 1252. The work tables and "gains" are not written.
void writeSmallOldClub(const QString& folder);
