// The EMF player: texts at their places in their fonts under each text
// alignment and map mode, lines and shapes with their pens and brushes, the
// saved state, clipping and bitmaps (by pixel probes), and records it does
// not know or that lie about their sizes.
//
// The fixture pages are A4 on a reference device of 10 pixels a millimetre,
// played onto a target of the same 2100 x 2970 pixels, so a device unit of
// the page is one recorded pixel.

#include "EmfPlayer.h"
#include "EmfWriter.h"
#include "RecordingPaintDevice.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace hobbtest;

namespace {

// The whole reference page, one pixel per device unit.
const QRectF kTarget(0, 0, 2100, 2970);
constexpr quint32 kRed = colorRef(255, 0, 0);
constexpr quint32 kBlue = colorRef(0, 0, 255);

// The painter lives only for this call, so painting has ended when the stats come back.
hobb::EmfPlayStats playOnto(QPaintDevice& device, const QByteArray& emf, const QRectF& target = kTarget)
{
    QPainter painter(&device);
    return hobb::playEmf(emf, painter, target);
}

QImage rendered(const QByteArray& emf)
{
    // A quarter of the page's size: 2.5 pixels a millimetre.
    QImage image(525, 743, QImage::Format_RGB32);
    // The image is filled white first, so any pixel left unpainted reads white in the probes.
    image.fill(Qt::white);
    // 742.5 is a quarter of 2970, which is why the image takes 743 rows.
    playOnto(image, emf, QRectF(0, 0, 525, 742.5));
    return image;
}

}  // namespace

class TestEmfPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textAtItsPlace_data();
    void textAtItsPlace();
    void fontsStandIn_data();
    void fontsStandIn();
    void linesAndShapes();
    void stateSavedAndRestored();
    void clipsAndStretchesBitmaps();
    void skipsAndCountsUnknownRecords();
    void survivesRecordsThatLie_data();
    void survivesRecordsThatLie();
};

void TestEmfPlayer::textAtItsPlace_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QPointF>("firstStart");
    QTest::addColumn<double>("emPx");

    // Three advances of 20 units make a 60-unit run, which fixes where right- and centre-aligned
    // text starts.
    const QVector<qint32> advances{20, 20, 20};
    // Each row's page selects a 40-unit Arial as handle 1 before its own drawing. On this 1:1
    // target that is a 40-pixel em unless the mapping scales it.
    auto page = [](const std::function<void(EmfWriter&)>& draw) {
        EmfWriter emf;
        emf.createFont(1, -40, QStringLiteral("Arial"));
        emf.selectObject(1);
        draw(emf);
        return emf.finish();
    };

    QTest::newRow("baseline, left") << page([](EmfWriter& e) {
        e.setTextAlign(24);
        e.textOutW({200, 300}, QStringLiteral("Net Asset Value"));
    }) << QStringList{"Net Asset Value"} << QPointF(200, 300) << 40.0;
    // Right alignment ends the run at the reference, so it starts at 200 − 60 = 140. With
    // advances, each character is drawn as its own text.
    QTest::newRow("baseline, right, with advances") << page([&](EmfWriter& e) {
        e.setTextAlign(24 | 2);
        e.textOutW({200, 300}, QStringLiteral("abc"), 0, {}, advances);
    }) << QStringList{"a", "b", "c"} << QPointF(140, 300) << 40.0;
    // Centred, the run starts at 200 − 60 / 2 = 170.
    QTest::newRow("baseline, centred, with advances") << page([&](EmfWriter& e) {
        e.setTextAlign(24 | 6);
        e.textOutW({200, 300}, QStringLiteral("abc"), 0, {}, advances);
    }) << QStringList{"a", "b", "c"} << QPointF(170, 300) << 40.0;
    // Liberation Sans rises 0.905 of its em above the baseline.
    QTest::newRow("top, left") << page([](EmfWriter& e) {
        // With the top at y 300, the baseline lies 0.905 × 40 = 36.2 lower, at 336.2.
        e.setTextAlign(0);
        e.textOutW({200, 300}, QStringLiteral("Total"));
    }) << QStringList{"Total"} << QPointF(200, 336.2) << 40.0;
    QTest::newRow("ANSI text in the old code page") << page([](EmfWriter& e) {
        e.setTextAlign(24);
        e.textOutA({200, 300}, QByteArray("\xA3" "12.50 \x80" "3", 9));
    }) << QStringList{QStringLiteral("£12.50 €3")} << QPointF(200, 300) << 40.0;
    // A viewport half the window's extent halves everything. x is 200 × 0.5 + 100 = 200, y is 300
    // × 0.5 + 100 = 250, and the em is 40 × 0.5 = 20.
    QTest::newRow("anisotropic: half size, shifted") << page([](EmfWriter& e) {
        e.setMapMode(8);
        e.setWindowExt(1000, 1000);
        e.setViewportExt(500, 500);
        e.setViewportOrg(100, 100);
        e.setTextAlign(24);
        e.textOutW({200, 300}, QStringLiteral("Half"));
    }) << QStringList{"Half"} << QPointF(200, 250) << 20.0;
    // The window origin is subtracted: 200 + 50 = 250 and 300 − 20 = 280.
    QTest::newRow("window origin moved") << page([](EmfWriter& e) {
        e.setWindowOrg(-50, 20);
        e.setTextAlign(24);
        e.textOutW({200, 300}, QStringLiteral("Moved"));
    }) << QStringList{"Moved"} << QPointF(250, 280) << 40.0;
    // Tenths of a millimetre, counted upwards: exactly the device's unit.
    QTest::newRow("low metric, y upwards") << page([](EmfWriter& e) {
        // Counted upwards, y −300 flips to 300 units down the page, which is pixel 300.
        e.setMapMode(2);
        e.setTextAlign(24);
        e.textOutW({200, -300}, QStringLiteral("Metric"));
    }) << QStringList{"Metric"} << QPointF(200, 300) << 40.0;
    // Under this alignment the (0, 0) references are not used. The first text starts where moveTo
    // left the position, and the second call starts where "c" ended, at 500 + 60 = 560.
    QTest::newRow("current position carries on") << page([&](EmfWriter& e) {
        e.setTextAlign(24 | 1);
        e.moveTo({500, 600});
        e.textOutW({0, 0}, QStringLiteral("abc"), 0, {}, advances);
        e.textOutW({0, 0}, QStringLiteral("d"), 0, {}, {20});
    }) << QStringList{"a", "b", "c", "d"} << QPointF(500, 600) << 40.0;
}

