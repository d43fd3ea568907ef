#pragma once
// Paints report pages with QPainter: the one drawing routine behind the
// preview on screen, the printer and PDF files, so that all three show the
// same page.

#include "ReportModel.h"

#include <QPageLayout>
#include <QRectF>

class QPainter;

namespace pell::report {

// Paints the page so that its full size fills target, given in the painter's
// device pixels. Nothing is drawn outside target.
void paintPage(QPainter& painter, const ReportPage& page, const QRectF& target);

// The sheet of a page for a PDF writer or printer: its paper, turned when
// landscape, with no margins (the report's own margins place the print).
QPageLayout pageLayoutOf(const ReportPage& page);

// True when two pages come out on the same sheet (paper and orientation).
bool sameSheet(const ReportPage& a, const ReportPage& b);

}  // namespace pell::report
