/*
 * Parses typed text into a whole number, a floating number or a day-month-year date. Each function
 * trims the blanks first and returns an empty optional unless the whole text parses.
 */
#include "TextConvert.h"

#include "LocaleFormats.h"

#include <QList>
#include <charconv>
#include <cmath>

std::optional<qint64> usrTextToInteger(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 value = 0;
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive)) {
        // The sign is cut off before the base-16 parse and put back after it, so "-0x1F" reads
        // "1F" as 31 and returns -31.
        const bool negative = trimmed.startsWith(QLatin1Char('-'));
        value = trimmed.mid(negative ? 3 : 2).toLongLong(&ok, 16);
        if (negative)
            value = -value;
    } else {
        value = trimmed.toLongLong(&ok, 10);
    }
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> usrTextToFloat(QStringView text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return std::nullopt;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // A leading '+' has already been skipped, since from_chars refuses it. Anything left after the
    // number (as in "12.5x") is refused here, and so are the infinities and NaN that from_chars
    // would accept.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDate> usrTextToDate(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QChar system = pell::dateSeparator();
    QChar separator;
    // The first non-digit character is taken as the separator: "12/03/24" gives '/'. An all-digit
    // text leaves a null separator, which the check below refuses.
    for (QChar c : trimmed) {
        if (!c.isDigit()) {
            separator = c;
            break;
        }
    }
    if (separator != system && separator != QLatin1Char('/') && separator != QLatin1Char('.')
        && separator != QLatin1Char('-'))
        return std::nullopt;
    const QStringList parts = trimmed.split(separator);
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 4)
            return std::nullopt;
        for (QChar c : part)
            if (!c.isDigit())
                return std::nullopt;
        numbers[i] = part.toInt();
    }
    int year = numbers[2];
    // "5/4/49" gives 2049 and "5/4/50" gives 1950; a year typed with three or four digits is taken
    // as it stands.
    if (parts[2].size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, numbers[1], numbers[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
