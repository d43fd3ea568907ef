/*
 * Answers the separator and day-order questions from the system locale's short formats, except
 * where a setter has stored a non-null override in these file-level globals, which then win.
 */
#include "LocaleFormats.h"

#include <QLocale>

namespace pell {
namespace {

// A null QChar means no override is set.
QChar g_dateSeparatorOverride;
QChar g_timeSeparatorOverride;

// The first character of a format that is not a letter, a quote or a space:
// the separator between its fields.
QChar firstSeparator(const QString& format, QChar fallback)
{
    for (QChar c : format) {
        // Under "d MMM yyyy" every character is a letter or space, so the fallback is returned.
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return fallback;
}

}  // namespace

QChar dateSeparator()
{
    if (!g_dateSeparatorOverride.isNull())
        return g_dateSeparatorOverride;
    return firstSeparator(QLocale::system().dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QChar timeSeparator()
{
    if (!g_timeSeparatorOverride.isNull())
        return g_timeSeparatorOverride;
    return firstSeparator(QLocale::system().timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
}

bool systemShortDateIsDayFirst()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // The first of 'd', 'M' or 'y' decides: "dd/MM/yyyy" gives true, "M/d/yy" false, and a format
    // with none of them gives false.
    for (QChar c : format) {
        if (c == QLatin1Char('d'))
            return true;
        if (c == QLatin1Char('M') || c == QLatin1Char('y'))
            return false;
    }
    return false;
}

void setDateSeparatorOverride(QChar separator)
{
    g_dateSeparatorOverride = separator;
}

void setTimeSeparatorOverride(QChar separator)
{
    g_timeSeparatorOverride = separator;
}

}  // namespace pell
