/*
 * Turns a value into the form a table field stores, or throws PellError through refuse, naming the
 * field, the value and the reason. usrValueForField picks a path by field type: finiteNumber for
 * floats, wholeNumber for 32-bit whole numbers, isoDate for dates. Flags become 0/1 and texts pass
 * through as strings. Blank text in a number field, and empty text or an invalid date in a date
 * field, become a null QVariant. usrIsoDateText writes "yyyy-MM-dd" itself for years 1 to 9999.
 */
#include "FieldValue.h"

#include "PellError.h"
#include "Schema.h"
#include "TextConvert.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace {

[[noreturn]] void refuse(const FieldDef& field, const QVariant& value, const QString& reason)
{
    throw PellError(QStringLiteral("Field \"%1\" cannot hold \"%2\": %3").arg(field.name, value.toString(), reason));
}

bool isText(const QVariant& value)
{
    // A QByteArray counts as text as well, so it is parsed as text rather than converted by
    // QVariant.
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// A number field given a text: blanks mean "empty", anything else must be a
// plain number.
bool isBlankText(const QVariant& value)
{
    return isText(value) && value.toString().trimmed().isEmpty();
}

double finiteNumber(const FieldDef& field, const QVariant& value)
{
    std::optional<double> number;
    if (isText(value)) {
        // Texts are parsed by usrTextToFloat; an empty optional means the text is not a number.
        number = usrTextToFloat(value.toString());
    } else {
        bool ok = false;
        // The ok flag catches values QVariant cannot make a double of; a QDate, for one, is
        // refused as "not a number".
        const double d = value.toDouble(&ok);
        if (ok)
            number = d;
    }
    if (!number)
        refuse(field, value, QStringLiteral("not a number"));
    // Refuses infinity and NaN, whether they came from text or from a double.
    if (!std::isfinite(*number))
        refuse(field, value, QStringLiteral("not a finite number"));
    return *number;
}

qlonglong wholeNumber(const FieldDef& field, const QVariant& value)
{
    qint64 whole = 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A flag gives 1 or 0 and needs no range check.
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        whole = value.toLongLong();
        break;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // Checked while still unsigned, since a value such as 2^64-1 would turn negative in the
        // cast to qint64.
        if (u > static_cast<qulonglong>(kLargestWholeNumber))
            refuse(field, value, QStringLiteral("larger than 2147483647"));
        whole = static_cast<qint64>(u);
        break;
    }
    default: {
        if (isText(value)) {
            const std::optional<qint64> parsed = usrTextToInteger(value.toString());
            if (!parsed)
                refuse(field, value, QStringLiteral("not a whole number"));
            whole = *parsed;
            break;
        }
        const double d = finiteNumber(field, value);
        // 2.7 is refused here; 3.0 passes as 3.
        if (d != std::trunc(d))
            refuse(field, value, QStringLiteral("not a whole number"));
        // Checked as a double before the cast, because converting a double outside qint64's range
        // is undefined; 5e9 is refused here.
        if (d > static_cast<double>(kLargestWholeNumber) || d < static_cast<double>(kSmallestWholeNumber))
            refuse(field, value, QStringLiteral("outside -2147483648 to 2147483647"));
        whole = static_cast<qint64>(d);
        break;
    }
    }
    // Catches signed integers and parsed texts outside 32 bits, such as 3000000000 from a
    // qlonglong or from text.
    if (whole > kLargestWholeNumber || whole < kSmallestWholeNumber)
        refuse(field, value, QStringLiteral("outside -2147483648 to 2147483647"));
    return whole;
}

QVariant isoDate(const FieldDef& field, const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        const QDate date = value.toDate();
        // An invalid QDate or QDateTime becomes an empty date rather than being refused.
        return date.isValid() ? QVariant(usrIsoDateText(date)) : QVariant();
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    // Only ISO text is accepted; day-first or slashed text is refused rather than stored as empty.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        refuse(field, value, QStringLiteral("not a date (yyyy-MM-dd)"));
    return usrIsoDateText(date);
}

}  // namespace

QString usrIsoDateText(const QDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Years outside 1 to 9999 would need more or fewer than four digits, so Qt writes those.
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(Qt::ISODate);  // empty, or whatever Qt makes of such a year
    // Each digit comes from division: year 987 gives "0987" because 987/1000 is 0, and month 7
    // gives "07".
    const char16_t text[10] = {char16_t(u'0' + year / 1000),     char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10),
                               u'-',                             char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),      u'-',
                               char16_t(u'0' + day / 10),        char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QVariant usrValueForField(const TableDef& table, int fieldIndex, const QVariant& value)
{
    // Null or invalid input is null for every field type, before any conversion or refusal.
    if (value.isNull() || !value.isValid())
        return {};
    const FieldDef& field = table.fields[fieldIndex];
    switch (field.type) {
    case FieldType::Float:
        if (isBlankText(value))
            return {};
        return finiteNumber(field, value);
    case FieldType::Int32:
    case FieldType::AutoInc:
        if (isBlankText(value))
            return {};
        return wholeNumber(field, value);
    case FieldType::Bool:
        // Any value is read as a flag by QVariant::toBool and nothing is refused; it is stored as
        // a qlonglong 0 or 1.
        return static_cast<qlonglong>(value.toBool() ? 1 : 0);
    case FieldType::Date:
        return isoDate(field, value);
    case FieldType::Text:
    case FieldType::Memo:
        return value.toString();
    }
    // Reached only for a type the switch does not list; the value is returned unchanged.
    return value;
}
