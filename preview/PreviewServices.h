#pragma once
// What the preview asks of the desktop: file dialogs, the printer and its
// dialogs, the shell's open action and the error/action log. The programs use the
// real ones; tests put scripted ones in their place.

#include "PreviewProfile.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace pell::report {

// A file picked in a dialog, with the number of the type chosen in its list.
struct FileChoice {
    QString path;
    int type = 0;
};

using FileDialogFn = std::function<std::optional<FileChoice>(QWidget* parent, const QString& folder,
                                                             const QList<DialogFileType>& types, int preselected)>;

struct PreviewServices {
    FileDialogFn chooseSaveFile;  // nothing when cancelled
    FileDialogFn chooseOpenFile;
    // Hands a file to the program the desktop opens it with; false when none would.
    std::function<bool(const QString& path)> openWithShell;
    // The print dialog: printer, copies and pages. False when cancelled.
    std::function<bool(QPrinter& printer, QWidget* parent, int pageCount, int currentPage)> choosePrinter;
    // A printer for a new job, before the program printer's choice is put on it.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;
    // The printer set-up dialog. False when cancelled; on OK the choice is changed.
    std::function<bool(PrinterChoice& choice, QWidget* parent)> setUpPrinter;
    std::function<void(const QString& line)> writeLog;
};

// The services in use; they start as the real ones.
PreviewServices& previewServices();

// The real ones again.
void resetPreviewServices();

}  // namespace pell::report
