// The saved-report reader: every header layout, one and three pages, plain
// and compressed; the splay-tree code against hand-worked bits; and files
// broken in each field the reader trusts, which must be refused, not read.

#include "EmfWriter.h"
#include "PellError.h"
#include "QrpReader.h"
#include "QrpWriter.h"
#include "SplayDecoder.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace hobbtest;

namespace {

// Builds count text pages numbered from 1, so each page differs from the others and a swapped or
// repeated page fails the comparison; count 3 gives Page 1, Page 2 and Page 3 of the valuation.
QVector<QByteArray> pagesNamed(int count)
{
    QVector<QByteArray> pages;
    for (int i = 1; i <= count; ++i)
        pages << textPage(QStringLiteral("Page %1 of the valuation").arg(i));
    return pages;
}

// The bytes are taken by value and data() detaches the shared copy, so each row patches its own
// file while the original stays untouched; at must leave four bytes before the end.
QByteArray withI32(QByteArray bytes, qsizetype at, qint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// Reads a little-endian 32-bit field, used below to follow the page chain in a written file.
qint32 i32In(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

}  // namespace

class TestQrpReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEveryLayout_data();
    void readsEveryLayout();
    void decodesHandWorkedSplayCode();
    void refusesBrokenFiles_data();
    void refusesBrokenFiles();
    void refusesMissingFile();
};

void TestQrpReader::readsEveryLayout_data()
{
    QTest::addColumn<int>("headerBytes");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<int>("pageCount");
    // Four header sizes, plain or compressed, one or three pages: sixteen rows, each written by
    // writeQrp and read back.
    for (int header : {124, 120, 96, 128})
        for (bool compressed : {false, true})
            for (int pages : {1, 3})
                QTest::addRow("%d-byte header, %s, %d page(s)", header, compressed ? "compressed" : "plain", pages)
                    << header << compressed << pages;
}

void TestQrpReader::readsEveryLayout()
{
    QFETCH(int, headerBytes);
    QFETCH(bool, compressed);
    QFETCH(int, pageCount);
    const QVector<QByteArray> pages = pagesNamed(pageCount);

    const hobb::QrpDocument document = hobb::readQrp(writeQrp(pages, headerBytes, compressed));

    // Besides the layout itself, the other header fields must read the same in every layout, so a
    // field taken from the wrong offset for one header size shows as a mismatch.
    QCOMPARE(document.header.headerBytes, headerBytes);
    QCOMPARE(document.header.compressed, compressed);
    QCOMPARE(document.header.formatVersion, quint16(3));
    QCOMPARE(document.header.paperSize, quint8(9));
    QCOMPARE(document.header.pageCount, pageCount);
    QCOMPARE(document.header.createdDays, 40000.5);
    QVERIFY(document.header.portrait);
    QCOMPARE(document.pageCount(), pageCount);
    // Pages are compared byte for byte, compressed rows included, so decompression must restore
    // each page exactly.
    for (int i = 0; i < pageCount; ++i)
        QCOMPARE(document.pages[std::size_t(i)], pages[i]);
}

void TestQrpReader::decodesHandWorkedSplayCode()
{
    // In the fresh tree byte 0x41 is leaf 0x141: its path from the root is
    // the number's bits below the top one, 01000010. Splaying it moves it to
    // depth 4 on the path right, right, right, left: 1110.
    QCOMPARE(hobb::splayDecode(QByteArray("\x42\xE0", 2), 2), QByteArray("AA"));
    // Encoding must be the exact inverse of the hand-worked decode, bit for bit.
    QCOMPARE(hobb::splayEncode("AA"), QByteArray("\x42\xE0", 2));

    // A length the code cannot hold, or code that runs out, is refused.
    QVERIFY_THROWS_EXCEPTION(PellError, hobb::splayDecode(QByteArray("\x42", 1), 9));
    // Asking for more bytes than these two code bytes carry must be refused rather than padded
    // out.
    QVERIFY_THROWS_EXCEPTION(PellError, hobb::splayDecode(QByteArray("\x42\xE0", 2), 4));
    QVERIFY_THROWS_EXCEPTION(PellError, hobb::splayDecode(QByteArray("\x42", 1), -1));
    // A long text ending in a run of 300 repeats drives many splays, so the round trip catches
    // encoder and decoder drifting apart after the first few symbols.
    const QByteArray text("Member Total Units 1,234.56 " + QByteArray(300, 'x'));
    QCOMPARE(hobb::splayDecode(hobb::splayEncode(text), text.size()), text);
}

void TestQrpReader::refusesBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("why");

