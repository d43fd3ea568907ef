// The splash window shows each of its lines in full, inside the window and
// clear of one another. The window's picture is printed to a PDF file and
// read back with pdftotext, which gives each line of text with its box.

#include "PdfText.h"
#include "SplashWindow.h"

#include <QDate>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct ShownLine {
    QString text;
    QRectF box;  // in the window's pixels
};

// The splash's picture as the lines of text pdftotext finds on it.
QList<ShownLine> linesOnSplash(SplashWindow& splash, const QString& pdfPath)
{
    {
        QPdfWriter pdf(pdfPath);
        // One page the window's size, at the screen's 96 dots per inch so that
        // the type comes out the size it has on screen.
        pdf.setResolution(96);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(splash.size()) * 72.0 / 96, QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&pdf);
        splash.render(&painter);
    }
    // Boxes come in points; the page is the window at 96 dots per inch.
    const qreal pixelsPerPoint = 96.0 / 72;
    QList<ShownLine> lines;
    for (const PdfBoxPage& page : pdfTextBoxes(pdfPath, {.mode = PdfTextMode::LineBoxes}))
        for (const PdfTextBox& line : page.lines)
            lines << ShownLine{line.text, QRectF(line.box.topLeft() * pixelsPerPoint, line.box.size() * pixelsPerPoint)};
    return lines;
}

}  // namespace

class TestSplash : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsEachLineInsideTheWindowClearOfTheOthers()
    {
        SplashWindow splash;
        QCOMPARE(splash.size(), QSize(451, 327));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);

        const QTemporaryDir folder;
        const QList<ShownLine> lines = linesOnSplash(splash, folder.filePath(QStringLiteral("splash.pdf")));
        QStringList texts;
        for (const ShownLine& line : lines)
            texts << line.text;
        QCOMPARE(texts.size(), 5);
        QCOMPARE(texts.mid(0, 4), QStringList({"Pellmark", "Investment Club Accounts Manager", "for Microsoft Windows",
                                               "Version 2.7 (21A4)"}));
        QVERIFY2(texts[4].endsWith(QString::number(QDate::currentDate().year())), qPrintable(texts[4]));

        const QRectF window(QPointF(0, 0), QSizeF(splash.size()));
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY2(window.contains(lines[i].box), qPrintable(texts[i]));
            for (int j = i + 1; j < lines.size(); ++j)
                QVERIFY2(!lines[i].box.intersects(lines[j].box), qPrintable(texts[i] + " / " + texts[j]));
        }
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
