/*
 * Builds small labelled clubs with direct SQL, reads their labels back, takes two kinds of
 * snapshot of a data folder's .db files, and writes or lists zips through libzip.
 * usrWriteLabelledClub first makes every schema table, then resets Globals, Members and Shares to
 * one known row each. usrMembersLabel and usrSharesLabel read those labels back through the
 * database's own connections. usrTableBytes and usrTableContents both scan the folder for *.db
 * files. The first compares exact bytes; the second compares what SQLite reads, so a rewritten
 * file holding the same records still matches. usrWriteFixtureZip stores members under whatever
 * names it is given.
 */
#include "BackupFixtures.h"

#include "ClubDatabase.h"
#include "Schema.h"
#include "Sqlite.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <zip.h>

void usrWriteLabelledClub(ClubDatabase& database, const QString& label)
{
    // Every table in clubSchema is made first, so the connections opened below find each table
    // file present even in a fresh data folder.
    for (const TableDef& table : clubSchema())
        database.ensureTable(table);
    // Every club has its one Globals row (start-up makes it).
    auto globals = database.connection(*findTableDef(u"Globals"));
    // Clearing before inserting keeps exactly one row, so a second call on the same club (for
    // example "Old", then "New") replaces the label instead of adding a second row with MEMBER_ID
    // 1.
    globals->exec(QStringLiteral("DELETE FROM Globals"));
    globals->exec(QStringLiteral("INSERT INTO Globals (G_UNIT_VALUE) VALUES (100)"));
    auto members = database.connection(*findTableDef(u"Members"));
    members->exec(QStringLiteral("DELETE FROM Members"));
    // The label is bound as a parameter rather than spliced into the SQL, so text holding quotes
    // is stored exactly as given.
    auto insertMember = members->prepare(QStringLiteral("INSERT INTO Members (MEMBER_ID, MEM_L_NAME) VALUES (1, ?)"));
    insertMember.bind(1, label);
    insertMember.step();
    auto shares = database.connection(*findTableDef(u"Shares"));
    shares->exec(QStringLiteral("DELETE FROM Shares"));
    auto insertShare = shares->prepare(QStringLiteral("INSERT INTO Shares (SHR_ID, SHR_NAME) VALUES (1, ?)"));
    insertShare.bind(1, label);
    insertShare.step();
}

namespace {
// Runs sql on the connection that serves `table` and returns column 0 of the first row. An empty
// table yields a null QString, which compares equal to "".
QString firstText(ClubDatabase& database, const char16_t* table, const QString& sql)
{
    auto statement = database.connection(*findTableDef(table))->prepare(sql);
    return statement.step() ? statement.columnText(0) : QString();
}
}  // namespace

QString usrMembersLabel(ClubDatabase& database)
{
    return firstText(database, u"Members", QStringLiteral("SELECT MEM_L_NAME FROM Members"));
}

QString usrSharesLabel(ClubDatabase& database)
{
    return firstText(database, u"Shares", QStringLiteral("SELECT SHR_NAME FROM Shares"));
}

QMap<QString, QByteArray> usrTableBytes(const QString& dataFolder)
{
    QMap<QString, QByteArray> bytes;
    // The pattern must match the whole name, so journals such as ShrHist.db-journal, logs and the
    // settings file are left out. The map keys come out sorted by name.
    for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("*.db")}, QDir::Files)) {
        QFile file(dataFolder + name);
        // A file that cannot be opened is left out of the map, so it shows up as a missing key
        // when two snapshots are compared.
        if (file.open(QIODevice::ReadOnly))
            bytes.insert(name, file.readAll());
    }
    return bytes;
}

QMap<QString, QString> usrTableContents(const QString& dataFolder)
{
    QMap<QString, QString> contents;
    for (const QString& name : QDir(dataFolder).entryList({QStringLiteral("*.db")}, QDir::Files)) {
        auto db = SqliteConnection::open(dataFolder + name, false);
        QStringList lines;
        // Runs one statement and appends each row as its columns joined with '|', with NULL shown
        // as <null>. A statement that fails to prepare adds a single "<cannot read: …>" line
        // instead of stopping, so a damaged file still gives comparable text.
        const auto dump = [&](const QString& sql) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db->handle(), sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
                lines << QStringLiteral("<cannot read: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db->handle())));
                return;
            }
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList values;
                for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    values << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
                }
                lines << values.join(QLatin1Char('|'));
            }
            sqlite3_finalize(statement);
        };
        // The order is fixed (user_version, then every sqlite_master entry by name, then each
        // table's rows by rowid), so equal contents give equal text. When sqlite_sequence exists
        // it is one of the tables dumped, which brings the next ids in.
        dump(QStringLiteral("PRAGMA user_version"));
        dump(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        QStringList tables;
        // Table names are collected and their statement is finalized before any dump runs, so no
        // statement of this loop is still open while dump prepares its own.
        auto names = db->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (names.step())
            tables << names.columnText(0);
        names.finalize();
        for (const QString& table : tables)
            dump(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sqlIdentifier(table)));
        contents.insert(name, lines.join(QLatin1Char('\n')));
    }
    return contents;
}

void usrWriteFixtureZip(const QString& path, const QList<FixtureMember>& members)
{
    // Any earlier file at `path` is removed, so the archive holds only the members listed here.
    QFile::remove(path);
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // On failure QVERIFY records the test failure and returns from this helper only; the calling
    // test goes on.
    QVERIFY(archive);
    QList<QByteArray> keep;  // zip_source_buffer reads at zip_close
    for (const FixtureMember& member : members) {
        keep.append(member.bytes);
        // The buffer is given with freep 0, so libzip neither frees nor owns these bytes. They
        // must outlive zip_close, which is why each member's bytes are held in `keep`.
        zip_source_t* source = zip_source_buffer(archive, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        // Names are handed to libzip unchanged as UTF-8, so names such as "../x.db" or
        // "Data\\Pell32.ini" go in as given.
        const zip_int64_t index = zip_file_add(archive, member.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        // A Unix file mode sits in the top 16 bits of the external attributes. S_IFLNK | 0777
        // shifted left by 16, with the Unix host system, marks the entry as a symbolic link whose
        // stored bytes are its target.
        if (member.link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // The archive is only written here. A non-zero result fails the test.
    QCOMPARE(zip_close(archive), 0);
}

QStringList usrZipMemberNames(const QString& path)
{
    QStringList names;
    int code = 0;
    // A zip that is missing or cannot be read gives an empty list rather than a failure.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return names;
    // Entries are named in index order, as stored in the archive's directory.
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    // zip_discard closes the read-only archive without writing anything.
    zip_discard(archive);
    return names;
}