    // three is plain with a 128-byte header, so its first page record starts at byte 128; packed
    // is compressed with a 124-byte header.
    const QByteArray three = writeQrp(pagesNamed(3), 128, false);
    const QByteArray packed = writeQrp(pagesNamed(3), 124, true);
    const qsizetype first = 128;
    // Each page record keeps the offset of the next one four bytes in, so second and third are
    // found by following that chain.
    const qint32 second = i32In(three, first + 4);
    const qint32 third = i32In(three, second + 4);
    // The last four bytes of the file hold the last-page pointer.
    const qsizetype trailer = three.size() - 4;

    // The why column is a piece of the reader's message; a row passes when that piece occurs
    // anywhere in the text.
    QTest::newRow("empty") << QByteArray() << "not a saved report";
    QTest::newRow("header only") << three.left(128) << "not a saved report";
    // Byte 0 holds the format version; replace works on a copy, so three itself stays intact.
    QTest::newRow("version 2") << QByteArray(three).replace(0, 1, "\x02") << "format version 2";
    QTest::newRow("no pages") << withI32(three, 8, 0) << "page count as 0";
    QTest::newRow("a million pages") << withI32(three, 8, 1000000) << "page count as 1000000";
    // A count of 4 against a chain of three sends the reader one link past the last page.
    QTest::newRow("more pages than chained") << withI32(three, 8, 4) << "Page 4 starts beyond";
    QTest::newRow("chain loops to itself") << withI32(three, second + 4, second) << "Page 2 points";
    // Page 3 linking back to page 1 would, like the self-link above, let the chain loop.
    QTest::newRow("chain points backwards") << withI32(three, third + 4, first) << "Page 3 points";
    QTest::newRow("chain past the end") << withI32(three, second + 4, 0x7fffffff) << "Page 2 points";
    // The four bytes just before page 3's record are its link back to page 2, and 1 matches no
    // page start.
    QTest::newRow("back-link wrong") << withI32(three, third - 4, 1) << "Page 2 does not link back";
    // A record's first four bytes are its page number, so page 2 claiming 3 is out of order.
    QTest::newRow("pages out of order") << withI32(three, second, 3) << "Page 2 is numbered 3";
    QTest::newRow("last-page pointer wrong") << withI32(three, trailer, first) << "last-page pointer";
    QTest::newRow("cut short") << three.left(three.size() - 9) << "Page 3";
    // Page 1's metafile starts eight bytes into its record, and offset 48 of an EMF header is the
    // metafile's byte count, here made far larger than the page.
    QTest::newRow("EMF size beyond its page")
        << withI32(three, first + 8 + 48, 0x7fff0000) << "gives its size as";
    // The page's reference device: 210 mm across becomes 262354 mm, so 2100
    // dots are 0.008 a millimetre across against 10 down.
    QTest::newRow("page drawn for a device far from square")
        << withI32(three, first + 8 + 80, 262354) << "dots a millimetre";
    // Offset 32 is the right edge of the EMF frame, in hundredths of a millimetre, so 50 leaves a
    // frame half a millimetre wide.
    QTest::newRow("page half a millimetre wide") << withI32(three, first + 8 + 32, 50) << "frame is empty";
    // Byte 25 carries the compression kind in this layout, and 7 is none the reader knows.
    QTest::newRow("unknown compression") << QByteArray(three).replace(25, 1, "\x07") << "unknown compression";

    // In the compressed file the first record starts at 124; its field at 124 + 8 is the length
    // the page's code must decode to.
    const qint32 packedSecond = i32In(packed, 124 + 4);
    QTest::newRow("compressed length huge") << withI32(packed, 124 + 8, 0x7fffffff) << "cannot hold";
    QTest::newRow("compressed length negative") << withI32(packed, 124 + 8, -5) << "cannot hold";
    // Eight times the code bytes before the next record is the most one-bit symbols they could
    // hold, so this length passes the size check and the decoder runs out of code instead.
    QTest::newRow("compressed page runs out")
        << withI32(packed, 124 + 8, (packedSecond - 124 - 16) * 8) << "ends after";
}

void TestQrpReader::refusesBrokenFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    // Only PellError is caught; any other exception escapes and fails the row as an error rather
    // than a mismatch.
    try {
        hobb::readQrp(file);
        QFAIL("a broken file was read");
    } catch (const PellError& error) {
        QVERIFY2(error.message().contains(why), qPrintable(error.message()));
    }
}

void TestQrpReader::refusesMissingFile()
{
    // A fresh empty directory, so gone.qrp cannot exist until it is written below.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.qrp"));
    QVERIFY_THROWS_EXCEPTION(PellError, hobb::readQrpFile(path));
    QVERIFY_THROWS_EXCEPTION(PellError, hobb::readQrpFile(QString()));
    // Once written, the same path reads, so the earlier failures came from the file's absence.
    QVERIFY(writeFile(path, writeQrp(pagesNamed(1), 96, true)));
    QCOMPARE(hobb::readQrpFile(path).pageCount(), 1);
}

QTEST_GUILESS_MAIN(TestQrpReader)
#include "tst_qrp_reader.moc"