void TestEmfPlayer::textAtItsPlace()
{
    QFETCH(QByteArray, page);
    QFETCH(QStringList, texts);
    QFETCH(QPointF, firstStart);
    QFETCH(double, emPx);

    RecordingPaintDevice device(QSize(2100, 2970));
    playOnto(device, page);

    // Order counts here as well as content.
    QCOMPARE(device.textStrings(), texts);
    const DrawnText& first = device.texts().constFirst();
    // Positions and sizes only need to be within half a pixel.
    QVERIFY2(std::abs(first.baselineStart.x() - firstStart.x()) < 0.5
                 && std::abs(first.baselineStart.y() - firstStart.y()) < 0.5,
             qPrintable(QStringLiteral("drawn at %1, %2").arg(first.baselineStart.x()).arg(first.baselineStart.y())));
    QVERIFY2(std::abs(first.pixelSize - emPx) < 0.5, qPrintable(QString::number(first.pixelSize)));
    // The four-text check singles out the current-position row, the only one with four texts.
    if (texts.size() == 4) {  // each advance of 20 units, and the next text where the last ended
        QCOMPARE(device.texts().at(1).baselineStart.x(), firstStart.x() + 20);
        QCOMPARE(device.texts().at(3).baselineStart.x(), firstStart.x() + 60);
    }
}

void TestEmfPlayer::fontsStandIn_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    // Each row maps a face to the family expected on the target. An unknown face and an empty one
    // both fall back to Liberation Sans.
    QTest::newRow("Arial") << "Arial" << 400 << "Liberation Sans" << false;
    QTest::newRow("Arial bold") << "Arial" << 700 << "Liberation Sans" << true;
    QTest::newRow("Arial Narrow") << "Arial Narrow" << 400 << "Liberation Sans Narrow" << false;
    QTest::newRow("Times New Roman") << "Times New Roman" << 400 << "Liberation Serif" << false;
    QTest::newRow("Courier New") << "Courier New" << 400 << "Liberation Mono" << false;
    QTest::newRow("MS Sans Serif, Delphi's own") << "MS Sans Serif" << 400 << "Liberation Sans" << false;
    QTest::newRow("a face nobody has") << "DFGothic-EB" << 400 << "Liberation Sans" << false;
    QTest::newRow("no face at all") << "" << 400 << "Liberation Sans" << false;
}

