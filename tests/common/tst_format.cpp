// The format pictures behind the programs' messages, report figures and dates.

#include "Format.h"
#include "LocaleFormats.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace pell;

// Each private slot is a QtTest test function. A slot ending in _data only builds a table of named
// rows, and QtTest then runs the slot of the same name once per row. cleanup puts back the global
// state that some of the functions change.
class TestFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void format_data();
    void format();
    void fixedRoundsTheExactValueHalfAway_data();
    void fixedRoundsTheExactValueHalfAway();
    void formatFloat_data();
    void formatFloat();
    void summaryNumber_data();
    void summaryNumber();
    void namedPictures_data();
    void namedPictures();
    void formatDateTime_data();
    void formatDateTime();
    void dateOnlyIsAtMidnight();
    void invalidDatesGiveNothing();
    void textIgnoresTheUserLocale();
};

// QtTest calls this after every test function, even one whose check failed part way through. That
// matters because formatDateTime, dateOnlyIsAtMidnight and textIgnoresTheUserLocale change the
// date separator override and the default locale. Without this reset, those changes would carry
// into whichever function runs next.
void TestFormat::cleanup()
{
    setDateSeparatorOverride(QChar());
    QLocale::setDefault(QLocale::system());
}

// Each row gives a printf-like picture, the arguments it consumes in order, and the exact text
// usrFormat must return.
void TestFormat::format_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");

    // Pictures from the programs' own messages and files.
    QTest::newRow("strings") << "%s, %s : %s" << QVariantList{"Smith", "Anne", "Treasurer"}
                             << "Smith, Anne : Treasurer";
    // %f with no precision writes two decimals, not C's six. An integer argument is also accepted:
    // 0 gives 0.00.
    QTest::newRow("fixed has two decimals") << "Tot. Cost = %f Return = %f Bal. = %f"
                                            << QVariantList{1234.5, -12.345, 0}
                                            << "Tot. Cost = 1234.50 Return = -12.35 Bal. = 0.00";
    // A given precision replaces the default of two: 0.12345 at four places gives 0.1235.
    QTest::newRow("given decimals") << "0/%.4f;" << QVariantList{0.12345} << "0/0.1235;";
    // %d takes the int 42, and %f takes the int -3. 1e6 under %f is written in full, never in
    // exponent form.
    QTest::newRow("export line") << "%d/%f/%f/%f/%f;" << QVariantList{42, 1.0, 2.5, 1e6, -3}
                                 << "42/1.00/2.50/1000000.00/-3.00;";
    QTest::newRow("quoted string") << "\"%s\" is not a valid number." << QVariantList{"12a"}
                                   << "\"12a\" is not a valid number.";
    // %g drops a zero fraction, so the int 2 comes out as "2", not "2.00".
    QTest::newRow("general pair") << "%g for %g" << QVariantList{2, 0.5} << "2 for 0.5";
    QTest::newRow("general in text") << "Rebase to %gp / share" << QVariantList{12.5} << "Rebase to 12.5p / share";
    // %% consumes no argument and writes a single percent sign.
    QTest::newRow("percent sign") << "Yield %f%%" << QVariantList{4.25} << "Yield 4.25%";

    // Widths and justification.
    QTest::newRow("right-justified columns") << "%7d%10f" << QVariantList{123, 4.5} << "    123      4.50";
    // A minus flag pads on the right instead of the left.
    QTest::newRow("left-justified") << "%-15s|" << QVariantList{"Shares"} << "Shares         |";
    QTest::newRow("width and decimals") << "%10.4f|" << QVariantList{3.14159} << "    3.1416|";
    QTest::newRow("left-justified negative") << "%-7d|" << QVariantList{-42} << "-42    |";
    // The width is only a minimum: a longer string is written whole.
    QTest::newRow("longer than width is not cut") << "%3s|" << QVariantList{"Dividends"} << "Dividends|";

    // Precision on %d (minimum digits) and %s (maximum characters).
    QTest::newRow("minimum digits") << "%.3d|%.3d" << QVariantList{7, -7} << "007|-007";
    // On %s the precision caps the length: five letters cut to two.
    QTest::newRow("maximum characters") << "%.2s" << QVariantList{"Smith"} << "Sm";
    // Whole numbers beyond a double's 53 bits must not lose their last digit.
    QTest::newRow("large whole number") << "%d" << QVariantList{qlonglong(9007199254740993LL)} << "9007199254740993";
    // Upper-case conversion letters act as their lower-case forms.
    QTest::newRow("upper-case letters") << "%S has %D" << QVariantList{"Smith", 3} << "Smith has 3";

    // Faulty pictures keep their text and never take an argument they cannot use.
    QTest::newRow("missing argument") << "%s owes %f" << QVariantList{"Smith"} << "Smith owes %f";
    // With nothing left to consume, the whole specification, flags and width included, stays in
    // the output as text.
    QTest::newRow("missing argument with width") << "%-7.2f|" << QVariantList{} << "%-7.2f|";
    // An unknown letter keeps "%q" as text and leaves "x" for the %s that follows. It does not
    // swallow it.
    QTest::newRow("unknown letter") << "%q and %s" << QVariantList{"x"} << "%q and x";
    // A lone percent at the end of the picture is copied as it is.
    QTest::newRow("percent at the end") << "100%" << QVariantList{} << "100%";

    // %g: plain digits up to 15 significant ones, the exponent form beyond.
    QTest::newRow("g million") << "%g" << QVariantList{1e6} << "1000000";
    // Fifteen significant digits is the most %g writes in plain form.
    QTest::newRow("g fifteen digits") << "%g" << QVariantList{123456789012345.0} << "123456789012345";
    // 1e15 needs sixteen digits, so it switches to exponent form. That form uses a capital E, no
    // plus sign, no padded exponent and no trailing zeros in the mantissa.
    QTest::newRow("g sixteen digits") << "%g" << QVariantList{1e15} << "1E15";
    // 1234567890123456 has sixteen digits. Rounded to fifteen it becomes 1.23456789012346, then
    // takes exponent 15.
    QTest::newRow("g rounded mantissa") << "%g" << QVariantList{1234567890123456.0} << "1.23456789012346E15";
    // At fifteen digits this rounds to 1000000000000000. That has sixteen digits, so the result
    // lands in exponent form.
    QTest::newRow("g rounds up to the next power") << "%g" << QVariantList{999999999999999.9} << "1E15";
    // 0.00001 is the smallest magnitude still written plain. The next row shows a value below it
    // taking exponent form.
    QTest::newRow("g smallest plain") << "%g" << QVariantList{0.00001} << "0.00001";
    QTest::newRow("g below smallest plain") << "%g" << QVariantList{0.0000015} << "1.5E-6";
    QTest::newRow("g negative exponent form") << "%g" << QVariantList{-1e-20} << "-1E-20";
    // 0.1 + 0.2 is held as 0.30000000000000004. Cut to fifteen significant digits, it reads 0.3.
    QTest::newRow("g hides binary noise") << "%g" << QVariantList{0.1 + 0.2} << "0.3";
    QTest::newRow("g rounds last digit") << "%g" << QVariantList{2.0 / 3.0} << "0.666666666666667";
    QTest::newRow("g negative") << "%g" << QVariantList{-2.5} << "-2.5";
    QTest::newRow("g zero") << "%g" << QVariantList{0.0} << "0";
    // With a precision of 3, 1234.5 needs four whole digits, more than three, so it becomes
    // 1.23E3. 0.012345 keeps three significant digits in plain form.
    QTest::newRow("g given digits") << "%.3g|%.3g" << QVariantList{1234.5, 0.012345} << "1.23E3|0.0123";
}

