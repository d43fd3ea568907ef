/*
 * Provides month names and numbers, month stepping, and the year arithmetic behind the UK tax
 * year, plus short date and time text built with the system's separators. usrCurrentTaxYear relies
 * on usrOneYearEarlier to place the start just after the previous 5 April. An invalid month number
 * or name raises PellError.
 */
#include "Dates.h"

#include "LocaleFormats.h"
#include "PellError.h"

#include <QStringList>

const QStringList& usrMonthNames()
{
    static const QStringList names = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

int usrMonthNameToId(const QString& name, QString* canonical)
{
    const QStringList& names = usrMonthNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            if (canonical)
                *canonical = names[i];
            // Months are numbered from 1, so index 0 ("January") returns 1.
            return i + 1;
        }
    }
    throw PellError(QStringLiteral("Invalid month name : \"%1\"").arg(name));
}

QString usrMonthIdToName(int month)
{
    if (month < 1 || month > 12)
        throw PellError(QStringLiteral("Invalid month id : \"%1\".").arg(month));
    return usrMonthNames().at(month - 1);
}

QString usrMonthYearCode(int month, int year, const QString& separator)
{
    if (month < 1 || month > 12)
        throw PellError(QStringLiteral("Invalid month."));
    return QStringLiteral("%1%2%3")
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

QString usrPeriodText(const QDate& start, const QDate& end)
{
    return QStringLiteral("%1 to %2")
        .arg(start.toString(QStringLiteral("dd.MM.yyyy")), end.toString(QStringLiteral("dd.MM.yyyy")));
}

void usrNextMonth(int& month, int& year)
{
    if (month >= 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

void usrPreviousMonth(int& month, int& year)
{
    if (month <= 1) {
        month = 12;
        --year;
    } else {
        --month;
    }
}

namespace {
QDate sameDayInYear(const QDate& date, int year)
{
    if (!date.isValid())
        return {};
    int day = date.day();
    if (date.month() == 2 && day == 29)
        day = 28;
    return QDate(year, date.month(), day);
}
}  // namespace

QDate usrOneYearLater(const QDate& date)
{
    return sameDayInYear(date, date.year() + 1);
}

QDate usrOneYearEarlier(const QDate& date)
{
    return sameDayInYear(date, date.year() - 1);
}

TaxPeriod usrCurrentTaxYear(const QDate& today)
{
    const QDate aprilFifth(today.year(), 4, 5);
    // A day on or before 5 April belongs to the year ending that 5 April. So 5 April 2005 gives 6
    // April 2004 to 5 April 2005, while 6 April 2005 gives 6 April 2005 to 5 April 2006.
    const QDate end = today <= aprilFifth ? aprilFifth : QDate(today.year() + 1, 4, 5);
    // The start is the day after the previous year's 5 April, which always makes it 6 April.
    return {usrOneYearEarlier(end).addDays(1), end};
}

QDate usrDateZero()
{
    return QDate(1899, 12, 30);
}

QString usrShortDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    const QChar sep = pell::dateSeparator();
    // The text is built by hand, so the order is always day, month, four-digit year, and only the
    // separator follows the system.
    return QStringLiteral("%1%2%3%4%5")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString usrLongTime(const QTime& time)
{
    const QChar sep = pell::timeSeparator();
    return QStringLiteral("%1%2%3%4%5")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(time.second(), 2, 10, QLatin1Char('0'));
}
