#pragma once
// Conversions of typed text into numbers and dates. Each reports success
// through its result instead of failing, and never depends on the user's
// number locale: "." is the decimal point, and infinities, "nan" and trailing
// junk are refused.

#include <QDate>
#include <QString>
#include <optional>

// Whole number, decimal ("0x" hexadecimal also accepted, as the settings file
// stores some integers that way). Leading and trailing blanks are ignored.
std::optional<qint64> usrTextToInteger(QStringView text);

// Floating number in C notation ("12.5", "-3", "1e3"). Blanks around the
// number are ignored; anything else after it is refused.
std::optional<double> usrTextToFloat(QStringView text);

// Date in the short date format: day, month and year separated by the
// system's date separator ("/", "." and "-" are accepted too, since treasurers
// type them). A two-digit year falls in 1950..2049.
std::optional<QDate> usrTextToDate(QStringView text);
