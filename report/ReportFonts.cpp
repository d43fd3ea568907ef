#include "ReportFonts.h"

namespace pell::report {

QString installedFamily(const QString& family)
{
    static const std::pair<QLatin1StringView, QLatin1StringView> kStandIns[] = {
        {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans")},
        {QLatin1StringView("Arial Narrow"), QLatin1StringView("Liberation Sans Narrow")},
        {QLatin1StringView("Times New Roman"), QLatin1StringView("Liberation Serif")},
        {QLatin1StringView("Courier New"), QLatin1StringView("Liberation Mono")},
    };
    for (const auto& [named, installed] : kStandIns) {
        if (family.compare(named, Qt::CaseInsensitive) == 0)
            return installed;
    }
    return family;
}

QFont paintFont(const FontStyle& fontStyle, double pxPerMm, double dpi)
{
    QFont font(installedFamily(fontStyle.family));
    // The point size the device needs for the text to be fontStyle.pointSize
    // points tall on the page at this scale.
    const double pagePixels = fontStyle.pointSize * kMmPerPoint * pxPerMm;
    font.setPointSizeF(std::max(0.1, pagePixels * 72.0 / dpi));
    font.setBold(fontStyle.bold);
    font.setItalic(fontStyle.italic);
    font.setUnderline(fontStyle.underline);
    // Hinting would widen text at some sizes and not others; the page must
    // look the same at every zoom and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

}  // namespace pell::report
