#pragma once
// The report tax year: the tax year whose return is being prepared, chosen
// on the Tax Year page. The rules here need no table: the default year end,
// the year buttons, the saved dates, the questions on leaving the page, and
// the filters that pick the year's records.

#include "Dates.h"
#include "Filter.h"

#include <QDate>
#include <QString>
#include <optional>

// The 5 April a new tax year ends on when the club has no period yet. The
// tax year runs 6 April to 5 April, so on 5 April itself the year still
// running ends that day, as it does from January to 4 April. From 6 to 30
// April the answer is this 5 April too, just gone: the club's return for that
// year is what the treasurer is preparing then. From May on, next 5 April.
QDate usrDefaultTaxYearEnd(const QDate& today);

// "<< Year" and "Year >>": both dates a year back or on; 29 February
// becomes 28 February.
TaxPeriod usrReportYearBack(const TaxPeriod& year);
TaxPeriod usrReportYearForward(const TaxPeriod& year);

// A date as saved in the settings file, "yyyy-mm-dd", read by character
// positions: 1-4 the year, 6-7 the month, 9-10 the day. A value that does not
// convert is logged as "Error converting date '...': ..." and is absent; an
// empty one (never saved) is absent without a log line.
std::optional<QDate> usrReadSavedDate(const QString& text);
// The saved form of a date.
QString usrSavedDateText(const QDate& date);

// The question to ask before a changed report tax year is applied on leaving
// the Tax Year page, or empty when none is needed. Day and month of both
// boxes equal to the club tax period's: asked only when the years are not one
// apart. Otherwise the start or end day differs from the club's tax year.
QString usrReportYearLeaveQuestion(const TaxPeriod& boxes, const TaxPeriod& clubPeriod);

// The "Investment" interest rate applies only to years ending before 2009,
// compared as the club's rule always was: the end's year as four digits.
bool usrInvestmentRateEnabled(const QDate& reportEnd);

// The year's records, both days included.
Filter usrDividendsFilter(const TaxPeriod& year);  // ShrHist: dividends
Filter usrInterestFilter(const TaxPeriod& year);   // HkpAcct: "II" interest
Filter usrEventFilter(const TaxPeriod& year);      // ShrHist: sales
// Members: joined on or before the last day, and not left before the first.
Filter usrMemberYearFilter(const TaxPeriod& year);
