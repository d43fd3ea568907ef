#pragma once
// The member tax liability report laid out as pages: A4 upright in the
// club's page frame, "Member Tax Liability" with the tax period's text
// under it, one row per listed member ("Yes" under "Left Club" for a member
// who has left). The layout only places what TaxReportData holds.

#include "ReportModel.h"
#include "clubtax/TaxReportData.h"

#include <QDate>

pell::report::ReportDocument usrLayoutTaxReport(const TaxReportData& data, const QDate& printed = QDate::currentDate());
