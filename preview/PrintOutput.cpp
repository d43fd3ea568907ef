#include "PrintOutput.h"

#include "PageRenderer.h"
#include "PellError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace pell::report {

namespace {

const QString kPrintFailed = QStringLiteral("The printer did not accept the whole job");

}  // namespace

std::vector<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage)
{
    int first = 1;
    int last = pageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(pageCount, printer.toPage() > 0 ? printer.toPage() : pageCount);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = std::clamp(currentPage + 1, 1, std::max(pageCount, 1));
    }
    std::vector<int> pages;
    for (int page = first; page <= last && page <= pageCount; ++page)
        pages.push_back(page - 1);
    return pages;
}

bool printReport(const ReportDocument& document, QPrinter& printer, int currentPage, const ReportProgress& progress)
{
    const std::vector<int> pages = pagesToPrint(printer, document.pageCount(), currentPage);
    if (pages.empty())
        return true;

    // The printer sees the whole sheet; the report's own margins place the print.
    printer.setFullPage(true);
    printer.setDocName(document.title);
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> sequence;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sequence.insert(sequence.end(), pages.begin(), pages.end());
    } else {
        for (int page : pages)
            sequence.insert(sequence.end(), size_t(copies), page);
    }

    printer.setPageLayout(pageLayoutOf(document.pages[size_t(sequence.front())]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw PellError(QStringLiteral("Cannot start printing"));
    const int total = int(sequence.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total)) {
            printer.abort();
            painter.end();
            return false;
        }
        const ReportPage& page = document.pages[size_t(sequence[size_t(i)])];
        if (i > 0) {
            if (!sameSheet(page, document.pages[size_t(sequence[size_t(i) - 1])]))
                printer.setPageLayout(pageLayoutOf(page));
            if (!printer.newPage() || printer.printerState() == QPrinter::Error) {
                // Nothing more can reach the printer: end the job rather than
                // paint the remaining pages into it.
                printer.abort();
                painter.end();
                throw PellError(kPrintFailed);
            }
        }
        const QRectF sheet = printer.paperRect(QPrinter::DevicePixel);
        paintPage(painter, page, QRectF(QPointF(0, 0), sheet.size()));
    }
    // The job is only done once the painter has handed the last page over
    // and the printer has taken it without an error.
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw PellError(kPrintFailed);
    return true;
}

}  // namespace pell::report