// Runs usrFormat on one row and compares the text exactly.
void TestFormat::format()
{
    QFETCH(QString, picture);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    QCOMPARE(usrFormat(picture, args), expected);
}

// These rows pin %.Nf to rounding the exact binary value of the double half away from zero. The
// rounding rows in tst_helpers show usrRound using half-to-even on a scaled product instead.
void TestFormat::fixedRoundsTheExactValueHalfAway_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Exact halves go away from zero, where rounding to even would not.
    QTest::newRow("exact half up") << 0.125 << 2 << "0.13";
    // Exact halves keep their sign: -0.125 goes to -0.13, not -0.12.
    QTest::newRow("exact half negative") << -0.125 << 2 << "-0.13";
    // 2.5 is an exact half, and half away gives 3. Half-to-even would give 2.
    QTest::newRow("half to odd") << 2.5 << 0 << "3";
    // 0.015625 is exactly 2 to the power -6. At five places the sixth digit, 5, is an exact half,
    // so 0.015625 becomes 0.01563.
    QTest::newRow("tiny exact half") << 0.015625 << 5 << "0.01563";
    // The double is what is rounded, not the decimal written in the source.
    QTest::newRow("just below a half") << 2.675 << 2 << "2.67";
    // The double nearest 0.045 lies just below it, so two places give 0.04 rather than 0.05.
    QTest::newRow("just below a half, small") << 0.045 << 2 << "0.04";
    // The double nearest -0.005 lies just beyond -0.005, so it rounds out to -0.01.
    QTest::newRow("just above a half, negative") << -0.005 << 2 << "-0.01";
    // Twenty decimals bring out the exact binary digits of 1.1. The output is not cut at seventeen
    // significant digits.
    QTest::newRow("digits past seventeen") << 1.1 << 20 << "1.10000000000000008882";
    // Carries and signs.
    QTest::newRow("carry through the point") << 9.9951 << 2 << "10.00";
    // A negative value that rounds to zero is written with no minus sign.
    QTest::newRow("no minus on zero") << -0.001 << 2 << "0.00";
    // The smallest subnormal double, about 4.9e-324, must still round cleanly to 0.00.
    QTest::newRow("smallest double") << std::numeric_limits<double>::denorm_min() << 2 << "0.00";
    // 1e22 is exact as a double, and all twenty-three whole digits are written out.
    QTest::newRow("large whole") << 1e22 << 1 << "10000000000000000000000.0";
}

