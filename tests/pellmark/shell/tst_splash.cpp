// The splash window's words, typeset on a worker thread.

#include "FontConfigLoader.h"
#include "SplashWindow.h"

#include <QApplication>
#include <QTest>

namespace {

const QSize kSplashSize(451, 327);

// Rows of the image that hold any painted pixel.
QList<int> paintedRows(const QImage& image)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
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
        const QImage thisYear = usrTypesetSplashText(kSplashSize, 1.0, 96, family, 2026);
        const QImage nextYear = usrTypesetSplashText(kSplashSize, 1.0, 96, family, 2027);
        QCOMPARE(thisYear.size(), kSplashSize);

        const QList<int> rows = paintedRows(thisYear);
        QVERIFY(!rows.isEmpty());
        // Title from 40, the notice ends 20 pixels above the bottom edge; the
        // border band of the artwork stays clear.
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

    void windowShowsTheWordsWhenTheWorkerHandsThemOver()
    {
        const FontConfigLoader fonts;
        // A window closed before its words arrive must drop the hand-over
        // (its destructor waits for the worker).
        delete new SplashWindow(&fonts);

        SplashWindow splash(&fonts);
        splash.show();
        QTRY_VERIFY(splash.hasText());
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
