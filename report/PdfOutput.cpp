/*
 * Drives a QPdfWriter over the document's pages in order, painting each with paintPage over the
 * writer's whole page area. The device overload does the work. The path overload wraps it in
 * QSaveFile, so the file of that name is replaced only after commit.
 */
#include "PdfOutput.h"

#include "PageRenderer.h"
#include "PellError.h"
#include "WholeFile.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace pell::report {

namespace {

const QString kPdfFailed = QStringLiteral("The PDF file could not be completed");

}  // namespace

bool writeReportPdf(const ReportDocument& document, QIODevice& device, const ReportProgress& progress)
{
    QPdfWriter writer(&device);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Pellmark"));
    // The first page's layout has to be set before painter.begin, which starts that page; later
    // pages change the layout before newPage.
    if (!document.pages.empty())
        writer.setPageLayout(pageLayoutOf(document.pages.front()));

    QPainter painter;
    if (!painter.begin(&writer))
        throw PellError(QStringLiteral("Cannot start the PDF file"));
    const int total = document.pageCount();
    for (int i = 0; i < total; ++i) {
        // progress is asked before each page with the page index and the total; false ends the
        // painter and stops.
        if (progress && !progress(i, total)) {
            painter.end();
            return false;
        }
        const ReportPage& page = document.pages[size_t(i)];
        if (i > 0) {
            // The layout is changed only when the sheet differs from the page before.
            if (!sameSheet(page, document.pages[size_t(i) - 1]))
                writer.setPageLayout(pageLayoutOf(page));
            if (!writer.newPage()) {
                painter.end();
                throw PellError(kPdfFailed);
            }
        }
        // width and height are in the writer's device units for the current layout, so the page
        // fills its sheet.
        paintPage(painter, page, QRectF(0, 0, writer.width(), writer.height()));
    }
    if (!painter.end())
        throw PellError(kPdfFailed);
    return true;
}

bool writeReportPdf(const ReportDocument& document, const QString& path, const ReportProgress& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PellError(file.errorString());
    if (!writeReportPdf(document, file, progress))
        return false;  // QSaveFile drops what was written
    // Committed only once every page is painted.
    commitWholeFile(file);
    return true;
}

}  // namespace pell::report
