// The frame's style: toolbar arrows drawn in code, the speed bar's
// background in filled bands, narrower text-only tool buttons.

#include "ShellStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionToolBar>
#include <QTest>
#include <QToolButton>

#include <memory>

// Each test builds its own ShellStyle, so nothing is carried from one test to the next.
class TestShellStyle : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        // The test expects exactly two drawn sizes, 16 and 32 pixels, in that order.
        QCOMPARE(arrow.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        // Drawn, not blank.
        const QImage image = arrow.pixmap(16, 16).toImage();
        // The scan stops at the first pixel with any alpha, so one drawn pixel anywhere in the 16
        // by 16 image is enough to pass.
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
        // An empty text with the text-only style must keep Fusion's width, as must an icon-only
        // button with text.
        QTest::newRow("text only, empty") << int(Qt::ToolButtonTextOnly) << QString() << false;
        QTest::newRow("icon only") << int(Qt::ToolButtonIconOnly) << QStringLiteral("Members") << false;
    }

    void textOnlyToolButtonsLoseASpaceOfPadding()
    {
        QFETCH(int, buttonStyle);
        QFETCH(QString, text);
        QFETCH(bool, narrower);

        // Fusion is the baseline the shell style is measured against. Both styles are declared
        // before the buttons, so they are destroyed after them and no button is left holding a
        // deleted style.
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

        // The space is measured with the shell button's own font, which is the amount the style
        // takes off.
        const int space = shellButton.fontMetrics().horizontalAdvance(QLatin1Char(' '));
        // For example, if Fusion gives 70 pixels and a space is 4, a narrower row expects 66 and
        // the other rows expect 70.
        const int expected = plain.sizeHint().width() - (narrower ? space : 0);
        QCOMPARE(shellButton.sizeHint().width(), expected);
        QCOMPARE(shellButton.sizeHint().height(), plain.sizeHint().height());
    }
    void toolBarBackgroundHasLightTopAndShadowedBottom()
    {
        ShellStyle style;
        QStyleOptionToolBar option;
        option.rect = QRect(0, 0, 200, 28);
        option.state = QStyle::State_Horizontal;
        option.palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
        QImage image(option.rect.size(), QImage::Format_RGB32);
        // The image starts black, so a row the style leaves unpainted stays at grey 0 and fails
        // the check below.
        image.fill(Qt::black);
        {
            // The painter is scoped so it has finished before the pixels are read.
            QPainter painter(&image);
            style.drawControl(QStyle::CE_ToolBar, &option, &painter);
        }
        // Samples the middle column, x = 100, of the 200-pixel-wide bar.
        const auto grey = [&](int y) { return qGray(image.pixel(100, y)); };
        // Every row painted; the top edge lighter than the body, the line
        // above the bottom edge darker than the body and the edge itself.
        for (int y = 0; y < 28; ++y)
            QVERIFY2(grey(y) > 150, qPrintable(QString::number(y)));
        // Row 14 stands for the body. Row 26 is the dark line just above the bottom edge, and row
        // 27 is that edge.
        QVERIFY(grey(0) > grey(14));
        QVERIFY(grey(26) < grey(14));
        QVERIFY(grey(27) > grey(26));
    }
};

QTEST_MAIN(TestShellStyle)
#include "tst_shellstyle.moc"
