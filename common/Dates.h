#pragma once
// Month names, the UK tax year and the small date sums the club's rules use.

#include <QDate>
#include <QString>

struct TaxPeriod {
    QDate start;
    QDate end;
};

// "January" .. "December" for 1..12.
const QStringList& usrMonthNames();

// 1..12 for a full month name in any case; canonical receives the name as the
// table spells it. Raises PellError "Invalid month name : \"...\"".
int usrMonthNameToId(const QString& name, QString* canonical = nullptr);

// The month's name; raises PellError "Invalid month id : \"13\"." outside 1..12.
QString usrMonthIdToName(int month);

// "04/05" for month 4 of 2005 with separator "/"; raises "Invalid month."
QString usrMonthYearCode(int month, int year, const QString& separator);

// "dd.MM.yyyy to dd.MM.yyyy".
QString usrPeriodText(const QDate& start, const QDate& end);

// The month after (12 of one year becomes 1 of the next) and before.
void usrNextMonth(int& month, int& year);
void usrPreviousMonth(int& month, int& year);

// Same day and month a year later or earlier; 29 February becomes 28 February.
QDate usrOneYearLater(const QDate& date);
QDate usrOneYearEarlier(const QDate& date);

// The UK tax year (6 April to 5 April) that contains the given day.
TaxPeriod usrCurrentTaxYear(const QDate& today = QDate::currentDate());

// Day zero of the old platform's date numbering: 30 December 1899. Balances
// "from the beginning" start here.
QDate usrDateZero();

// A date in the short date format: day, month, four-digit year, joined by the
// system's date separator. Empty for a null date.
QString usrShortDate(const QDate& date);

// A time in the system's time format (hours, minutes, seconds).
QString usrLongTime(const QTime& time);
