#pragma once
// The format pictures the club's programs have always used for their texts,
// figures and dates.
//
// The message texts, report columns and exported files carry pictures such as
// "Tot. Cost = %f", "#,##0.00" and "dd/mm/yyyy". These routines read them the
// way the older versions of the programs did, so that printed statements and
// exported files come out character for character as members know them.
//
// Numbers always use "." for the decimal point and "," for thousands, whatever
// the user's locale: the figures are read back by other programs and compared
// with statements printed years ago. Figures are rounded from the double's
// exact binary value, with exact halves going away from zero (0.125 to two
// places is "0.13", -0.125 is "-0.13"); that is how the club's figures have
// always been printed, and a treasurer reconciling against an old statement
// must see the same pennies. A figure that rounds to zero never shows a minus
// sign.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariantList>

namespace pell {

// Fills a printf-like picture with arguments.
//
//   %s  the argument as text            %d  a whole number
//   %f  fixed, two decimals by default  %g  general, up to 15 significant digits
//   %%  a percent sign
//
// A conversion may carry "-" (pad on the right), a width and ".precision":
// "%-15s", "%7d", "%10.4f". The precision is the decimals for %f, the
// significant digits for %g, the minimum digits for %d and the maximum
// characters for %s. %g uses plain digits ("1000000", "0.5") unless the value
// needs more than the precision's digits before the point or is below 0.00001;
// then it writes a mantissa and a plain exponent: "1E15", "1.5E-6".
// Conversion letters may be upper case. A conversion without an argument, or
// with a letter not listed, is left in the text as written.
QString usrFormat(QStringView picture, const QVariantList& args);

// Writes a number with a figure picture such as "#,##0.00".
//
// A picture has up to three sections separated by ";": for positive values,
// negative values and zero. The negative section is written with the absolute
// value, so its own literal text supplies any "-" or brackets; without one a
// negative value gets a leading "-". The zero section is used when the value
// rounds to zero. An empty section falls back to the first; an empty picture
// writes the value as %g does.
//
// In a section, "0" is a digit that is always written, "#" one that is written
// only when it counts, "." the decimal point and "," anywhere before the point
// asks for thousands grouping. The placeholders after the point give the
// decimals; "#" decimals drop trailing zeros. Other characters, and anything
// in single or double quotes, are copied as they stand.
QString usrFormatFloat(QStringView picture, double value);

// A figure of the valuation's summary, which shows no more than seven
// significant digits: the unit value, units in issue, cash and asset totals.
// Two roundings, each from exact decimal digits with halves away from zero:
// first the double's exact binary value to seven significant digits, then
// that to `decimals` places, written "#,##0.00"-style with thousands grouped
// when asked ("0.0000"-style otherwise). So 12345678.9 with 2 decimals is
// "12,345,680.00", 1234567.5 is "1,234,568.00", and 12.344996 is "12.35"
// (12.34500 after the first rounding). A figure that rounds to zero shows
// no minus sign.
QString usrSummaryNumber(double value, int decimals, bool thousands);

// The figure pictures the club's reports and windows print with, by what
// they print. Money is in pounds, prices and the unit value in pence.
//
//   usrMoneyGrouped  "#,##0.00"             ledger balances, cash, percentages
//   usrMoneySigned   "#,0.00;-#,0.00"       amounts in lists and their totals
//   usrUnits         "#,0.00;-#,0.00"       numbers of club units
//   usrShareCount    "#,0;-#,0"             numbers of shares, whole
//   usrPence         "#,0.00;-#,0.00"       share prices and average costs
//   usrUnitValuePence "#,0.0000;-#,0.0000"  the unit value
QString usrMoneyGrouped(double pounds);
QString usrMoneySigned(double pounds);
QString usrUnits(double units);
QString usrShareCount(qint64 shares);
QString usrPence(double pence);
QString usrUnitValuePence(double pence);

// Writes a date and time with a date picture such as "dd/mm/yyyy".
//
//   d dd ddd dddd  day: 5, 05, Wed, Wednesday
//   m mm mmm mmmm  month: 4, 04, Apr, April
//   yy yyyy        year: 06, 2006
//   h hh           hour of the 24-hour clock
//   n nn           minutes; "m" and "mm" also mean minutes straight after an
//                  hour, separators allowed between ("hh:mm")
//   s ss           seconds
//
// Letters are read in either case. "/" becomes the user's date separator and
// ":" the time separator (see LocaleFormats.h). Other characters, and text in
// single or double quotes, are copied. Names are always English. An invalid
// date gives an empty string.
QString usrFormatDateTime(QStringView picture, const QDateTime& when);

// As usrFormatDateTime, with the time at midnight.
QString usrFormatDate(QStringView picture, QDate date);

}  // namespace pell
