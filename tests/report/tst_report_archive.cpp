// The ".raf" archive: pages written and read back unchanged, and files that
// are empty, cut short, foreign, of another version or damaged refused with
// a reason rather than a crash, a hang or a half-read report.

#include "BandLayout.h"
#include "InputFile.h"
#include "PellError.h"
#include "ReportTestSupport.h"
#include "ReportArchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/stat.h>
#include <limits>

using namespace pell::report;

namespace {

// Runs the read and returns the PellError message it threw, or an empty string when nothing was
// thrown. Exceptions of other types are not caught here.
QString refusal(const std::function<void()>& read)
{
    try {
        read();
    } catch (const PellError& e) {
        return e.message();
    }
    return QString();
}

// A body whose layout the refusal cases patch: no title, one font "Arial",
// one page holding one text "Hi". Offsets of its fields are noted below.
QByteArray smallBody()
{
    ReportDocument doc;
    ReportPage page;
    TextItem text;
    text.text = QStringLiteral("Hi");
    page.items.push_back(text);
    doc.pages.push_back(page);
    // Drops the first 24 bytes, leaving only the body that decodeReportArchiveBody reads.
    return encodeReportArchive(doc).mid(24);
}

// Replacing with.size() bytes by with overwrites in place, so the body keeps its length. A
// negative offset appends instead.
QByteArray patched(QByteArray bytes, int offset, const QByteArray& with)
{
    if (offset < 0)
        return bytes + with;  // appended
    bytes.replace(offset, with.size(), with);
    return bytes;
}

// Raw host-order bytes of a double NaN, written over the box position to test the check for
// non-numeric coordinates.
QByteArray nan()
{
    const double v = std::numeric_limits<double>::quiet_NaN();
    QByteArray bytes(8, 0);
    std::memcpy(bytes.data(), &v, 8);
    return bytes;
}

// Refusal reasons are compared as exact strings.
const QString kDamaged = QStringLiteral("Report archive file is damaged");
const QString kIncomplete = QStringLiteral("Report archive file is incomplete");

}  // namespace

class TestReportArchive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void filesRefused_data();
    void filesRefused();
    void bodiesRefused_data();
    void bodiesRefused();
    void missingFile();
    void readsOnlyRegularFilesWithinTheLimit_data();
    void readsOnlyRegularFilesWithinTheLimit();
};

void TestReportArchive::roundTrip_data()
{
    QTest::addColumn<ReportDocument>("document");
    QTest::newRow("every kind of item") << test::everyKindOfItem();
    const std::vector<test::MemberRow> rows = test::twoPagesOfMembers();
    // rows stays alive here because layoutReport runs at once, while the band callbacks can still
    // read it.
    QTest::newRow("laid-out report") << layoutReport(test::holdingsReport(rows));
    ReportDocument empty;
    empty.title = QStringLiteral("Nothing to report");
    QTest::newRow("no pages") << empty;
}

// Goes through a real file on disk. Title and page count are compared first, so a failure names
// the narrower difference before the whole-document check.
void TestReportArchive::roundTrip()
{
    QFETCH(ReportDocument, document);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.raf"));
    writeReportArchive(document, path);
    const ReportDocument back = readReportArchive(path);
    QCOMPARE(back.title, document.title);
    QCOMPARE(back.pageCount(), document.pageCount());
    QVERIFY(back == document);
    // Written again, the same pages give the same bytes.
    QCOMPARE(encodeReportArchive(back), encodeReportArchive(document));
}

void TestReportArchive::filesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray good = encodeReportArchive(test::everyKindOfItem());
    QByteArray noise;
    // A fixed-seed generator keeps only the top byte of each step, so these 300 bytes are the same
    // on every run.
    quint32 x = 12345;
    for (int i = 0; i < 300; ++i) {
        x = x * 1103515245u + 12345u;
        noise.append(char(x >> 24));
    }
    QByteArray flipped = good;
    // Flips one bit in the middle byte. The length stays right, so the file must be refused as
    // damaged, not incomplete.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);

    QTest::newRow("empty") << QByteArray() << "Report file is empty";
    QTest::newRow("random bytes") << noise << "Not a report archive file";
    QTest::newRow("another kind of file") << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj") << "Not a report archive file";
    QTest::newRow("cut inside the magic") << good.left(5) << kIncomplete;
    QTest::newRow("cut inside the header") << good.left(20) << kIncomplete;
    QTest::newRow("cut half way") << good.left(good.size() / 2) << kIncomplete;
    QTest::newRow("last byte missing") << good.left(good.size() - 1) << kIncomplete;
    // An extra byte counts as damage, while a missing one counts as an incomplete file.
    QTest::newRow("byte added at the end") << good + 'x' << kDamaged;
    QTest::newRow("one bit changed") << flipped << kDamaged;
    // Overwrites the two version bytes at offset 8. The message "version 2" shows the low byte is
    // stored first.
    QTest::newRow("newer version") << patched(good, 8, QByteArray("\x02\x00", 2))
                                   << "Report archive version 2 is not supported";
    QTest::newRow("version 0") << patched(good, 8, QByteArray("\x00\x00", 2))
                               << "Report archive version 0 is not supported";
    // All eight bytes at offset 16 set to 0xff declare a length far past the file's end.
    QTest::newRow("length beyond the file") << patched(good, 16, QByteArray(8, char(0xff))) << kIncomplete;
}

