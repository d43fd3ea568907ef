// The splash window's picture, painted with its words on a worker thread.

#include "FontConfigLoader.h"
#include "SplashWindow.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

const QSize kSplashSize(451, 327);

QImage artworkOnly()
{
    QImage image(kSplashSize, QImage::Format_RGB32);
    QPainter painter(&image);
    usrPaintSplashArtwork(painter, QRect(QPoint(0, 0), kSplashSize));
    return image;
}

// Rows of the picture where the words change the artwork.
QList<int> rowsWithWords(const QImage& picture)
{
    const QImage artwork = artworkOnly();
    QList<int> rows;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != artwork.pixel(x, y)) {
                rows << y;
                break;
            }
    return rows;
}

bool rowsDiffer(const QImage& a, const QImage& b, int fromRow, int toRow)
{
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

}  // namespace

class TestSplash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wordsSitInTheirBandsAndTheNoticeCarriesTheYear()
    {
        const QString family = QApplication::font().family();
        const QImage thisYear = usrPaintSplash(kSplashSize, 1.0, 96, family, 2026);
        const QImage nextYear = usrPaintSplash(kSplashSize, 1.0, 96, family, 2027);
        QCOMPARE(thisYear.size(), kSplashSize);

        const QList<int> rows = rowsWithWords(thisYear);
        QVERIFY(!rows.isEmpty());
        // Title from 40, the notice ends 20 pixels above the bottom edge; the
        // frame's top and bottom edges are left alone.
        QVERIFY(rows.first() >= 40);
        QVERIFY(rows.last() < kSplashSize.height() - 20);
        // Something in the title band and in the version band.
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](int y) { return y >= 40 && y < 100; }));
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](int y) { return y >= 190 && y < 214; }));

        // Only the notice line changes with the year.
        const int noticeTop = kSplashSize.height() - 40;
        QVERIFY(!rowsDiffer(thisYear, nextYear, 0, noticeTop));
        QVERIFY(rowsDiffer(thisYear, nextYear, noticeTop, kSplashSize.height()));
    }

    void windowShowsThePictureWhenTheWorkerHandsItOver()
    {
        const FontConfigLoader fonts;
        // A window closed before its words arrive must drop the hand-over
        // (its destructor waits for the worker).
        delete new SplashWindow(&fonts);

        SplashWindow splash(&fonts);
        splash.show();
        QTRY_VERIFY(splash.hasPicture());
        const QImage shown = splash.grab().toImage();
        // The title is white on the dark artwork.
        bool whiteInTitle = false;
        for (int y = 40; y < 100 && !whiteInTitle; ++y)
            for (int x = 0; x < shown.width() && !whiteInTitle; ++x)
                whiteInTitle = qGray(shown.pixel(x, y)) > 240;
        QVERIFY(whiteInTitle);
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
