#pragma once
// Small clubs and hand-made zips for the backup, restore and table check
// tests. Fixture data is written straight into the tables with SQL, not
// through the code under test.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class ClubDatabase;

// Every table made, one member named `label` in Members and one asset named
// `label` in Shares, so that a restore that mixed two sets shows.
void usrWriteLabelledClub(ClubDatabase& database, const QString& label);
// The label in each of Members and Shares ("" when the table is empty).
QString usrMembersLabel(ClubDatabase& database);
QString usrSharesLabel(ClubDatabase& database);

// Every table file of the data folder, by file name, with its bytes.
QMap<QString, QByteArray> usrTableBytes(const QString& dataFolder);
// Every table file of the data folder, by file name, with what it holds:
// its schema, structure version, next ids and every record in id order, as
// text. Two files with the same contents hold the same table whatever their
// page layout.
QMap<QString, QString> usrTableContents(const QString& dataFolder);

struct FixtureMember {
    QString name;
    QByteArray bytes;
    bool link = false;  // stored as a Unix symbolic link whose target is `bytes`
};
// Writes a zip with exactly these members, whatever their names.
void usrWriteFixtureZip(const QString& path, const QList<FixtureMember>& members);
// The members of a zip, in stored order.
QStringList usrZipMemberNames(const QString& path);
