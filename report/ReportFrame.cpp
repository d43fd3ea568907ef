/*
 * Sets up the header and footer every report page repeats. Each text is fitted to its place at
 * setup: the title is set smaller until it fits or raises PellError, while the subtitle and the
 * foot captions go smaller and then wrap. The notes wrap across the page. The two lambdas stored
 * on the report then draw bands from these fitted values, growing each band to fit.
 */
#include "ReportFrame.h"

#include "PellError.h"
#include "TextMeasure.h"

#include <algorithm>

namespace pell::report {

namespace {

// The title gets the page's width less both sides; with a printable width of 190 mm that leaves 90
// mm.
constexpr double kSideWidthMm = 50;  // date and page count, each side of the title

// A caption of the foot in half the page's width, or the subtitle in the
// title's: smaller if need be, and wrapped when even the smallest size is
// too wide.
struct FittedCaption {
    FontStyle font;
    QString text;  // lines joined by "\n"
    double heightMm = 0;
};

// Tries a smaller size of the font first. When no size fits, it drops to 7 points and wraps, so
// the caption's height is its line count times the line height at 7 points.
FittedCaption fitCaption(const QString& text, const FontStyle& font, double widthMm)
{
    if (const std::optional<FontStyle> smaller = fontToFit(font, text, widthMm))
        return {*smaller, text, lineHeightMm(*smaller)};
    FontStyle smallest = font;
    smallest.pointSize = 7;
    const QStringList lines = wrapText(smallest, text, widthMm);
    return {smallest, lines.join(QLatin1Char('\n')), double(lines.size()) * lineHeightMm(smallest)};
}

}  // namespace

void applyPageFrame(BandReport& report, const FrameTexts& texts, const FrameStyle& style)
{
    // Without a subtitle the header holds no line under the title.
    applyPageFrame(report, texts, QString(), style);
}

void applyPageFrame(BandReport& report, const FrameTexts& texts, const QString& subtitle, const FrameStyle& style)
{
    report.title = texts.title;
    const double width = report.page.printableWidth();
    const double titleWidth = width - 2 * kSideWidthMm;
    const std::optional<FontStyle> titleFont = fontToFit(style.title, texts.title, titleWidth);
    if (!titleFont)
        throw PellError(QStringLiteral("[applyPageFrame] The title \"%1\" does not fit the page").arg(texts.title));

    std::optional<FittedCaption> underTitle;
    if (!subtitle.isEmpty())
        underTitle = fitCaption(subtitle, style.subtitle, titleWidth);

    QStringList noteLines;
    for (const QString& line : texts.note) {
        const QStringList wrapped = wrapText(style.note, line, width);
        // A note line that wraps to nothing still keeps one blank line, so empty lines space the
        // note as written.
        noteLines += wrapped.isEmpty() ? QStringList{QString()} : wrapped;
    }
    const double noteLine = std::max(style.noteLineMm, lineHeightMm(style.note));
    // The strip grows when the fitted title or the margin font is taller than topLineMm, rather
    // than clipping them.
    const double topLine = std::max({style.topLineMm, lineHeightMm(*titleFont), lineHeightMm(style.margin)});

    // [=] copies the fitted fonts, texts and widths into the lambda, which runs long after this
    // call returns.
    report.pageHeader = [=](const PageInfo&) {
        Band band(topLine);
        const Qt::Alignment v = style.vertical;
        band.text({0, 0, kSideWidthMm, topLine}, texts.printed, style.margin, Qt::AlignLeft | v);
        band.text({kSideWidthMm, 0, titleWidth, topLine}, texts.title, *titleFont, Qt::AlignHCenter | v);
        band.pageCounter({width - kSideWidthMm, 0, kSideWidthMm, topLine}, QStringLiteral("Page %d of %d"),
                         style.margin, Qt::AlignRight | v);
        if (underTitle) {
            // The subtitle's strip is never shorter than a note line.
            const double height = std::max(style.noteLineMm, underTitle->heightMm);
            band.text({kSideWidthMm, band.height, titleWidth, height}, underTitle->text, underTitle->font,
                      Qt::AlignHCenter | Qt::AlignVCenter);
            band.height += height;
        }
        for (const QString& line : noteLines) {
            band.text({0, band.height, width, noteLine}, line, style.note, Qt::AlignLeft | Qt::AlignVCenter);
            band.height += noteLine;
        }
        band.height += style.gapBelowHeaderMm;
        return band;
    };

    const FittedCaption club = fitCaption(texts.clubName, style.margin, width / 2);
    const FittedCaption signature = fitCaption(texts.signature, style.margin, width / 2);
    // With the default style the texts start 2.5 mm down in a 5 mm strip, 7.5 mm in all, so the 8
    // mm footer only grows when a wrapped caption is taller than 5.5 mm.
    const double textHeight = std::max({style.footerTextMm, club.heightMm, signature.heightMm});
    const double footerHeight = std::max(style.footerMm, style.footerTextTopMm + textHeight);
    report.pageFooter = [=](const PageInfo&) {
        Band band(footerHeight);
        band.line(0, style.footerRuleMm, width, style.footerRuleMm, style.footerRuleWidthMm);
        band.text({0, style.footerTextTopMm, width / 2, textHeight}, club.text, club.font,
                  Qt::AlignLeft | Qt::AlignVCenter);
        band.text({width / 2, style.footerTextTopMm, width / 2, textHeight}, signature.text, signature.font,
                  Qt::AlignRight | Qt::AlignVCenter);
        return band;
    };
}

}  // namespace pell::report
