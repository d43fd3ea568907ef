#include "Format.h"

#include "LocaleFormats.h"

#include <QList>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace pell {
namespace {

// ---------------------------------------------------------------------------
// Exact decimal figures

// A non-negative number as decimal digits: the first `point` digits are the
// whole part, the rest the decimals.
struct Decimal {
    std::string digits;
    int point = 0;

    std::string whole() const { return digits.substr(0, std::size_t(point)); }
    std::string fraction() const { return digits.substr(std::size_t(point)); }
    bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

// Every double is a whole number times a power of two, and 2^-k has exactly k
// decimal places, so its full decimal expansion is finite. Rounding from these
// digits, rather than from a shortest or already rounded rendering, is what
// makes 2.675 come out as 2.67: its double is 2.67499999999999982236...
Decimal exactDecimal(double magnitude)
{
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    const int places = std::max(0, 53 - exponent);
    std::string text(std::size_t(places) + 320, '\0');  // a double has at most 309 whole digits
    const char* end = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                    std::chars_format::fixed, places).ptr;
    text.resize(std::size_t(end - text.data()));

    Decimal x;
    const auto dot = text.find('.');
    x.point = int(dot == std::string::npos ? text.size() : dot);
    if (dot != std::string::npos)
        text.erase(dot, 1);
    x.digits = std::move(text);
    return x;
}

// Rounds to `decimals` places (a negative count rounds to tens, hundreds...),
// halves away from zero: with exact digits, a first dropped digit of 5 or more
// means at least half a unit. The result has no leading zeros in its whole
// part, which is empty below one, and exactly max(decimals, 0) decimals.
Decimal rounded(Decimal x, int decimals)
{
    x.digits.insert(0, 1, '0');  // room for a carry out of the first digit
    ++x.point;
    const int keep = x.point + decimals;
    if (keep <= 0)
        return {};
    if (int(x.digits.size()) < keep)
        x.digits.append(std::size_t(keep) - x.digits.size(), '0');
    bool carry = int(x.digits.size()) > keep && x.digits[std::size_t(keep)] >= '5';
    x.digits.resize(std::size_t(keep));
    for (int i = keep - 1; carry && i >= 0; --i) {
        char& digit = x.digits[std::size_t(i)];
        carry = digit == '9';
        digit = carry ? '0' : char(digit + 1);
    }
    if (decimals < 0)
        x.digits.append(std::size_t(-decimals), '0');
    const auto leading = std::min(x.digits.find_first_not_of('0'), std::size_t(x.point));
    x.digits.erase(0, leading);
    x.point -= int(leading);
    return x;
}

void dropTrailingZeros(std::string& digits, std::size_t keep = 0)
{
    while (digits.size() > keep && digits.back() == '0')
        digits.pop_back();
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const Decimal r = rounded(exactDecimal(std::fabs(value)), decimals);
    std::string text = value < 0 && !r.isZero() ? "-" : "";
    text += r.point > 0 ? r.whole() : "0";
    if (decimals > 0)
        text += '.' + r.fraction();
    return QString::fromStdString(text);
}

// The shortest plain writing of `value` to `precision` significant digits.
// Plain digits read best in messages ("1000000", "0.5"); the exponent form is
// only for values a message would otherwise drown in digits.
QString generalText(double value, int precision)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const Decimal exact = exactDecimal(std::fabs(value));
    if (exact.isZero())
        return QStringLiteral("0");

    // The power of ten of the leading digit, taken again after rounding since
    // 9.99... can round up to 10.
    const auto exponentOf = [](const Decimal& x) {
        return x.point - 1 - int(x.digits.find_first_not_of('0'));
    };
    const Decimal r = rounded(exact, precision - 1 - exponentOf(exact));
    const int exponent = exponentOf(r);

    std::string text = value < 0 ? "-" : "";
    if (exponent < precision && exponent >= -5) {
        std::string fraction = r.fraction();
        dropTrailingZeros(fraction);
        text += r.point > 0 ? r.whole() : "0";
        if (!fraction.empty())
            text += '.' + fraction;
    } else {
        std::string significant = r.digits.substr(r.digits.find_first_not_of('0'));
        dropTrailingZeros(significant, 1);
        text += significant.front();
        if (significant.size() > 1)
            text += '.' + significant.substr(1);
        text += 'E' + std::to_string(exponent);
    }
    return QString::fromStdString(text);
}

