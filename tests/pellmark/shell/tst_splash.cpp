// The splash window's words, typeset on a worker thread, and the frame's
// style (drawn toolbar arrows, narrower text-only tool buttons).

#include "FontConfigLoader.h"
#include "ShellStyle.h"
#include "SplashWindow.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <memory>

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

    void styleDrawsTheToolbarArrows_data()
    {
        QTest::addColumn<int>("icon");
        QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton);
    }

    void styleDrawsTheToolbarArrows()
    {
        QFETCH(int, icon);
        ShellStyle style;
        const QIcon arrow = style.standardIcon(QStyle::StandardPixmap(icon));
        QVERIFY(!arrow.isNull());
        QCOMPARE(arrow.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        // Drawn, not blank.
        const QImage image = arrow.pixmap(16, 16).toImage();
        bool painted = false;
        for (int y = 0; y < 16 && !painted; ++y)
            for (int x = 0; x < 16 && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) != 0;
        QVERIFY(painted);
        // Other icons are still the desktop style's.
        QVERIFY(!style.standardIcon(QStyle::SP_DialogOkButton).isNull());
    }

    void textOnlyToolButtonsLoseASpaceOfPadding_data()
    {
        QTest::addColumn<int>("buttonStyle");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("narrower");
        QTest::newRow("text only") << int(Qt::ToolButtonTextOnly) << QStringLiteral("Members") << true;
        QTest::newRow("text only, empty") << int(Qt::ToolButtonTextOnly) << QString() << false;
        QTest::newRow("icon only") << int(Qt::ToolButtonIconOnly) << QStringLiteral("Members") << false;
    }

    void textOnlyToolButtonsLoseASpaceOfPadding()
    {
        QFETCH(int, buttonStyle);
        QFETCH(QString, text);
        QFETCH(bool, narrower);

        const std::unique_ptr<QStyle> desktop(QStyleFactory::create(QStringLiteral("Fusion")));
        const auto shell = std::make_unique<ShellStyle>();
        QToolButton plain;
        QToolButton shellButton;
        QPixmap picture(16, 16);
        picture.fill(Qt::darkBlue);
        for (QToolButton* button : {&plain, &shellButton}) {
            button->setToolButtonStyle(Qt::ToolButtonStyle(buttonStyle));
            button->setText(text);
            // (A button without an icon shows its text whatever its style.)
            button->setIcon(QIcon(picture));
        }
        plain.setStyle(desktop.get());
        shellButton.setStyle(shell.get());

        const int space = shellButton.fontMetrics().horizontalAdvance(QLatin1Char(' '));
        const int expected = plain.sizeHint().width() - (narrower ? space : 0);
        QCOMPARE(shellButton.sizeHint().width(), expected);
        QCOMPARE(shellButton.sizeHint().height(), plain.sizeHint().height());
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
