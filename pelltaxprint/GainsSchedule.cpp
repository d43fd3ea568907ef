/*
 * Spreads one member's gains rows over as many side 2 pages as they need, taking every position
 * and fixed text from the ScheduleGeometry a layout supplies. Each page gets the geometry's
 * fixedParts first, then rows from listTopMm down until the per-page count is used. The totals row
 * follows once all rows are placed and it fits. The six amount columns are read through
 * kAmountFields, whose order matches amountLefts and amountRights.
 */
#include "GainsSchedule.h"

#include "FormFieldRules.h"
#include "PellError.h"

namespace taxprint {

using namespace pell::report;

namespace {

constexpr int kAmountFields[6] = {gains::NettClub, gains::GainClub, gains::LossClub,
                                  gains::NettMember, gains::GainMember, gains::LossMember};

void drawRow(FormPage& page, const ScheduleGeometry& g, const QStringList& row, double top)
{
    const FontStyle font = formFont(10);
    const double textTop = top + g.rowTextOffsetMm;
    page.text(g.dateSoldLeft, textTop, g.dateText(row[gains::DateSold]), font);
    page.text(g.dateAcquiredLeft, textTop, g.dateText(row[gains::DateAcquired]), font);
    page.fieldText(g.nameLeft, textTop, g.nameRight, row[gains::ShareName], font);
    page.fieldTextRight(g.nameRight, g.typeRight, textTop, row[gains::ShareDesc], font);
    // The "NO_ENTRIES" row stands for an empty schedule: no figures.
    if (row[gains::ShareName] == kNoEntries)
        return;
    for (int c = 0; c < 6; ++c)
        page.fieldTextRight(g.amountLefts[c], g.amountRights[c], textTop,
                            usrFormFigure(usrFormAmountValue(row[kAmountFields[c]])), font);
}

void drawTotals(FormPage& page, const ScheduleGeometry& g, const FormMemberLine& member, double top)
{
    const double textTop = top + g.totalsTextOffsetMm;
    page.textRight(g.typeRight, textTop, QStringLiteral("TOTALS"), formFont(10, true));
    for (int c = 0; c < 6; ++c) {
        double sum = 0;
        for (const QStringList& row : member.gains)
            sum += usrFormAmountValue(row[kAmountFields[c]]);
        page.fieldTextRight(g.amountLefts[c], g.amountRights[c], textTop, usrFormFigure(sum), formFont(10));
    }
}

}  // namespace

// For the old layout, (147.0 - 49.2) / 7.41 = 13.2, so 13 rows; for the 2009 layout, (130.0 -
// 46.6) / 6.05 = 13.8, also 13.
int usrScheduleRowsPerPage(const ScheduleGeometry& g)
{
    // Counted in whole rows from the list's top; a hair of tolerance so that
    // a row ending exactly on the stop line is still on the page.
    return int((g.stopLineMm - g.listTopMm) / g.rowHeightMm + 1e-9);
}

std::vector<ReportPage> usrSchedulePages(const ScheduleGeometry& g, const FormMemberLine& member, bool showTotals)
{
    std::vector<ReportPage> pages;
    const int perPage = usrScheduleRowsPerPage(g);
    std::size_t next = 0;
    bool totalsDone = !showTotals;
    // A do-while, so a member with no gains rows still gets one page of fixed parts.
    do {
        FormPage page(true);
        g.fixedParts(page, member);
        double top = g.listTopMm;
        for (int onPage = 0; onPage < perPage && next < member.gains.size(); ++onPage, ++next) {
            drawRow(page, g, member.gains[next], top);
            top += g.rowHeightMm;
        }
        if (next == member.gains.size() && !totalsDone) {
            // On the old layout, 13 rows end at 145.53, and 145.53 + 7.67 passes 147.0, so the
            // totals move to a second page without rows.
            if (top + g.totalsHeightMm <= g.stopLineMm + 1e-9) {
                drawTotals(page, g, member, top);
                totalsDone = true;
            } else if (top == g.listTopMm) {
                throw PellError(QStringLiteral("The totals row does not fit on the schedule"));
            }
        }
        pages.push_back(page.take());
    } while (next < member.gains.size() || !totalsDone);
    return pages;
}

}  // namespace taxprint
