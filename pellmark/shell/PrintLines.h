#pragma once
// Plain-text printing: the lines of a text window (the date-format advice, a
// summary) sent to the printer one printed line each, in a fixed-pitch font
// so that columns laid out with tabs and blanks stay lined up.

#include <QStringList>

class QPrinter;

// Prints on the program printer (File > "Printer Setup"; the system's default
// printer until one is chosen), on its paper and in its orientation. A
// failure, including having no printer at all, shows the error "Error
// Printing text."
void usrPrintLines(const QStringList& lines);

// Prints on a printer the caller has set up (a chosen printer, or a PDF file).
// Returns false after showing the same error when the output fails.
bool usrPrintLines(const QStringList& lines, QPrinter& printer);
