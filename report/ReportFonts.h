#pragma once
// The fonts the club's reports name, and the fonts that stand in for them.
//
// The reports were designed in Arial, Arial Narrow, Times New Roman and
// Courier New. The Liberation fonts have the same widths letter for letter,
// so a column laid out for Arial still fits when printed in Liberation Sans.

#include "ReportModel.h"

#include <QFont>

class QPaintDevice;

namespace pell::report {

// The installed family for a family a report names ("Arial" -> "Liberation
// Sans"); other families are returned as they are.
QString installedFamily(const QString& family);

// The font to paint a FontStyle with on a device whose logical resolution is
// dpi, when one millimetre of the page is pxPerMm device pixels.
QFont paintFont(const FontStyle& fontStyle, double pxPerMm, double dpi);

}  // namespace pell::report
