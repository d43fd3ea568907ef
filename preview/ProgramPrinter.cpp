/*
 * Applies a remembered PrinterChoice to a QPrinter and lists the paper sizes a printer offers.
 * Papers are held as QPageSize key strings, so applyPrinterChoice turns a key back into a
 * QPageSize by searching the standard sizes. paperSizesOf produces the same keys for the set-up
 * dialog's list.
 */
#include "ProgramPrinter.h"

#include "PreviewServices.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>

namespace pell::report {

namespace {

std::optional<QPageSize> pageSizeOfKey(const QString& key)
{
    // Linear search over every standard page-size id. A key that matches none, such as an empty
    // one, gives nullopt, and the printer's paper is then left as it was.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        if (QPageSize::key(QPageSize::PageSizeId(id)) == key)
            return QPageSize(QPageSize::PageSizeId(id));
    }
    return std::nullopt;
}

}  // namespace

void applyPrinterChoice(QPrinter& printer, const PrinterChoice& choice)
{
    // A job already sent into a file (print to file) stays there.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // A name that is empty or no longer installed is skipped, so the printer object keeps whatever
    // printer it already had.
    if (!toFile && !choice.printerName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(choice.printerName))
        printer.setPrinterName(choice.printerName);
    if (const std::optional<QPageSize> size = pageSizeOfKey(choice.paper))
        printer.setPageSize(*size);
    printer.setPageOrientation(choice.orientation == PrinterChoice::kLandscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait);
}

std::unique_ptr<QPrinter> makeChosenPrinter(const PrinterChoice& choice)
{
    const PreviewServices& services = previewServices();
    std::unique_ptr<QPrinter> printer =
        services.makePrinter ? services.makePrinter() : std::make_unique<QPrinter>(QPrinter::HighResolution);
    applyPrinterChoice(*printer, choice);
    return printer;
}

QList<std::pair<QString, QString>> paperSizesOf(const QString& printerName)
{
    QList<QPageSize> sizes;
    if (!printerName.isEmpty())
        sizes = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
    // No printer named, or one that reports no sizes, gets this fixed list of five common sizes.
    if (sizes.isEmpty()) {
        for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::Letter, QPageSize::Legal})
            sizes << QPageSize(id);
    }
    QList<std::pair<QString, QString>> papers;
    for (const QPageSize& size : sizes)
        papers.append({size.key(), size.name()});
    return papers;
}

}  // namespace pell::report