// Builds the picture with QString::arg. Only the placeholder %1 is replaced, so decimals 20 gives
// "%.20f", and the leading "%." is left as it is.
void TestFormat::fixedRoundsTheExactValueHalfAway()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(usrFormat(QStringLiteral("%.%1f").arg(decimals), {value}), expected);
}

// In these pictures '#' is an optional digit, '0' is a required digit, ',' asks for thousands
// groups and '.' marks the decimal point.
void TestFormat::formatFloat_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // 1234567.891 at two required decimals groups its whole part in threes: 1,234,567.89.
    QTest::newRow("grouped") << "#,##0.00" << 1234567.891 << "1,234,567.89";
    QTest::newRow("grouped negative") << "#,##0.00" << -1234.5 << "-1,234.50";
    QTest::newRow("grouped zero") << "#,##0.00" << 0.0 << "0.00";
    // Rounding 999.999 carries into a fourth whole digit, which then needs a separator: 1,000.00.
    QTest::newRow("carry adds a group") << "#,##0.00" << 999.999 << "1,000.00";
    // The double nearest 999999.995 lies just below the half, so the result stays at .99.
    QTest::newRow("exact value below a half") << "#,##0.00" << 999999.995 << "999,999.99";
    QTest::newRow("negative rounding to zero") << "#,##0.00" << -0.001 << "0.00";
    QTest::newRow("three digits, no group") << "#,##0" << 123.0 << "123";
    QTest::newRow("many groups") << "#,##0" << 1e15 << "1,000,000,000,000,000";
    // 266.66666 at four places gives 266.6667.
    QTest::newRow("four decimals") << "#,##0.0000" << 266.66666 << "266.6667";
    QTest::newRow("ungrouped") << "0.00" << 1234567.891 << "1234567.89";
    QTest::newRow("plain zero") << "0.00" << 0.0 << "0.00";
    QTest::newRow("optional whole digit") << "#0.00" << 0.5 << "0.50";
    // With no required whole digit, 0.5 loses its leading zero.
    QTest::newRow("no whole digit") << "#.00" << 0.5 << ".50";
    // A picture of optional digits only writes nothing at all for zero.
    QTest::newRow("only optional digits") << "#" << 0.0 << "";
    // Required whole digits pad on the left with zeros: 7 becomes 007.
    QTest::newRow("minimum whole digits") << "000" << 7.0 << "007";
    QTest::newRow("whole half away") << "0" << 2.5 << "3";
    QTest::newRow("whole half away negative") << "0" << -2.5 << "-3";
    // Optional decimals that would be zeros are dropped, along with the point.
    QTest::newRow("optional decimals dropped") << "0.##" << 2.0 << "2";
    QTest::newRow("optional decimals kept") << "0.##" << 1.5 << "1.5";
    // A required decimal stays even when it is zero. The optional one after it is dropped.
    QTest::newRow("required then optional") << "0.0#" << 2.0 << "2.0";
    // With one required and one optional decimal, 2.346 still rounds at two places: 2.35.
    QTest::newRow("required then optional rounded") << "0.0#" << 2.346 << "2.35";

    // Sections: positive; negative; zero.
    QTest::newRow("negative section") << "#,0.00;-#,0.00" << -1234.5 << "-1,234.50";
    // -0.004 rounds to zero, so the first section writes it, with no minus sign.
    QTest::newRow("negative section to zero") << "#,0.00;-#,0.00" << -0.004 << "0.00";
    QTest::newRow("negative section whole") << "#,0;-#,0" << -1234567.5 << "-1,234,568";
    QTest::newRow("negative section decimals") << "#,0.0000;-#,0.0000" << 1234.56789 << "1,234.5679";
    // The negative section writes its own sign text around the absolute value: -5.5 gives (5.50).
    QTest::newRow("bracketed negative") << "0.00;(0.00)" << -5.5 << "(5.50)";
    // A third section replaces the whole output for zero.
    QTest::newRow("zero section") << "0.00;(0.00);Nil" << 0.0 << "Nil";
    // The zero section is chosen after rounding, so -0.001 is written as Nil.
    QTest::newRow("zero section after rounding") << "0.00;(0.00);Nil" << -0.001 << "Nil";
    QTest::newRow("zero section unused") << "0.00;(0.00);Nil" << 5.0 << "5.00";
    // An empty negative section falls back to the first section, with a minus sign added.
    QTest::newRow("empty negative section") << "0.00;;Nil" << -5.0 << "-5.00";
    // An empty zero section also falls back to the first section.
    QTest::newRow("empty zero section") << "0.00;(0.00);" << 0.0 << "0.00";
    // Once the negative section rounds to zero, zero is written by the first.
    QTest::newRow("negative rounds to zero with first") << "0.000;(0.0)" << -0.04 << "0.000";

    // Literal text.
    QTest::newRow("quoted prefix") << "\"£\"#,##0.00" << 1234.5 << "£1,234.50";
    // Single quotes mark literal text just as double quotes do. The quotes themselves are not
    // written.
    QTest::newRow("single-quoted suffix") << "0.00 'p'" << 12.5 << "12.50 p";
    // Inside quotes, '#', ';' and '0' are literal. The semicolon here does not start a new
    // section.
    QTest::newRow("quoted placeholders and semicolon") << "\"#;0\"0" << 5.0 << "#;05";
    // Characters that are not placeholders are copied even without quotes.
    QTest::newRow("unquoted prefix") << "£#,##0" << 1500.0 << "£1,500";
    QTest::newRow("unquoted suffix") << "0.00p" << 12.5 << "12.50p";

    // An empty picture falls back to a plain general form: 2.5 stays 2.5.
    QTest::newRow("empty picture") << "" << 2.5 << "2.5";
}

