#include "WriteUpFigures.h"

#include "Dates.h"
#include "Format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kMostDecimals = 6;
constexpr std::uint64_t kScale[kMostDecimals + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000};
// Below this a figure's whole units (up to a millionth) and its text fit a
// 64-bit number with room to spare; larger figures go the general way.
constexpr double kLargestFast = 1e12;

// |value| in units of 10^-decimals, rounded from its exact binary value with
// halves away from zero. A finite double is m * 2^e with m a whole number of
// 53 bits, so |value| * scale is m * scale / 2^-e exactly: the quotient is
// the whole units and the remainder says whether at least half a unit is
// left over.
std::uint64_t roundedUnits(double magnitude, int decimals)
{
    if (magnitude == 0)
        return 0;
    int exponent = 0;
    const double mantissa = std::frexp(magnitude, &exponent);  // magnitude = mantissa * 2^exponent
    const auto m = std::uint64_t(std::ldexp(mantissa, 53));   // exact: 53 bits
    const int shift = 53 - exponent;                          // magnitude = m / 2^shift
    const unsigned __int128 product = (unsigned __int128)m * kScale[decimals];
    if (shift <= 0)
        return std::uint64_t(product << -shift);
    if (shift >= 127)
        return 0;  // below 2^-74: far less than half a unit
    const unsigned __int128 one = 1;
    const unsigned __int128 whole = product >> shift;
    const unsigned __int128 leftOver = product - (whole << shift);
    return std::uint64_t(whole) + (leftOver >= (one << (shift - 1)) ? 1 : 0);
}

void appendJustified(QString& line, const char* text, std::size_t size, int width)
{
    for (int pad = width - int(size); pad > 0; --pad)
        line += u' ';
    line += QLatin1StringView(text, qsizetype(size));
}

}  // namespace

void usrAppendFixed(QString& line, double value, int decimals, int width)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < kLargestFast) || decimals < 0 || decimals > kMostDecimals) {
        const QString picture = u'%' + QString::number(width) + u'.' + QString::number(decimals) + u'f';
        line += pell::usrFormat(picture, {value});
        return;
    }
    const std::uint64_t units = roundedUnits(magnitude, decimals);
    const std::uint64_t scale = kScale[decimals];
    // A figure that rounds to zero never shows a minus sign.
    char text[48];
    char* at = text;
    if (value < 0 && units != 0)
        *at++ = '-';
    at = std::to_chars(at, text + sizeof text, units / scale).ptr;
    if (decimals > 0) {
        // The fraction with its leading zeros: scale + fraction is written
        // where the point goes, its leading 1 then replaced by the point.
        char* point = at;
        at = std::to_chars(point, text + sizeof text, scale + units % scale).ptr;
        *point = '.';
    }
    appendJustified(line, text, std::size_t(at - text), width);
}

void usrAppendWhole(QString& line, qint64 value, int width)
{
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    appendJustified(line, text, std::size_t(end - text), width);
}

void ShortDateWriter::append(QString& line, const QDate& date) const
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (date.isValid())
        date.getDate(&year, &month, &day);
    if (year < 1000 || year > 9999) {
        line += usrShortDate(date);
        return;
    }
    const char16_t text[10] = {char16_t(u'0' + day / 10),   char16_t(u'0' + day % 10),  m_separator.unicode(),
                               char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), m_separator.unicode(),
                               char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10)};
    line += QStringView(text, 10);
}
