#pragma once
// The four layouts of the investment club certificate, drawn on the report
// engine's page model in millimetres from the sheet's corner (A4, no
// margins): side 1 and side 2, each as the form was up to 2008 and as it
// has been since 2009. Pure functions of the form files' contents, so that
// every page is tested without a window or a printer.

#include "FormFiles.h"
#include "ReportModel.h"

namespace taxprint {

// The wording this suite chose where the forms leave it open.
inline const QString kSubstituteFormLabel = QStringLiteral("Substitute form");
inline const QString kOldWordmark = QStringLiteral("Inland Revenue");
inline const QString kTaxAuthorityWebAddress = QStringLiteral("www.hmrc.gov.uk");

// Side 1: one portrait page per member line.
pell::report::ReportDocument usrLayoutMember(const FormData& data);    // up to 2008 ("rptMember")
pell::report::ReportDocument usrLayoutMember09(const FormData& data);  // from 2009 ("rptMember09")

// Side 2: one landscape page per member line, more when his gains rows
// overflow the schedule; the totals row after his last row when asked for.
pell::report::ReportDocument usrLayoutCG(const FormData& data, bool showTotals);    // "rptCG"
pell::report::ReportDocument usrLayoutCG09(const FormData& data, bool showTotals);  // "rptCG09"

// The layout of the side for the year of the first member line. A file
// without a member line has no year; it gets the older layouts and no page.
pell::report::ReportDocument usrLayoutSide1(const FormData& data);
pell::report::ReportDocument usrLayoutSide2(const FormData& data, bool showTotals);

}  // namespace taxprint
