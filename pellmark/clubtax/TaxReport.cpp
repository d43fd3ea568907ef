/*
 * Lays out the member tax liability report from TaxReportData that has already been read. The page
 * frame gets the title, the print date, the club name and the signature, with the period label
 * under the title. The members become one PrintedList of six columns. A single Section draws its
 * heading and each row from that list, and the finished document also carries the list as its
 * table.
 */
#include "clubtax/TaxReport.h"

#include "BandLayout.h"
#include "Dates.h"
#include "Format.h"
#include "ReportColumns.h"
#include "ReportFrame.h"
#include "Version.h"

#include <memory>

using namespace pell::report;

namespace {

const FontStyle kBody{QStringLiteral("Arial"), 10};
const FontStyle kBold{QStringLiteral("Arial"), 10, true};
constexpr double kRowMm = 5;

// Gives a column heading of one line, or of two when a lower line is passed.
QStringList lines(const char* upper, const char* lower = nullptr)
{
    return lower ? QStringList{QString::fromLatin1(upper), QString::fromLatin1(lower)}
                 : QStringList{QString::fromLatin1(upper)};
}

}  // namespace

ReportDocument usrLayoutTaxReport(const TaxReportData& data, const QDate& printed)
{
    BandReport report;
    const QString title = QStringLiteral("Member Tax Liability");
    // The tax period's text stands centred under the title.
    applyPageFrame(report, {title, pell::usrFormatDate(u"dd/mm/yyyy", printed), data.clubName, usrReportSignature(), {}},
                   data.periodLabel);
    report.title = title;

    // Date Joined gets 3 mm after it, which sets it apart from the Left Club column.
    ColumnPlan joined = ColumnPlan::date(22, lines("Date", "Joined"));
    joined.gapAfterMm = 3;
    // These six plans must match, in order, the six cells pushed for each row below.
    const std::vector<ColumnPlan> plans{ColumnPlan::wrapped(60, lines("Member"), 35, 2),
                                        ColumnPlan::figure(25, lines("Number", "Units Held")),
                                        ColumnPlan::figure(25, lines("Value", "Units Held")),
                                        ColumnPlan::figure(20, lines("% Tax", "Liability")),
                                        joined,
                                        ColumnPlan::date(14, lines("Left", "Club"))};
    std::vector<QStringList> rows;
    for (const TaxReportLine& line : data.lines)
        rows.push_back({line.fullName, pell::usrMoneySigned(line.unitsHeld), pell::usrMoneySigned(line.unitsValue),
                        pell::usrMoneySigned(line.percent), usrShortDate(line.joined),
                        line.left ? QStringLiteral("Yes") : QString()});
    // The list is shared because the heading and detail lambdas hold copies of it and are called
    // later, from layoutReport.
    const auto list = std::make_shared<const PrintedList>(
        PrintedList::sized(QString(), plans, std::move(rows), {}, kBody, kBold, report.page.printableWidth()));

    Section members;
    members.rowCount = int(list->rows.size());
    members.columnHeader = [list] { return list->columns.headings(listHeadingStyle(kBold), 2); };
    members.detail = [list](int r) { return list->columns.row(list->rows[size_t(r)], listRowStyle(kBody, kRowMm)); };
    report.sections.push_back(members);

    ReportDocument document = layoutReport(report);
    document.table = tableOf({list.get()});
    return document;
}
