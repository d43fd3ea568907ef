/*
 * Builds a report page that looks real, through EmfWriter. It creates fonts, a pen and a brush as
 * handles 1 to 5 first, then selects them by handle as it draws. sampleReport wraps pages 1 to
 * pageCount into a saved report with writeQrp.
 */
#include "SampleReport.h"

#include "EmfWriter.h"
#include "QrpWriter.h"

#include <QImage>

namespace hobbtest {

QByteArray sampleReportPage(int pageNumber, int pageCount)
{
    EmfWriter emf;
    emf.createFont(1, -70, QStringLiteral("Times New Roman"), 700);
    emf.createFont(2, -38, QStringLiteral("Arial"));
    emf.createFont(3, -38, QStringLiteral("Arial"), 700);
    emf.createPen(4, 0, 4, colorRef(0, 0, 0));
    emf.createBrush(5, 0, colorRef(230, 230, 230));
    emf.setBkMode(1);
    emf.setTextAlign(24);

    QImage logo(16, 16, QImage::Format_RGB32);
    // The logo is a 16 by 16 checker of 4-pixel squares, stretched onto 160 device units, so 16 mm
    // square.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            logo.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(0, 70, 140) : qRgb(250, 200, 40));
    emf.stretchDIBits(QRect(150, 120, 160, 160), logo);

    emf.selectObject(1);
    emf.textOutW({350, 230}, QStringLiteral("Unit Valuation Report"));
    emf.selectObject(2);
    emf.textOutW({350, 290}, QStringLiteral("Valuation at 31/03/2003"));
    emf.selectObject(4);
    emf.moveTo({150, 330});
    emf.lineTo({1950, 330});

    emf.selectObject(5);
    // The filled heading band is drawn before its bold headings, so they stay on top of it.
    emf.rectangle(QRect(QPoint(150, 380), QPoint(1950, 450)));
    emf.selectObject(3);
    emf.textOutW({180, 430}, QStringLiteral("Member"));
    emf.setTextAlign(24 | 2);
    emf.textOutW({1300, 430}, QStringLiteral("Units"));
    emf.textOutW({1920, 430}, QStringLiteral("Value £"));
    emf.selectObject(2);
    const char* names[] = {"Ashworth, Jane", "Brierley, Tom", "Catterall, Ruth", "Dewhurst, Ian", "Entwistle, Mo"};
    for (int row = 0; row < 5; ++row) {
        const int y = 520 + row * 70;
        emf.setTextAlign(24);
        emf.textOutW({180, y}, QString::fromLatin1(names[row]));
        emf.setTextAlign(24 | 2);
        // The units depend on the page number, which makes pages differ: row 0 reads 100.00 on
        // page 1 and 200.00 on page 2.
        emf.textOutW({1300, y}, QStringLiteral("%1.00").arg(100 * (row + pageNumber)));
        emf.textOutW({1920, y}, QStringLiteral("%1.50").arg(1234 * (row + 1)));
    }
    // With the null brush, the box from 380 to 880 outlines the band and the five rows (baselines
    // 520 to 800) without painting over them.
    emf.selectObject(kStockNullBrush);
    emf.rectangle(QRect(QPoint(150, 380), QPoint(1950, 880)));
    emf.polyline16({{150, 2800}, {1950, 2800}});
    emf.setTextAlign(24 | 6);
    // The footer is centred on 1050, half the 2100-unit width, and written as single-byte Latin-1
    // text.
    emf.textOutA({1050, 2860}, QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount).toLatin1());
    return emf.finish();
}

// A pageCount below 1 gives a report with no pages.
QByteArray sampleReport(int pageCount, int headerBytes, bool compressed)
{
    QVector<QByteArray> pages;
    for (int p = 1; p <= pageCount; ++p)
        pages << sampleReportPage(p, pageCount);
    return writeQrp(pages, headerBytes, compressed);
}

}  // namespace hobbtest
