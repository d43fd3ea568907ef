#pragma once
// What a field of a club table can hold, checked before a value is stored.
//
// The tables keep whole numbers in 32 bits (share counts, ids, months and
// years), money and prices as finite doubles, and dates as ISO text. A value
// a field cannot hold is refused with a PellError naming the field, rather
// than stored as something else: a share count of 5e9 must not become a
// negative holding, 2.7 shares must not become 3, a cost of 1e308 must not
// add up to an infinite total, and a date typed the wrong way round must not
// quietly become an empty date.

#include <QVariant>
#include <cstdint>
#include <limits>

struct TableDef;
class QDate;

// A date as the tables store it, "yyyy-MM-dd": the text
// QDate::toString(Qt::ISODate) gives, written without its formatting
// machinery (several thousand instructions a date, on every record stored).
QString usrIsoDateText(const QDate& date);

inline constexpr qint64 kLargestWholeNumber = std::numeric_limits<std::int32_t>::max();
inline constexpr qint64 kSmallestWholeNumber = std::numeric_limits<std::int32_t>::min();

// The value as the field stores it (null for an empty value, an empty text
// or an invalid date in a date or number field). Raises PellError when the
// field cannot hold it.
QVariant usrValueForField(const TableDef& table, int fieldIndex, const QVariant& value);
