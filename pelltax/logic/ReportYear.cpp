/*
 * Date rules for the report tax year that need no table: the default year end, the year buttons,
 * and the saved-date text read and written. Also here are the question on leaving the page, the
 * investment-rate cut-off and the filters for each table's records of the year.
 */
#include "ReportYear.h"

#include "ErrorLog.h"
#include "Texts.h"

QDate usrDefaultTaxYearEnd(const QDate& today)
{
    // Every day of April answers this year's 5 April: up to the 5th it ends
    // the year still running, after it the year just ended.
    return QDate(today.month() <= 4 ? today.year() : today.year() + 1, 4, 5);
}

TaxPeriod usrReportYearBack(const TaxPeriod& year)
{
    // Start and end each move a year on their own, so the period keeps its days in both
    // directions.
    return {usrOneYearEarlier(year.start), usrOneYearEarlier(year.end)};
}

TaxPeriod usrReportYearForward(const TaxPeriod& year)
{
    return {usrOneYearLater(year.start), usrOneYearLater(year.end)};
}

std::optional<QDate> usrReadSavedDate(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;  // never saved: nothing to convert, nothing to report
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    // The positions are zero-based here: mid(0,4) takes the year, mid(5,2) the month and mid(8,2)
    // the day. The separators are never checked, so any character there is accepted.
    const int year = text.mid(0, 4).toInt(&yearOk);
    const int month = text.mid(5, 2).toInt(&monthOk);
    const int day = text.mid(8, 2).toInt(&dayOk);
    // All three ok flags and isValid must hold, so a month 13 or an unconverted part gives absent.
    const QDate date(year, month, day);
    if (yearOk && monthOk && dayOk && date.isValid())
        return date;
    // The whole text appears twice in the log line.
    usrWriteToLog(QStringLiteral("Error converting date '%1': %2")
                      .arg(text, QStringLiteral("'%1' is not a valid date").arg(text)));
    return std::nullopt;
}

QString usrSavedDateText(const QDate& date)
{
    // An invalid date gives an empty text, which usrReadSavedDate reads back as absent without a
    // log line.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString usrReportYearLeaveQuestion(const TaxPeriod& boxes, const TaxPeriod& clubPeriod)
{
    const auto sameDay = [](const QDate& a, const QDate& b) {
        // Only day and month are compared, and an invalid date never matches.
        return a.isValid() && b.isValid() && a.day() == b.day() && a.month() == b.month();
    };
    const QString cont = pell::kLineBreak + pell::kLineBreak + QStringLiteral("Continue?");
    if (sameDay(boxes.start, clubPeriod.start) && sameDay(boxes.end, clubPeriod.end)) {
        // With both days matching, the years must differ by exactly one; an end two years after
        // the start asks.
        if (boxes.end.year() - boxes.start.year() != 1)
            return QStringLiteral("The dates entered are not one year apart.") + cont;
        return {};
    }
    return QStringLiteral("Start or end day is different from Pellmark tax year.") + cont;
}

bool usrInvestmentRateEnabled(const QDate& reportEnd)
{
    // The year is zero-padded to four digits and compared as text. 2008 gives "2008", which sorts
    // before "2009", so the rate is enabled; from 2009 on it is not.
    return QStringLiteral("%1").arg(reportEnd.year(), 4, 10, QLatin1Char('0')) < QStringLiteral("2009");
}

Filter usrDividendsFilter(const TaxPeriod& year)
{
    // Both bounds use >= and <=, so records on the first and the last day are included.
    return (Field("SHH_TRANS_TYPE") == QStringLiteral("D")) && (Field("SHH_TRANS_DATE") >= year.start)
           && (Field("SHH_TRANS_DATE") <= year.end);
}

Filter usrInterestFilter(const TaxPeriod& year)
{
    return (Field("HKP_TYPE") == QStringLiteral("II")) && (Field("HKP_DATE") >= year.start)
           && (Field("HKP_DATE") <= year.end);
}

Filter usrEventFilter(const TaxPeriod& year)
{
    return (Field("SHH_TRANS_TYPE") == QStringLiteral("S")) && (Field("SHH_TRANS_DATE") >= year.start)
           && (Field("SHH_TRANS_DATE") <= year.end);
}

Filter usrMemberYearFilter(const TaxPeriod& year)
{
    // A member who joined by the end counts unless marked left before the start. With MEM_LEFT not
    // true he is kept whatever MEM_DATE_LEFT holds.
    return (Field("MEM_DATE_JOINED") <= year.end)
           && ((Field("MEM_LEFT") != true) || (Field("MEM_DATE_LEFT") >= year.start));
}
