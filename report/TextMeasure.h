#pragma once
// Measuring and breaking report texts in the fonts the pages are painted with.
//
// The layout decides where every line of a report breaks, rather than
// leaving it to each output, so that a row is always as tall as its text and
// the screen, the paper, the PDF, the web page and the rich text break alike.
// Widths are measured on a 600 dpi device with the installed stand-in fonts
// (ReportFonts.h), the same mapping the renderer uses.

#include "ReportModel.h"

#include <QStringList>

#include <optional>

namespace pell::report {

// Room left beside every text: the HTML and RTF outputs measure fonts their
// own way and must not break a line the layout kept whole.
inline constexpr double kTextRoomMm = 0.6;

// The width of one line of text, in millimetres.
double textWidthMm(const FontStyle& font, const QString& line);

// The distance from one line of text to the next, in millimetres.
double lineHeightMm(const FontStyle& font);

// True when every line of the text (split at "\n") is no wider than
// widthMm less kTextRoomMm.
bool linesFit(const FontStyle& font, const QString& text, double widthMm);

// The text's lines within widthMm (less kTextRoomMm): its own line breaks
// first (stored notes and addresses carry CR LF), then word by word; a word
// wider than the width is split where it reaches the edge. Blank lines at the
// end are dropped; an empty text has no lines.
QStringList wrapText(const FontStyle& font, const QString& text, double widthMm);

// A one-line text that must stay on one line (a caption in the page frame):
// the font made smaller, half a point at a time down to minPointSize, until
// the text fits widthMm. Returns the font unchanged when it already fits, and
// std::nullopt when even the smallest size does not.
std::optional<FontStyle> fontToFit(const FontStyle& font, const QString& text, double widthMm,
                                   double minPointSize = 7);

}  // namespace pell::report
