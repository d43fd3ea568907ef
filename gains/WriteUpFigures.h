#pragma once
// The figures and dates of the calculation write-up, appended straight onto
// the line being built.
//
// A share's write-up has several lines for every transaction, and each line
// written through the general pictures (pell::usrFormat, usrShortDate) read
// its picture, took every figure through its full exact decimal expansion and
// asked the locale for the date separator: the write-up cost several times
// the calculation itself. These write the same characters, for every value,
// by cheaper means: a figure is rounded once to whole hundredths (or
// thousandths) from the double's exact binary value, halves away from zero,
// and the digits come from std::to_chars. Figures too large to be held as
// whole hundredths, and dates outside the years 1000 to 9999, are handed to
// the general routines, so nothing is ever written differently.

#include <QDate>
#include <QString>

// Appends the value as usrFormat's "%.<decimals>f" writes it (decimals 0 to
// 6), right-justified in `width` characters.
void usrAppendFixed(QString& line, double value, int decimals, int width = 0);

// Appends the whole number as usrFormat's "%d" writes it, right-justified in
// `width` characters.
void usrAppendWhole(QString& line, qint64 value, int width = 0);

// Writes dates as usrShortDate does ("dd/mm/yyyy" with the user's date
// separator), given the separator once (pell::dateSeparator()) rather than
// asking the locale for every date.
class ShortDateWriter {
public:
    explicit ShortDateWriter(QChar separator) : m_separator(separator) {}
    void append(QString& line, const QDate& date) const;

private:
    QChar m_separator;
};