// Runs usrFormatFloat on one row and compares the text exactly.
void TestFormat::formatFloat()
{
    QFETCH(QString, picture);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(usrFormatFloat(picture, value), expected);
}

// The rows show usrSummaryNumber first keeping seven significant digits, then rounding half away
// from zero to the given decimals. The thousands flag chooses grouping.
void TestFormat::summaryNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("thousands");
    QTest::addColumn<QString>("expected");
    QTest::newRow("units in issue") << 1234.5 << 2 << true << "1,234.50";
    QTest::newRow("unit value") << 123.45678 << 4 << false << "123.4568";
    // 12345678.9 keeps seven digits, 12345680, and then gains its two decimals: 12,345,680.00.
    QTest::newRow("eighth digit dropped") << 12345678.9 << 2 << true << "12,345,680.00";
    // 987654321 keeps seven digits, 987654300.
    QTest::newRow("nine digits") << 987654321.0 << 2 << true << "987,654,300.00";
    QTest::newRow("half goes up") << 1234567.5 << 2 << true << "1,234,568.00";
    // 1234566.5 goes up to 1234567. Half-to-even would keep 1234566.
    QTest::newRow("half goes up from even") << 1234566.5 << 2 << true << "1,234,567.00";
    QTest::newRow("negative half goes down") << -1234567.5 << 2 << true << "-1,234,568.00";
    // 123.45665 is held as 123.456649999...: below the half.
    QTest::newRow("binary value below the half") << 123.45665 << 4 << false << "123.4566";
    // Seven digits give 12.34500, whose half then goes up.
    QTest::newRow("rounded twice") << 12.344996 << 2 << true << "12.35";
    // At seven digits this is 0.123456 followed by a 7 or an 8. Either way, four places give
    // 0.1235.
    QTest::newRow("below one") << 0.12345675 << 4 << false << "0.1235";
    // Leading zeros are not significant: 0.0012345678 at four places gives 0.0012.
    QTest::newRow("tiny") << 0.0012345678 << 4 << false << "0.0012";
    QTest::newRow("smallest double") << 4.9e-324 << 2 << true << "0.00";
    QTest::newRow("zero") << 0.0 << 2 << true << "0.00";
    QTest::newRow("negative rounding to zero") << -0.001 << 2 << true << "0.00";
    // With zero decimals there is no point, and 2.5 goes away from zero to 3.
    QTest::newRow("no decimals") << 2.5 << 0 << true << "3";
}

