#pragma once
// A fresh temporary home for one test: program, data, structure, config,
// runtime and user data ("share") folders, with HOME and the XDG variables
// pointing into it, the program's folders set, and a "HOBB" database on the
// data folder. Nothing a test does touches a real user folder.

#include "ClubDatabase.h"

#include <QTemporaryDir>
#include <memory>

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString programFolder() const { return root() + QStringLiteral("program/"); }
    QString dataFolder() const { return programFolder() + QStringLiteral("Data/"); }
    QString structureFolder() const { return programFolder() + QStringLiteral("Struc/"); }
    ClubDatabase& database() { return *m_database; }

    // Whether another program could write the table's file right now: a
    // separate connection that does not wait stores a record and removes it
    // again. False while any reader holds the file.
    bool otherProgramCanWrite(const QString& tableName);

    // Runs SQL on the table's file through a connection of its own, as
    // another program would (a trigger that refuses a record, say, to make a
    // step fail part-way). The error text, or empty when it ran.
    QString sqlOnTable(const QString& tableName, const QString& sql);

    // Reads a whole file as text (empty when missing).
    static QByteArray readFile(const QString& path);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ClubDatabase> m_database;
};