void TestEmfPlayer::fontsStandIn()
{
    QFETCH(QString, face);
    QFETCH(int, weight);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    EmfWriter emf;
    emf.createFont(3, -30, face, weight);
    emf.selectObject(3);
    // colorRef(0, 0, 255) stores blue in the high byte, as 0x00FF0000, so the recorded QColor(0,
    // 0, 255) shows the bytes were read in that order.
    emf.setTextColor(kBlue);
    emf.textOutW({10, 10}, QStringLiteral("Club"));
    RecordingPaintDevice device(QSize(2100, 2970));
    playOnto(device, emf.finish());
    QCOMPARE(device.texts().size(), 1);
    QCOMPARE(device.texts().at(0).family, family);
    QCOMPARE(device.texts().at(0).bold, bold);
    QCOMPARE(device.texts().at(0).color, QColor(0, 0, 255));
}

void TestEmfPlayer::linesAndShapes()
{
    EmfWriter emf;
    emf.createPen(1, 0, 3, kRed);
    emf.createBrush(2, 0, kBlue);
    emf.createPen(4, 5, 0, 0);  // the null pen
    emf.selectObject(1);
    emf.moveTo({100, 100});
    emf.lineTo({500, 100});
    emf.polyline16({{100, 200}, {300, 250}, {500, 200}});
    emf.selectObject(2);
    emf.polygon16({{600, 600}, {800, 600}, {700, 800}});
    emf.selectObject(4);
    // The null pen leaves the rectangle with no outline, but the blue brush, still selected, fills
    // it.
    emf.rectangle(QRect(QPoint(100, 900), QPoint(400, 1000)));
    RecordingPaintDevice device(QSize(2100, 2970));
    playOnto(device, emf.finish());

    const QVector<DrawnShape>& shapes = device.shapes();
    // moveTo draws nothing, so there are four shapes: the line, the polyline, the polygon and the
    // rectangle.
    QCOMPARE(shapes.size(), 4);
    QCOMPARE(shapes[0].kind, DrawnShape::Line);
    QCOMPARE(shapes[0].points, QPolygonF({QPointF(100, 100), QPointF(500, 100)}));
    QCOMPARE(shapes[0].penColor, QColor(255, 0, 0));
    QCOMPARE(shapes[1].kind, DrawnShape::Polyline);
    QCOMPARE(shapes[1].points, QPolygonF({QPointF(100, 200), QPointF(300, 250), QPointF(500, 200)}));
    QVERIFY(!shapes[1].brushColor.isValid());  // a polyline is never filled
    QCOMPARE(shapes[2].kind, DrawnShape::Polygon);
    QCOMPARE(shapes[2].points, QPolygonF({QPointF(600, 600), QPointF(800, 600), QPointF(700, 800)}));
    QCOMPARE(shapes[2].brushColor, QColor(0, 0, 255));
    QCOMPARE(shapes[3].kind, DrawnShape::Rect);
    // The corners come out as given, 100 to 400 by 900 to 1000, with no pixel added or taken off
    // the inclusive right and bottom.
    QCOMPARE(shapes[3].points,
             QPolygonF({QPointF(100, 900), QPointF(400, 900), QPointF(400, 1000), QPointF(100, 1000)}));
    QVERIFY(!shapes[3].hasPen);
    QCOMPARE(shapes[3].brushColor, QColor(0, 0, 255));
}

void TestEmfPlayer::stateSavedAndRestored()
{
    EmfWriter emf;
    emf.createPen(1, 0, 0, kRed);
    // saveDC comes before the pen and the mapping change, so restoreDC(-1) undoes both.
    emf.saveDC();
    emf.selectObject(1);
    emf.setMapMode(8);
    emf.setWindowExt(10, 10);
    // A viewport of 20 over a window of 10 doubles each coordinate: (10, 10)–(20, 10) becomes (20,
    // 20)–(40, 20).
    emf.setViewportExt(20, 20);
    emf.moveTo({10, 10});
    emf.lineTo({20, 10});  // red, doubled
    emf.restoreDC(-1);
    emf.moveTo({10, 10});
    emf.lineTo({20, 10});  // black, at its own size
    emf.selectObject(1);
    emf.deleteObject(1);
    emf.selectObject(1);  // gone: the red pen stays selected
    emf.restoreDC(-3);    // nothing saved that far back: nothing changes
    // The line continues from (20, 10), where the last line ended, drawn with the red pen that is
    // still selected.
    emf.lineTo({30, 10});
    RecordingPaintDevice device(QSize(2100, 2970));
    const hobb::EmfPlayStats stats = playOnto(device, emf.finish());

    // None of these records counts as malformed: not the deleted handle, and not the restore past
    // the saved states.
    QCOMPARE(stats.malformed, 0);
    QCOMPARE(device.shapes().size(), 3);
    QCOMPARE(device.shapes()[0].points, QPolygonF({QPointF(20, 20), QPointF(40, 20)}));
    QCOMPARE(device.shapes()[0].penColor, QColor(255, 0, 0));
    QCOMPARE(device.shapes()[1].points, QPolygonF({QPointF(10, 10), QPointF(20, 10)}));
    QCOMPARE(device.shapes()[1].penColor, QColor(0, 0, 0));
    QCOMPARE(device.shapes()[2].points, QPolygonF({QPointF(20, 10), QPointF(30, 10)}));
    QCOMPARE(device.shapes()[2].penColor, QColor(255, 0, 0));
}