// Copies the text quoted from picture[at], the opening quote, and returns the
// index after the closing quote. An unclosed quote runs to the end.
qsizetype copyQuoted(QStringView picture, qsizetype at, QString& out)
{
    const qsizetype close = picture.indexOf(picture[at], at + 1);
    const qsizetype end = close < 0 ? picture.size() : close;
    out += picture.sliced(at + 1, end - at - 1);
    return end + 1;
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// ---------------------------------------------------------------------------
// printf-like pictures

// Reads the digits at picture[at] as a width or precision, moving `at` past
// them; -1 when there are none. Absurd widths are capped rather than overflowed.
int readCount(QStringView picture, qsizetype& at)
{
    int count = -1;
    for (; at < picture.size() && picture[at].isDigit(); ++at)
        count = std::min(std::max(count, 0) * 10 + picture[at].digitValue(), 100000);
    return count;
}

QString wholeNumberText(qlonglong value, int minimumDigits)
{
    QString text = QString::number(value);
    const qsizetype digits = text.size() - (value < 0 ? 1 : 0);
    if (minimumDigits > digits)
        text.insert(value < 0 ? 1 : 0, QString(minimumDigits - digits, u'0'));
    return text;
}

// ---------------------------------------------------------------------------
// Figure pictures

// One section of a figure picture.
struct FigurePicture {
    QString before;  // literal text ahead of the figure
    QString after;   // literal text behind it
    bool hasDigits = false;
    bool grouped = false;
    int wholeDigits = 0;    // '0's before the point: whole digits always written
    int decimals = 0;       // placeholders after the point
    int fixedDecimals = 0;  // decimals up to the last '0', never dropped
};

FigurePicture readFigurePicture(QStringView section)
{
    FigurePicture p;
    bool afterPoint = false;
    for (qsizetype i = 0; i < section.size();) {
        const QChar c = section[i];
        QString& literal = p.hasDigits ? p.after : p.before;
        if (isQuote(c)) {
            i = copyQuoted(section, i, literal);
            continue;
        }
        ++i;
        if (c != u'0' && c != u'#' && c != u',' && c != u'.') {
            literal += c;
            continue;
        }
        p.hasDigits = true;
        if (c == u'.') {
            afterPoint = true;
        } else if (afterPoint) {
            if (c == u',')
                continue;
            ++p.decimals;
            if (c == u'0')
                p.fixedDecimals = p.decimals;
        } else if (c == u',') {
            p.grouped = true;
        } else if (c == u'0') {
            ++p.wholeDigits;
        }
    }
    return p;
}

// Writes `r`, already rounded to the picture's decimals.
QString writeFigure(const FigurePicture& p, const Decimal& r)
{
    if (!p.hasDigits)
        return p.before + p.after;
    std::string figure = r.whole();
    if (int(figure.size()) < p.wholeDigits)
        figure.insert(0, std::size_t(p.wholeDigits) - figure.size(), '0');
    if (p.grouped) {
        for (std::size_t k = figure.size(); k > 3; k -= 3)
            figure.insert(k - 3, 1, ',');
    }
    std::string fraction = r.fraction();
    dropTrailingZeros(fraction, std::size_t(p.fixedDecimals));
    if (!fraction.empty())
        figure += '.' + fraction;
    return p.before + QString::fromStdString(figure) + p.after;
}

// Splits at the ";"s outside quotes.
QList<QStringView> splitSections(QStringView picture)
{
    QList<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == u';') {
            sections.append(picture.sliced(start, i - start));
            start = i + 1;
        }
    }
    sections.append(picture.sliced(start));
    return sections;
}

// ---------------------------------------------------------------------------
// Date pictures

// Names are English whatever the locale: the club's reports are in English.
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// "mmm" and "ddd" are the first three letters of the English name.
QString nameText(const char* name, qsizetype run)
{
    return run == 3 ? QString::fromLatin1(name, 3) : QString::fromLatin1(name);
}

// A single letter writes the number as it is, a doubled one in two digits.
QString numberText(int n, qsizetype run)
{
    const QString text = QString::number(n);
    return run == 1 ? text : text.rightJustified(2, u'0');
}

QString formatDateAndTime(QStringView picture, QDate date, QTime time)
{
    if (!date.isValid())
        return {};
    QString out;
    // "mm" means minutes straight after an hour, since "hh:mm" is how every
    // picture writes a time. Literal text in between keeps the hour in mind;
    // any other field forgets it.
    bool afterHour = false;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (isQuote(c)) {
            i = copyQuoted(picture, i, out);
            continue;
        }
        const QChar letter = c.toLower();
        if (!QStringView(u"dmyhns").contains(letter)) {
            out += c == u'/' ? dateSeparator() : c == u':' ? timeSeparator() : c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < picture.size() && picture[i + run].toLower() == letter)
            ++run;
        i += run;

        switch (letter.unicode()) {
        case u'd':
            // Longer runs write the full day name, as "dddd" does.
            out += run <= 2 ? numberText(date.day(), run) : nameText(kDayNames[date.dayOfWeek() - 1], run);
            break;
        case u'm':
            if (afterHour && run <= 2)
                out += numberText(time.minute(), run);
            else
                out += run <= 2 ? numberText(date.month(), run) : nameText(kMonthNames[date.month() - 1], run);
            break;
        case u'y':
            out += run <= 2 ? numberText(date.year() % 100, 2) : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case u'h':
            out += numberText(time.hour(), std::min<qsizetype>(run, 2));
            break;
        case u'n':
            out += numberText(time.minute(), std::min<qsizetype>(run, 2));
            break;
        case u's':
            out += numberText(time.second(), std::min<qsizetype>(run, 2));
            break;
        }
        afterHour = letter == u'h';
    }
    return out;
}

}  // namespace