// QTEST fetches the "expected" column itself, so that column needs no QFETCH.
void TestFormat::summaryNumber()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(bool, thousands);
    QTEST(pell::usrSummaryNumber(value, decimals, thousands), "expected");
}

// The picture column here holds a selector that namedPictures maps to a function. It is not a
// format picture.
void TestFormat::namedPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Seven whole digits keep all their figures: 1550285.85 is written as it is. The summaryNumber
    // rows show seven significant digits being kept, which would turn this value into
    // 1,550,286.00.
    QTest::newRow("money grouped, seven digits") << "moneyGrouped" << 1550285.85 << "1,550,285.85";
    QTest::newRow("money grouped, loss") << "moneyGrouped" << -1234.5 << "-1,234.50";
    QTest::newRow("money signed, loss") << "moneySigned" << -1234567.891 << "-1,234,567.89";
    // A loss that rounds to nothing is written as 0.00, with no minus sign.
    QTest::newRow("money signed, a loss that rounds to nothing") << "moneySigned" << -0.004 << "0.00";
    QTest::newRow("units") << "units" << 1000.25 << "1,000.25";
    // usrShareCount takes a whole qint64. The double from the table is converted by the cast in
    // namedPictures.
    QTest::newRow("shares, whole") << "shares" << 1234567.0 << "1,234,567";
    QTest::newRow("shares, none") << "shares" << 0.0 << "0";
    // 80.125 is exact in binary, so half away from zero gives 80.13.
    QTest::newRow("pence") << "pence" << 80.125 << "80.13";
    QTest::newRow("unit value, four places") << "unitValue" << 137.32706 << "137.3271";
    // The unit value picture groups thousands and always writes four decimals.
    QTest::newRow("unit value, thousands") << "unitValue" << 1234.5 << "1,234.5000";
}

// Picks the function by the row's selector. The final else handles "unitValue" and any selector
// not listed above.
void TestFormat::namedPictures()
{
    QFETCH(QString, picture);
    QFETCH(double, value);
    QString text;
    if (picture == QLatin1String("moneyGrouped"))
        text = pell::usrMoneyGrouped(value);
    else if (picture == QLatin1String("moneySigned"))
        text = pell::usrMoneySigned(value);
    else if (picture == QLatin1String("units"))
        text = pell::usrUnits(value);
    else if (picture == QLatin1String("shares"))
        text = pell::usrShareCount(qint64(value));
    else if (picture == QLatin1String("pence"))
        text = pell::usrPence(value);
    else
        text = pell::usrUnitValuePence(value);
    QTEST(text, "expected");
}