// The same bytes must get the same reason whether they are decoded from memory or read from a
// file.
void TestReportArchive::filesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QCOMPARE(refusal([&] { decodeReportArchive(bytes); }), reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.raf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(refusal([&] { readReportArchive(path); }), reason);
}

void TestReportArchive::bodiesRefused_data()
{
    QTest::addColumn<int>("offset");  // -1: appended
    QTest::addColumn<QByteArray>("with");
    QTest::addColumn<QString>("reason");  // empty: read

    // smallBody(): 0 title length, 4 font count, 8 family, 17 point size,
    // 25 style, 26 page count, 30 paper, 46 orientation, 47 item count,
    // 51 item kind, 52 box, 84 font index, 88 colour, 92 alignment, 94 flags,
    // 95 text length, 99 text.
    QTest::newRow("as written") << 0 << QByteArray() << QString();
    // Inside a bare body, counts that overrun the bytes are reported as damage rather than as an
    // incomplete file.
    QTest::newRow("page count beyond the bytes") << 26 << QByteArray(4, char(0xff)) << kDamaged;
    QTest::newRow("item count beyond the bytes") << 47 << QByteArray("\x00\x00\x00\x10", 4) << kDamaged;
    QTest::newRow("text length beyond the bytes") << 95 << QByteArray("\xff\xff\xff\x7f", 4) << kDamaged;
    QTest::newRow("unknown item kind") << 51 << QByteArray("\x09") << kDamaged;
    QTest::newRow("font that is not in the table") << 84 << QByteArray("\x01") << kDamaged;
    QTest::newRow("position not a number") << 52 << nan() << kDamaged;
    // Eight zero bytes make the point size 0.0, which the reader must refuse.
    QTest::newRow("point size zero") << 17 << QByteArray(8, 0) << kDamaged;
    QTest::newRow("unknown orientation") << 46 << QByteArray("\x07") << kDamaged;
    QTest::newRow("unknown alignment bits") << 92 << QByteArray("\x00\x80", 2) << kDamaged;
    QTest::newRow("text that is not UTF-8") << 99 << QByteArray("\xff\xfe", 2) << kDamaged;
    QTest::newRow("bytes after the last page") << -1 << QByteArray("\x00", 1) << kDamaged;
}

void TestReportArchive::bodiesRefused()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, with);
    QFETCH(QString, reason);
    // The empty "as written" row patches nothing, confirming the offsets above describe a body
    // that reads back correctly.
    const QByteArray body = patched(smallBody(), offset, with);
    ReportDocument read;
    QCOMPARE(refusal([&] { read = decodeReportArchiveBody(body); }), reason);
    // An empty reason means the body must decode, and its one page must hold just "Hi".
    if (reason.isEmpty())
        QCOMPARE(pageTexts(read.pages.at(0)), QStringList{"Hi"});
}

void TestReportArchive::missingFile()
{
    QTemporaryDir dir;
    // Only checks that some reason is given; the exact wording is not fixed.
    QVERIFY(!refusal([&] { readReportArchive(dir.filePath(QStringLiteral("absent.raf"))); }).isEmpty());
}

void TestReportArchive::readsOnlyRegularFilesWithinTheLimit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("outcome");  // the bytes read, or the refusal
    QTest::newRow("file at the limit") << "ten bytes" << "0123456789";
    QTest::newRow("file one byte over") << "eleven bytes" << "too large";
    QTest::newRow("link to a file") << "link to ten bytes" << "0123456789";
    QTest::newRow("link to /dev/zero") << "zero" << "Not a regular file";
    QTest::newRow("pipe") << "pipe" << "Not a regular file";
}

// write reports success only when the file opened and every byte was written.
void TestReportArchive::readsOnlyRegularFilesWithinTheLimit()
{
    QFETCH(QString, kind);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.raf"));
    const auto write = [](const QString& name, const QByteArray& bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if (kind == QLatin1String("ten bytes")) {
        QVERIFY(write(path, "0123456789"));
    } else if (kind == QLatin1String("eleven bytes")) {
        QVERIFY(write(path, "0123456789A"));
    } else if (kind == QLatin1String("link to ten bytes")) {
        QVERIFY(write(dir.filePath(QStringLiteral("real")), "0123456789"));
        // QFile::link makes a symbolic link, which must be followed to the ten-byte file.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), path));
    } else if (kind == QLatin1String("zero")) {
        // A link to a device that never ends must be refused as not a regular file, not read up to
        // the limit.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    QByteArray bytes;
    // The limit is 10 bytes: ten are read, and eleven give the caller's own message "too large".
    const QString refused = refusal([&] { bytes = readRegularFile(path, 10, QStringLiteral("too large")); });
    QCOMPARE(refused.isEmpty() ? QString::fromLatin1(bytes) : refused, outcome);
}

QTEST_GUILESS_MAIN(TestReportArchive)
#include "tst_report_archive.moc"
