/*
 * Measures report texts in millimetres using Qt font metrics built for a one-pixel image set to
 * 600 dpi, with one cached metrics object per distinct family, size, bold, italic and underline.
 * textWidthMm and lineHeightMm divide the pixel results by pixels per millimetre. linesFit and
 * wrapText first take kTextRoomMm off the width. wrapText splits the text at any line-break form
 * and then wraps each paragraph word by word, and fontToFit shrinks the point size through
 * repeated linesFit calls.
 */
#include "TextMeasure.h"

#include "ReportFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace pell::report {

namespace {

constexpr double kDpi = 600;
constexpr double kPxPerMm = kDpi / 25.4;
// 600 / 0.0254 is 23622.05, which rounds to 23622 dots per metre, so the image reports 600 dpi to
// the metrics.
constexpr int kDotsPerMetre = int(kDpi / 0.0254 + 0.5);

// The metrics of each font asked for, kept for the life of the program: a
// long report measures the same three or four fonts thousands of times.
const QFontMetricsF& metricsFor(const FontStyle& font)
{
    // The metrics are built against this image, so it is static and outlives every cached entry.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMetre);
        image.setDotsPerMeterY(kDotsPerMetre);
        return image;
    }();
    using Key = std::tuple<QString, double, bool, bool, bool>;
    // No entry is ever erased, so each reference handed out stays valid for the life of the
    // program.
    static std::map<Key, std::unique_ptr<QFontMetricsF>> cache;
    const Key key{font.family, font.pointSize, font.bold, font.italic, font.underline};
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.emplace(key, std::make_unique<QFontMetricsF>(paintFont(font, kPxPerMm, kDpi), &device)).first;
    return *found->second;
}

// Greedy wrap: a word joins the current line while the result fits, otherwise the line is flushed
// and the word starts a new one. A word still too wide is cut at the longest prefix that fits, but
// never below one character. A single character wider than widthPx therefore stays on a line of
// its own.
void wrapParagraph(const QFontMetricsF& metrics, const QString& paragraph, double widthPx, QStringList& out)
{
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= widthPx; };
    QString line;
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        line = word;
        while (line.size() > 1 && !fits(line)) {
            int cut = int(line.size()) - 1;
            while (cut > 1 && !fits(line.left(cut)))
                --cut;
            out << line.left(cut);
            line = line.mid(cut);
        }
    }
    // An empty paragraph still yields one empty line, which keeps blank lines between paragraphs.
    out << line;
}

}  // namespace

double textWidthMm(const FontStyle& font, const QString& line)
{
    return metricsFor(font).horizontalAdvance(line) / kPxPerMm;
}

double lineHeightMm(const FontStyle& font)
{
    return metricsFor(font).lineSpacing() / kPxPerMm;
}

bool linesFit(const FontStyle& font, const QString& text, double widthMm)
{
    // Only "\n" splits here, not CR, and nothing is wrapped: each existing line must fit whole.
    const double room = widthMm - kTextRoomMm;
    const QStringList lines = text.split(QLatin1Char('\n'));
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return textWidthMm(font, line) <= room; });
}

QStringList wrapText(const FontStyle& font, const QString& text, double widthMm)
{
    // The floor of 1 mm keeps the width positive. For example, a widthMm of 0.5 gives 1 mm, about
    // 23.6 px.
    const double widthPx = std::max(1.0, widthMm - kTextRoomMm) * kPxPerMm;
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    // Whitespace-only text gives no lines rather than one empty line.
    if (text.trimmed().isEmpty())
        return lines;
    for (const QString& paragraph : text.split(kBreak))
        wrapParagraph(metricsFor(font), paragraph.trimmed(), widthPx, lines);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<FontStyle> fontToFit(const FontStyle& font, const QString& text, double widthMm, double minPointSize)
{
    FontStyle fitted = font;
    while (!linesFit(fitted, text, widthMm)) {
        // Steps 10, 9.5, ... down to 7 with the default minimum. At 7 the next step, 6.5, would
        // fall below it, so nullopt is returned. The 1e-9 absorbs rounding error in the repeated
        // subtraction.
        if (fitted.pointSize - 0.5 < minPointSize - 1e-9)
            return std::nullopt;
        fitted.pointSize -= 0.5;
    }
    return fitted;
}

}  // namespace pell::report