void TestEmfPlayer::clipsAndStretchesBitmaps()
{
    // Four distinct colours, so each quadrant probe matches exactly one source pixel.
    QImage logo(2, 2, QImage::Format_RGB32);
    logo.setPixel(0, 0, qRgb(255, 0, 0));
    logo.setPixel(1, 0, qRgb(0, 255, 0));
    logo.setPixel(0, 1, qRgb(0, 0, 255));
    logo.setPixel(1, 1, qRgb(0, 0, 0));

    // Three pixels across: each row padded to a whole number of words.
    QImage strip(3, 1, QImage::Format_RGB32);
    strip.setPixel(0, 0, qRgb(250, 200, 40));
    strip.setPixel(1, 0, qRgb(0, 70, 140));
    strip.setPixel(2, 0, qRgb(10, 20, 30));

    EmfWriter emf;
    emf.stretchDIBits(QRect(400, 400, 400, 400), logo);  // 40 mm square: 100 probe pixels
    // At a quarter scale, 600 by 200 units become 150 by 50 probe pixels: 50 pixels for each
    // source pixel.
    emf.stretchDIBits(QRect(400, 1600, 600, 200), strip);
    emf.createBrush(1, 0, colorRef(0, 128, 0));
    emf.selectObject(1);
    emf.selectObject(kStockBlackPen);
    emf.saveDC();
    // Clip 1000 to 1399 becomes probe 250 to 350, while the rectangle from 800 to 1600 covers 200
    // to 400.
    emf.intersectClipRect(QRect(QPoint(1000, 1000), QPoint(1399, 1399)));
    emf.rectangle(QRect(QPoint(800, 800), QPoint(1600, 1600)));
    emf.restoreDC(-1);
    // This rectangle lands at probe 450 to 500 by 500 to 550, outside the old clip.
    emf.rectangle(QRect(QPoint(1800, 2000), QPoint(2000, 2200)));
    const QImage image = rendered(emf.finish());

    // The bitmap's rows were stored bottom-up; the page shows them as drawn.
    QCOMPARE(image.pixelColor(125, 125), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(175, 125), QColor(0, 255, 0));
    QCOMPARE(image.pixelColor(125, 175), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(175, 175), QColor(0, 0, 0));
    // The strip's row lies at probe 400 to 450, with columns at 100 to 150, 150 to 200 and 200 to
    // 250.
    QCOMPARE(image.pixelColor(125, 425), QColor(250, 200, 40));
    QCOMPARE(image.pixelColor(175, 425), QColor(0, 70, 140));
    QCOMPARE(image.pixelColor(225, 425), QColor(10, 20, 30));
    // Filled only inside the clip, 250..350 probe pixels.
    QCOMPARE(image.pixelColor(300, 300), QColor(0, 128, 0));
    // 230 and 370 lie inside the rectangle but outside the clip.
    QCOMPARE(image.pixelColor(230, 300), QColor(Qt::white));
    QCOMPARE(image.pixelColor(370, 370), QColor(Qt::white));
    // The restored state clips no more.
    QCOMPARE(image.pixelColor(475, 525), QColor(0, 128, 0));
}

