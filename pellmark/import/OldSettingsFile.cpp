/*
 * Converts the old settings file into this program's form: usrConvertOldSettingsFile reads the
 * whole source, usrConvertOldSettingsText decodes it as UTF-8 or, on any decoding error, through
 * usrFromWindowsCodePage, then makes every line end CR LF, and a QSaveFile writes the result.
 */
#include "OldSettingsFile.h"

#include "PellError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The characters code page 1252 puts at 0x80..0x9F, where Latin-1 has
// control characters; 0 marks the five bytes the code page leaves undefined.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

QString usrFromWindowsCodePage(const QByteArray& bytes)
{
    // One byte always gives one UTF-16 unit, so the string is sized to the byte count and filled
    // in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t unit = byte;
        // Only 0x80..0x9F are looked up; bytes with a 0 entry, and all others, keep their own
        // value as the unit.
        if (byte >= 0x80 && byte <= 0x9F && kWindows1252High[byte - 0x80] != 0)
            unit = kWindows1252High[byte - 0x80];
        *out++ = QChar(unit);
    }
    return text;
}

QByteArray usrConvertOldSettingsText(const QByteArray& oldBytes)
{
    // A single invalid sequence anywhere sends the whole file to the code page, never a mix of
    // both.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(oldBytes);
    if (utf8.hasError())
        text = usrFromWindowsCodePage(oldBytes);

    // Every line on its own, ended by CR LF, whatever the old file used.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // After the CR LF pass, so a pair becomes one line end, not two.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray converted = text.toUtf8();
    // Safe on UTF-8 bytes: 0x0A never occurs inside a multibyte sequence.
    converted.replace("\n", "\r\n");
    return converted;
}

void usrConvertOldSettingsFile(const QString& source, const QString& target)
{
    QFile old(source);
    if (!old.open(QIODevice::ReadOnly))
        throw PellError(QStringLiteral("Unable to read \"%1\": %2").arg(source, old.errorString()));
    const QByteArray bytes = old.readAll();
    // readAll can stop short on a read error, so the device's error is checked.
    if (old.error() != QFileDevice::NoError)
        throw PellError(QStringLiteral("Unable to read \"%1\": %2").arg(source, old.errorString()));
    old.close();

    QSaveFile converted(target);
    // Until commit the target is untouched, so a failed write leaves no half-written file.
    if (!converted.open(QIODevice::WriteOnly) || converted.write(usrConvertOldSettingsText(bytes)) < 0
        || !converted.commit())
        throw PellError(QStringLiteral("Unable to write \"%1\": %2").arg(target, converted.errorString()));
}
