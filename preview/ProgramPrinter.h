#pragma once
// The program printer on a real printer object: every print job of a program
// starts from the printer, paper and orientation chosen in its printer set-up
// (see PrinterChoice and PrinterSetupDialog).

#include "ProgramSettings.h"

#include <QList>

#include <memory>
#include <utility>

class QPrinter;

namespace pell::report {

// Puts the choice on the printer. A printer that is no longer installed is
// left to the system's default, and a paper the printer does not know to
// its own default, rather than refusing to print at all. A printer already
// set to print into a file keeps its file.
void applyPrinterChoice(QPrinter& printer, const PrinterChoice& choice);

// A printer for a new job (made by the preview services, so that tests can
// print to a file or to a printer that fails), with the choice applied.
std::unique_ptr<QPrinter> makeChosenPrinter(const PrinterChoice& choice);

// The paper sizes a printer offers: its own list, or for no printer the
// usual office sizes. Each as (key, name shown).
QList<std::pair<QString, QString>> paperSizesOf(const QString& printerName);

}  // namespace pell::report
