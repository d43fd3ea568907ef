/*
 * Prints every page of a report, each on paper of the size and orientation its own header gives.
 * The first page's layout is set before the painter begins. Each later page's layout is set before
 * newPage, so that the new sheet takes it. Each page is then played over the sheet's full
 * rectangle in device pixels.
 */
#include "QrpPrinting.h"

#include "EmfHeader.h"
#include "EmfPlayer.h"
#include "PellError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace hobb {

namespace {

// The paper of one page: the page's frame, portrait or landscape as it is drawn.
QPageLayout pageLayoutFor(const EmfHeader& header)
{
    const double width = header.widthMm();
    const double height = header.heightMm();
    // A page wider than it is tall becomes portrait paper turned landscape: 297 × 210 mm becomes
    // 210 × 297 mm paper in Landscape, whose full rectangle is again 297 wide.
    const bool landscape = width > height;
    const QPageSize paper(landscape ? QSizeF(height, width) : QSizeF(width, height), QPageSize::Millimeter);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

}  // namespace

void printQrp(const QrpDocument& document, QPrinter& printer, int copies)
{
    // An empty report prints nothing and raises no error.
    if (document.pages.empty())
        return;
    printer.setCopyCount(copies);
    printer.setFullPage(true);  // the pages are drawn from the paper's corner
    printer.setPageLayout(pageLayoutFor(readEmfHeader(document.pages.front())));
    QPainter painter;
    if (!painter.begin(&printer))
        throw PellError(QStringLiteral("[printQrp] The printer \"%1\" cannot be started").arg(printer.printerName()));
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        const EmfHeader header = readEmfHeader(document.pages[i]);
        if (i > 0) {
            printer.setPageLayout(pageLayoutFor(header));
            printer.newPage();
        }
        const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
        const EmfPlayStats stats = playEmf(document.pages[i], painter, QRectF(QPointF(0, 0), paper.size()));
        const QString line = skippedRecordsLogLine(int(i) + 1, stats);
        if (!line.isEmpty())
            qCInfo(lcHobbEmf).noquote() << line;
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw PellError(QStringLiteral("[printQrp] The printer \"%1\" reported an error").arg(printer.printerName()));
}

}  // namespace hobb