QString usrFormat(QStringView picture, const QVariantList& args)
{
    QString out;
    qsizetype nextArg = 0;
    for (qsizetype i = 0; i < picture.size();) {
        if (picture[i] != u'%') {
            out += picture[i++];
            continue;
        }
        // "%" ["-"] [width] ["." precision] letter
        qsizetype at = i + 1;
        const bool leftJustify = at < picture.size() && picture[at] == u'-';
        if (leftJustify)
            ++at;
        const int width = readCount(picture, at);
        int precision = -1;
        if (at < picture.size() && picture[at] == u'.') {
            ++at;
            precision = std::max(0, readCount(picture, at));
        }
        const QChar letter = at < picture.size() ? picture[at].toLower() : QChar();
        at = std::min(at + 1, picture.size());

        QString text;
        if (letter == u'%') {
            text = QStringLiteral("%");
        } else if (!QStringView(u"sdfg").contains(letter) || nextArg >= args.size()) {
            // Left as written, so a faulty message still shows what was meant.
            out += picture.sliced(i, at - i);
            i = at;
            continue;
        } else {
            const QVariant& arg = args[nextArg++];
            switch (letter.unicode()) {
            case u's':
                text = arg.toString();
                if (precision >= 0)
                    text.truncate(precision);
                break;
            case u'd':
                text = wholeNumberText(arg.toLongLong(), precision);
                break;
            case u'f':
                text = fixedText(arg.toDouble(), precision < 0 ? 2 : precision);
                break;
            case u'g':
                text = generalText(arg.toDouble(), precision < 0 ? 15 : std::max(precision, 1));
                break;
            }
        }
        out += leftJustify ? text.leftJustified(width) : text.rightJustified(width);
        i = at;
    }
    return out;
}

QString usrFormatFloat(QStringView picture, double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    const QList<QStringView> sections = splitSections(picture);
    const auto section = [&](qsizetype n) { return n < sections.size() ? sections[n] : QStringView(); };

    const bool negative = value < 0;
    const bool ownNegative = negative && !section(1).isEmpty();
    const QStringView chosen = ownNegative ? section(1) : section(0);
    if (chosen.isEmpty())
        return generalText(value, 15);

    FigurePicture p = readFigurePicture(chosen);
    Decimal r = rounded(exactDecimal(std::fabs(value)), p.decimals);
    if (r.isZero()) {
        // Whatever its sign before rounding, it is written as zero.
        const QStringView zero = section(2).isEmpty() ? section(0) : section(2);
        if (zero.isEmpty())
            return QStringLiteral("0");
        p = readFigurePicture(zero);
        r = rounded(Decimal{"0", 1}, p.decimals);
    } else if (negative && !ownNegative) {
        return QChar(u'-') + writeFigure(p, r);
    }
    return writeFigure(p, r);
}

QString usrSummaryNumber(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    constexpr int kSignificantDigits = 7;
    const Decimal exact = exactDecimal(std::fabs(value));
    Decimal shown;
    if (!exact.isZero()) {
        // Digits before the point counted from the first that is not 0:
        // 4 for 1234.5, -2 for 0.00123.
        const int magnitude = exact.point - int(exact.digits.find_first_not_of('0'));
        shown = rounded(rounded(exact, kSignificantDigits - magnitude), decimals);
    }
    const bool negative = value < 0 && !shown.isZero();
    if (shown.isZero())
        shown = rounded(Decimal{"0", 1}, decimals);

    QString picture = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        picture += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    const QString figure = writeFigure(readFigurePicture(picture), shown);
    return negative ? QLatin1Char('-') + figure : figure;
}

QString usrMoneyGrouped(double pounds)
{
    return usrFormatFloat(u"#,##0.00", pounds);
}

QString usrMoneySigned(double pounds)
{
    return usrFormatFloat(u"#,0.00;-#,0.00", pounds);
}

QString usrUnits(double units)
{
    return usrFormatFloat(u"#,0.00;-#,0.00", units);
}

QString usrShareCount(qint64 shares)
{
    return usrFormatFloat(u"#,0;-#,0", double(shares));
}

QString usrPence(double pence)
{
    return usrFormatFloat(u"#,0.00;-#,0.00", pence);
}

QString usrUnitValuePence(double pence)
{
    return usrFormatFloat(u"#,0.0000;-#,0.0000", pence);
}

QString usrFormatDateTime(QStringView picture, const QDateTime& when)
{
    if (!when.isValid())
        return {};
    return formatDateAndTime(picture, when.date(), when.time());
}

QString usrFormatDate(QStringView picture, QDate date)
{
    // Not through QDateTime: where the clocks go forward at midnight that day
    // has no local midnight, and the date must still be written.
    return formatDateAndTime(picture, date, QTime(0, 0));
}

}  // namespace pell