// The separator column is passed to setDateSeparatorOverride. A '/' in a picture becomes that
// separator, while other literal characters stay as they are.
void TestFormat::formatDateTime_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("expected");  // ":" stands for the time separator

    // Every field of this date and time differs from the others: day 5, month 4, hour 9, minute 7,
    // second 3. That makes swapped or mistaken fields show up in the output.
    const QDateTime wednesday(QDate(2006, 4, 5), QTime(9, 7, 3));

    QTest::newRow("day first") << "dd/mm/yyyy" << QChar(u'/') << wednesday << "05/04/2006";
    // The '/' in the picture becomes the override '.'.
    QTest::newRow("user's separator") << "dd/mm/yyyy" << QChar(u'.') << wednesday << "05.04.2006";
    QTest::newRow("short fields") << "d/m/yy" << QChar(u'-') << wednesday << "5-4-06";
    // A literal '.' in the picture is not replaced by the separator.
    QTest::newRow("literal point") << "dd.mm.yy" << QChar(u'/') << wednesday << "05.04.06";
    // Field letters are matched in any case.
    QTest::newRow("any case") << "DD.Mm.YYYY" << QChar(u'/') << wednesday << "05.04.2006";
    // The year 2000 in two digits is 00, and the day has no leading zero under 'd'.
    QTest::newRow("turn of the century") << "d/m/yy" << QChar(u'/') << QDateTime(QDate(2000, 1, 9), QTime(0, 0))
                                         << "9/1/00";
    // Four letters give the full day or month name, three give the short one. The names are
    // English.
    QTest::newRow("names") << "dddd d mmmm, ddd d mmm" << QChar(u'/') << wednesday
                           << "Wednesday 5 April, Wed 5 Apr";

    // "m" is the minute straight after an hour, the month anywhere else.
    QTest::newRow("stamp") << "yyyy-mm-dd-hh:mm:ss" << QChar(u'/') << wednesday << "2006-04-05-09:07:03";
    // 'm' straight after 'h' is the minute (7), not the month (4).
    QTest::newRow("short time") << "h:m:s" << QChar(u'/') << wednesday << "9:7:3";
    // 'n' is always the minute.
    QTest::newRow("minutes by n") << "hh:nn" << QChar(u'/') << wednesday << "09:07";
    // A space between the hour and 'mm' still counts as straight after an hour.
    QTest::newRow("minutes after space") << "hh mm" << QChar(u'/') << wednesday << "09 07";
    // 'mm' before the hour is the month.
    QTest::newRow("month before hour") << "mm hh" << QChar(u'/') << wednesday << "04 09";
    // Another field between the hour and 'mm' makes it the month again.
    QTest::newRow("month after another field") << "hh dd mm" << QChar(u'/') << wednesday << "09 05 04";
    // Three or more m's are always the month name, even after an hour.
    QTest::newRow("month name after hour") << "hh mmm" << QChar(u'/') << wednesday << "09 Apr";

    // Quoted text is copied, letters and separators alike.
    QTest::newRow("quoted words") << "'Dated' dd/mm/yy" << QChar(u'.') << wednesday << "Dated 05.04.06";
    // Quoted "d/m" is copied unchanged, and its '/' is not replaced by the separator.
    QTest::newRow("quoted separators") << "\"d/m\" d" << QChar(u'.') << wednesday << "d/m 5";
}

// Runs usrFormatDateTime on one row with the row's separator in force.
void TestFormat::formatDateTime()
{
    QFETCH(QString, picture);
    QFETCH(QChar, separator);
    QFETCH(QDateTime, when);
    QFETCH(QString, expected);

    setDateSeparatorOverride(separator);
    // The expected texts write the time separator as ':'. It is swapped for timeSeparator() here,
    // so the rows hold whatever separator is in use.
    expected.replace(u':', timeSeparator());
    QCOMPARE(usrFormatDateTime(picture, when), expected);
}

// usrFormatDate still accepts time fields and gives them the value midnight.
void TestFormat::dateOnlyIsAtMidnight()
{
    setDateSeparatorOverride(u'/');
    const QString expected = QStringLiteral("05/04/2006 00:00").replace(u':', timeSeparator());
    // hh:nn on a bare QDate gives 00:00.
    QCOMPARE(usrFormatDate(u"dd/mm/yyyy hh:nn", QDate(2006, 4, 5)), expected);
}

// An invalid date gives an empty QString rather than text or an error. A QDateTime with an invalid
// date counts as invalid even when its time is valid.
void TestFormat::invalidDatesGiveNothing()
{
    QCOMPARE(usrFormatDate(u"dd/mm/yyyy", QDate()), QString());
    QCOMPARE(usrFormatDateTime(u"dd/mm/yyyy", QDateTime()), QString());
    QCOMPARE(usrFormatDateTime(u"dd/mm/yyyy", QDateTime(QDate(), QTime(12, 0))), QString());
}

// Figures are read back by other programs and month names belong to English
// reports, so a German default locale must change nothing.
void TestFormat::textIgnoresTheUserLocale()
{
    // A German default locale would use comma decimals, point grouping and German month names.
    // Each check below expects the English and C-style forms regardless.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setDateSeparatorOverride(u'/');

    // %d writes 1234567 without grouping, and every decimal point stays '.'.
    QCOMPARE(usrFormat(u"%f %.3f %g %d", {1234.5, 0.5, 0.25, 1234567}), QStringLiteral("1234.50 0.500 0.25 1234567"));
    QCOMPARE(usrFormatFloat(u"#,##0.00", 1234567.5), QStringLiteral("1,234,567.50"));
    QCOMPARE(usrFormatDate(u"dddd d mmmm yyyy", QDate(2006, 3, 5)), QStringLiteral("Sunday 5 March 2006"));
}

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
