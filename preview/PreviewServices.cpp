#include "PreviewServices.h"

#include "ErrorLog.h"
#include "FileDialogFilters.h"
#include "PrinterSetupDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace pell::report {

namespace {

std::optional<FileChoice> runFileDialog(QWidget* parent, const QString& folder, const QList<DialogFileType>& types,
                                        int preselected, bool saving)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The preview asks its own overwrite question, about the name it really writes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Each filter shows the type's own text but lists by its pattern: "Web
    // Format (*.html)" lists "*.htm" files. Hiding the trailing pattern part
    // leaves the text as written.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDirectory(folder);
    QStringList filters;
    QString selected;
    for (const DialogFileType& type : types) {
        filters << dialogNameFilter(type);
        if (type.type == preselected)
            selected = filters.back();
    }
    dialog.setNameFilters(filters);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().constFirst();
    return FileChoice{file, chosenDialogType(dialog.selectedNameFilter(), file, types)};
}

PreviewServices realServices()
{
    PreviewServices s;
    s.chooseSaveFile = [](QWidget* parent, const QString& folder, const QList<DialogFileType>& types, int pre) {
        return runFileDialog(parent, folder, types, pre, true);
    };
    s.chooseOpenFile = [](QWidget* parent, const QString& folder, const QList<DialogFileType>& types, int pre) {
        return runFileDialog(parent, folder, types, pre, false);
    };
    s.openWithShell = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    s.choosePrinter = [](QPrinter& printer, QWidget* parent, int pageCount, int currentPage) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, std::max(pageCount, 1));
        dialog.setFromTo(1, std::max(pageCount, 1));
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                          QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
        (void)currentPage;
        return dialog.exec() == QDialog::Accepted;
    };
    s.makePrinter = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    s.setUpPrinter = [](PrinterChoice& choice, QWidget* parent) {
        PrinterSetupDialog dialog(choice, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice = dialog.choice();
        return true;
    };
    s.writeLog = [](const QString& line) { usrWriteToLog(line); };
    return s;
}

}  // namespace

PreviewServices& previewServices()
{
    static PreviewServices services = realServices();
    return services;
}

void resetPreviewServices()
{
    previewServices() = realServices();
}

}  // namespace pell::report
