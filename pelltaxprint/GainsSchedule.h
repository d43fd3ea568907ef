#pragma once
// The schedule of gains and losses that both side 2 layouts share: each
// member's rows listed down the printed grid, continued on a further page
// (fixed texts, grid, notes and footer again) when they pass the stop line,
// and the totals row after the last row, on the first page where it still
// fits above the stop line.

#include "FormDrawing.h"
#include "FormFiles.h"

#include <functional>

namespace taxprint {

struct ScheduleGeometry {
    double listTopMm = 0;         // top of the first row
    double rowHeightMm = 0;
    double rowTextOffsetMm = 0;   // from a row's top to its text's top
    double stopLineMm = 0;        // no row or totals row reaches below it
    double totalsHeightMm = 0;
    double totalsTextOffsetMm = 0;
    double dateSoldLeft = 0;
    double dateAcquiredLeft = 0;
    double nameLeft = 0;
    double nameRight = 0;
    double typeRight = 0;         // the share type, and "TOTALS"
    double amountRights[6] = {};  // club nett, gain, loss; member's the same
    double amountLefts[6] = {};   // each column's left rule: a figure never crosses it
    // How a date of the file prints on this layout.
    std::function<QString(const QString&)> dateText;
    // Everything on the page that does not depend on the rows.
    std::function<void(FormPage&, const FormMemberLine&)> fixedParts;
};

// The pages of one member: as many as his rows (and the totals row) need.
std::vector<pell::report::ReportPage> usrSchedulePages(const ScheduleGeometry& geometry, const FormMemberLine& member,
                                                       bool showTotals);

// The number of rows of a page that the geometry holds above its stop line.
int usrScheduleRowsPerPage(const ScheduleGeometry& geometry);

}  // namespace taxprint
