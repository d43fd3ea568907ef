#include "MemberReports.h"

#include "BandLayout.h"
#include "Format.h"
#include "ReportColumns.h"
#include "ReportFrame.h"
#include "Version.h"

#include <memory>

using namespace pell::report;

namespace {

const FontStyle kBody{QStringLiteral("Arial"), 9};
const FontStyle kHeading{QStringLiteral("Arial"), 9, true};

constexpr Colour kRowRule = 0xffc0c0c0u;

// Each member's row as tall as its longest column, with a faint rule beneath
// it to guide the eye across.
RowStyle rowStyle()
{
    RowStyle style;
    style.font = kBody;
    style.padMm = 0.8;
    style.vertical = Qt::AlignTop;
    style.ruleWidthMm = 0.1;
    style.ruleColour = kRowRule;
    return style;
}

HeadingStyle headingStyle()
{
    HeadingStyle style;
    style.font = kHeading;
    style.lineMm = 5;
    style.topPadMm = 1;
    style.ruleGapMm = 0.5;
    style.ruleWidthMm = 0.3;
    style.bottomPadMm = 0.5;
    return style;
}

// The frame both reports share: print date, title and page count at the top,
// club name and signature at the foot.
BandReport framedReport(const QString& title, const MemberReportData& data, const QDate& printed)
{
    BandReport report;
    applyPageFrame(report, {title, pell::usrFormatDate(u"dd/mm/yyyy", printed), data.clubName, usrReportSignature(), {}});
    return report;
}

// The report's one list of members under its headings.
ReportDocument layoutList(BandReport report, const std::vector<ColumnPlan>& plans,
                          std::vector<QStringList> rows, int headingLines,
                          const std::function<void(Band&, const ColumnSet&)>& overHeadings = {})
{
    const auto printed = std::make_shared<const PrintedList>(PrintedList::sized(
        QString(), plans, std::move(rows), {}, kBody, kHeading, report.page.printableWidth()));

    Section list;
    list.rowCount = int(printed->rows.size());
    list.columnHeader = [printed, headingLines, overHeadings] {
        Band band = printed->columns.headings(headingStyle(), headingLines);
        if (overHeadings)
            overHeadings(band, printed->columns);
        return band;
    };
    list.detail = [printed](int row) { return printed->columns.row(printed->rows[size_t(row)], rowStyle()); };
    report.sections.push_back(std::move(list));

    ReportDocument document = layoutReport(report);
    document.table = tableOf({printed.get()});
    return document;
}

// The telephone numbers as the details report prints them: the home number
// on the first line and the work number on the second, a number not kept
// left blank (its line stays, so a lone work number is still on the work
// line), and nothing at all when neither is kept.
QString phoneLines(const QString& home, const QString& work)
{
    const QString homeKept = home.trimmed();
    const QString workKept = work.trimmed();
    return workKept.isEmpty() ? homeKept : homeKept + QLatin1Char('\n') + workKept;
}

ColumnPlan textColumn(double widthMm, const QString& heading, double gapAfterMm = 2)
{
    return ColumnPlan::wrapped(widthMm, {heading}, 20, gapAfterMm);
}

ColumnPlan figureColumn(const QString& heading)
{
    return ColumnPlan::figure(23, {heading});
}

}  // namespace

ReportDocument usrLayoutMemberDetails(const MemberReportData& data, const QDate& printed)
{
    // Member, Address, Home/Work No., Joined, Notes: the notes take what is
    // left of the 185 mm.
    ColumnPlan joined;
    joined.widthMm = 18;
    joined.heading = {QStringLiteral("Joined")};
    joined.gapAfterMm = 2;
    const std::vector<ColumnPlan> plans{textColumn(42, QStringLiteral("Member")),
                                        textColumn(42, QStringLiteral("Address")),
                                        textColumn(30, QStringLiteral("Home/Work No,")), joined,
                                        textColumn(45, QStringLiteral("Notes"), 0)};
    std::vector<QStringList> rows;
    for (const MemberReportLine& m : data.lines)
        rows.push_back({m.fullName, m.address, phoneLines(m.homePhone, m.workPhone),
                        pell::usrFormatDate(u"dd.mm.yyyy", m.dateJoined), m.notes});
    return layoutList(framedReport(QStringLiteral("Member Details"), data, printed), plans, std::move(rows), 1);
}

ReportDocument usrLayoutMemberHoldings(const MemberReportData& data, const QDate& printed)
{
    // The name, then six figure columns of equal width across the rest.
    const std::vector<ColumnPlan> plans{textColumn(47, QStringLiteral("Member"), 0),
                                        figureColumn(QStringLiteral("Units Held")),
                                        figureColumn(QStringLiteral("Current Value")),
                                        figureColumn(QStringLiteral("Subs Paid")),
                                        figureColumn(QStringLiteral("Due")),
                                        figureColumn(QStringLiteral("Paid")),
                                        figureColumn(QStringLiteral("Profit/Loss"))};
    std::vector<QStringList> rows;
    for (const MemberReportLine& m : data.lines)
        rows.push_back({m.fullName, pell::usrUnits(m.unitsHeld), pell::usrMoneySigned(m.unitsValue),
                        pell::usrMoneySigned(m.subsToDate), pell::usrMoneySigned(m.cashDue),
                        pell::usrMoneySigned(m.cashRepaid), pell::usrMoneySigned(m.profit)});
    // "Withdrawals" stands over its two columns, ruled off above them.
    const auto withdrawals = [](Band& band, const ColumnSet& columns) {
        const HeadingStyle style = headingStyle();
        const double left = columns[4].x + 4;
        const double right = columns[5].right();
        band.text({left, style.topPadMm, right - left, style.lineMm}, QStringLiteral("Withdrawals"), kHeading,
                  Qt::AlignHCenter | Qt::AlignBottom);
        band.line(left, style.topPadMm + style.lineMm + 0.1, right, style.topPadMm + style.lineMm + 0.1, 0.2);
    };
    return layoutList(framedReport(QStringLiteral("Member Holdings"), data, printed), plans, std::move(rows), 2,
                      withdrawals);
}

ReportDocument usrMemberReport(ClubDatabase& database, MemberReportKind kind, MemberFilter filter,
                               const QDate& printDate)
{
    const MemberReportData data = usrReadMemberReport(database, filter);
    return kind == MemberReportKind::Details ? usrLayoutMemberDetails(data, printDate)
                                             : usrLayoutMemberHoldings(data, printDate);
}
