#pragma once
// Paints report pages with QPainter: the one drawing routine behind the
// preview on screen, the printer and PDF files, so that all three show the
// same page.

#include "ReportModel.h"

#include <QRectF>

class QPainter;

namespace pell::report {

// Paints the page so that its full size fills target, given in the painter's
// device pixels. Nothing is drawn outside target.
void paintPage(QPainter& painter, const ReportPage& page, const QRectF& target);

}  // namespace pell::report