void TestEmfPlayer::skipsAndCountsUnknownRecords()
{
    EmfWriter emf;
    // Comment records are counted as skipped, as is the unknown type 200: three skips in all, and
    // none malformed.
    emf.record(70, QByteArray(8, 'x'));   // a comment
    emf.record(200, QByteArray(4, '\0'));  // no such record
    emf.record(70, QByteArray(4, '\0'));
    emf.setTextAlign(24);
    emf.textOutW({200, 300}, QStringLiteral("After"));
    RecordingPaintDevice device(QSize(2100, 2970));
    const hobb::EmfPlayStats stats = playOnto(device, emf.finish());

    QCOMPARE(stats.skipped, 3);
    QCOMPARE(stats.malformed, 0);
    QCOMPARE(device.textStrings(), QStringList{"After"});
    // The log line groups the skipped types with a count for each.
    QCOMPARE(hobb::skippedRecordsLogLine(2, stats),
             QStringLiteral("Page 2: 3 EMF records skipped (types 70 x2, 200 x1), 0 malformed"));
    // Empty stats give an empty string, so a clean page logs nothing.
    QCOMPARE(hobb::skippedRecordsLogLine(1, hobb::EmfPlayStats{}), QString());
}

void TestEmfPlayer::survivesRecordsThatLie_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("malformed");

    // Packs each value as four little-endian bytes, the byte order of EMF fields.
    auto u32s = [](std::initializer_list<quint32> values) {
        QByteArray bytes;
        for (quint32 v : values) {
            char raw[4];
            qToLittleEndian(v, raw);
            bytes.append(raw, 4);
        }
        return bytes;
    };
    // Each row is one record whose counts, offsets or sizes point beyond its own bytes, or that is
    // cut short, together with the malformed count it must produce. The last two rows are odd
    // values, not malformed ones.
    QTest::newRow("polyline of four billion points") << u32s({0, 0, 10, 10, 0xFFFFFFFF, 0}) << 87 << 1;
    QTest::newRow("text longer than its record")
        << u32s({0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFFF, 76, 0, 0, 0, 0, 0, 0}) << 84 << 1;
    QTest::newRow("text string outside its record")
        << u32s({0, 0, 0, 0, 1, 0, 0, 10, 10, 4, 0xFFFFFFF0, 0, 0, 0, 0, 0, 0}) << 84 << 1;
    QTest::newRow("bitmap with a huge header")
        << u32s({0, 0, 9, 9, 0, 0, 0, 0, 4000000, 4000000, 80, 40, 120, 4, 0, 0, 9, 9,
                 40, 4000000, 4000000, 0x00180001, 0, 0, 0, 0, 0, 0, 0}) << 81 << 1;
    QTest::newRow("bitmap info beyond the record")
        << u32s({0, 0, 9, 9, 0, 0, 0, 0, 1, 1, 0xFFFFFF00, 0x200, 80, 4, 0, 0, 9, 9}) << 81 << 1;
    QTest::newRow("rectangle cut short") << u32s({1, 2}) << 43 << 1;
    QTest::newRow("font cut short") << u32s({1, 20, 0}) << 82 << 1;
    QTest::newRow("stock object that does not exist") << u32s({0x800000FF}) << 37 << 0;
    QTest::newRow("zero window extent") << u32s({0, 0}) << 9 << 0;
}

void TestEmfPlayer::survivesRecordsThatLie()
{
    QFETCH(QByteArray, parameters);
    QFETCH(int, type);
    QFETCH(int, malformed);
    EmfWriter emf;
    // The bad record comes first. The text after it proves that playing went on, and its unchanged
    // place (200, 300) shows the bad record left no state behind.
    emf.record(quint32(type), parameters);
    emf.setTextAlign(24);
    emf.textOutW({200, 300}, QStringLiteral("Still here"));
    QByteArray page = emf.finish();
    RecordingPaintDevice device(QSize(2100, 2970));
    const hobb::EmfPlayStats stats = playOnto(device, page);
    QCOMPARE(stats.malformed, malformed);
    QCOMPARE(device.textStrings(), QStringList{"Still here"});
    QCOMPARE(device.texts().at(0).baselineStart, QPointF(200, 300));

    // A record whose size runs past the page ends the playing there.
    qToLittleEndian<quint32>(0x7FFFFFF0, page.data() + qFromLittleEndian<quint32>(page.constData() + 4) + 4);
    RecordingPaintDevice cut(QSize(2100, 2970));
    QCOMPARE(playOnto(cut, page).malformed, 1);
    // Playing stops at that record, so even the text after it is never drawn.
    QVERIFY(cut.texts().isEmpty());
}

QTEST_MAIN(TestEmfPlayer)
#include "tst_emf_player.moc"
