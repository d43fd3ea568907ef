/*
 * Lays out the Summary and Summary Slips reports as one band section over a printed list of member
 * lines, on a landscape page. The page frame carries the title, print date and time, club and
 * signature. Both kinds share the column plans, the amount texts and the Interest heading. Summary
 * adds a column header and a footer with the totals and club block. Slips build a whole block per
 * member in the detail band. The list and a copy of the data are held by shared pointers that the
 * band functions capture.
 */
#include "TaxSummaryReports.h"

#include "BandLayout.h"
#include "Format.h"
#include "Dates.h"
#include "ReportColumns.h"
#include "ReportFrame.h"

#include <memory>

using namespace pell::report;

namespace {

const FontStyle kBody{QStringLiteral("Arial"), 9};
const FontStyle kBold{QStringLiteral("Arial"), 9, true};
const FontStyle kSlipTitle{QStringLiteral("Arial"), 10, true};
constexpr double kRowMm = 5;
// Columns run name 0, % 1, capital gain 2, UK 3, OS 4 and tax credits 5, so 6 is Zero Rate. The
// Interest heading spans from there to the right edge, taking in the investment-rate pair when it
// is present.
constexpr int kInterestFrom = 6;  // the first of the columns under "Interest"

// The amounts of a line in column order, the investment rate's only where
// the year has it.
QStringList amountTexts(const MemberShareLine& line, bool investment)
{
    // Seven amounts, or nine with the investment rate. With the name and percent added, a row has
    // 9 or 11 texts, one for each column plan.
    QStringList texts{pell::usrMoneySigned(line.capitalGain),   pell::usrMoneySigned(line.dividendsUK),
                      pell::usrMoneySigned(line.dividendsOverseas), pell::usrMoneySigned(line.taxCredit),
                      pell::usrMoneySigned(line.interestZero),  pell::usrMoneySigned(line.interestBasic),
                      pell::usrMoneySigned(line.interestBasicTax)};
    if (investment)
        texts << pell::usrMoneySigned(line.interestInvestment) << pell::usrMoneySigned(line.interestInvestmentTax);
    return texts;
}

std::vector<ColumnPlan> columnPlans(bool investment)
{
    std::vector<ColumnPlan> plans{ColumnPlan::wrapped(55, {QStringLiteral("Member name")}, 35, 2),
                                  ColumnPlan::figure(14, {QStringLiteral("%")}),
                                  ColumnPlan::figure(24, {QStringLiteral("Capital Gain")}),
                                  ColumnPlan::figure(24, {QStringLiteral("UK Dividends")}),
                                  ColumnPlan::figure(24, {QStringLiteral("OS Dividends")}),
                                  ColumnPlan::figure(22, {QStringLiteral("Tax Credits")}),
                                  ColumnPlan::figure(22, {QStringLiteral("Zero Rate")}),
                                  ColumnPlan::figure(22, {QStringLiteral("Basic Rate")}),
                                  ColumnPlan::figure(18, {QStringLiteral("Tax")})};
    if (investment) {
        plans.push_back(ColumnPlan::figure(22, {QStringLiteral("Inv. Rate")}));
        plans.push_back(ColumnPlan::figure(18, {QStringLiteral("Tax")}));
    }
    return plans;
}

// The column headings with "Interest" centred over its columns in the upper
// line, ruled off beneath it.
Band headings(const ColumnSet& columns)
{
    Band band = columns.headings(listHeadingStyle(kBold), 2);
    const double left = columns[kInterestFrom].x;
    const double right = columns.right();
    // "Interest" fills the upper heading line from 1 to 5.5, and the rule under it stops 2 short
    // of each end of the span.
    band.text({left, 1, right - left, 4.5}, QStringLiteral("Interest"), kBold, Qt::AlignCenter);
    band.line(left + 2, 5.5, right - 2, 5.5, 0.2);
    return band;
}

// "Club name" with the club's name, and the office held with the official.
Band clubAndOfficial(const TaxSummaryData& data)
{
    // Three rows of 5 plus 2 make 17: the two lines start at 2 and 7, leaving the last row blank
    // under the official.
    Band band(3 * kRowMm + 2);
    band.text({0, 2, 30, kRowMm}, QStringLiteral("Club name"), kBold);
    band.text({32, 2, 180, kRowMm}, data.clubName, kBody);
    band.text({0, 2 + kRowMm, 30, kRowMm}, data.officeHeld, kBold);
    band.text({32, 2 + kRowMm, 180, kRowMm}, data.officer, kBody);
    return band;
}

Band stacked(std::initializer_list<Band> parts)
{
    Band all;
    for (const Band& part : parts) {
        // Items are copied and shifted down by the heights stacked before their part. With a
        // heading of 8 followed by the headings band, the second band's items sit 8 lower; the
        // result's height is the sum of all the parts.
        for (ReportItem item : part.items) {
            translateItem(item, 0, all.height);
            all.items.push_back(item);
        }
        all.height += part.height;
    }
    return all;
}

}  // namespace

ReportDocument usrLayoutTaxSummary(const TaxSummaryData& data, const QDateTime& printed)
{
    BandReport report;
    report.page.orientation = Orientation::Landscape;
    const QString title = usrTaxSummaryTitle(data.kind, data.year);
    report.title = title;
    applyPageFrame(report, {title, usrShortDate(printed.date()) + QLatin1Char(' ') + printed.time().toString(QStringLiteral("hh:mm")),
                            data.clubName, usrTaxSummarySignature(), {}});

    auto list = std::make_shared<PrintedList>();
    std::vector<QStringList> rows;
    for (const MemberShareLine& member : data.members)
        rows.push_back(QStringList{member.calcName, pell::usrMoneySigned(member.percent)}
                       + amountTexts(member, data.investmentColumns));
    // Two empty texts stand under the name and percent columns so the totals line up with the
    // amounts. Only Summary passes them to the list.
    const QStringList totals =
        QStringList{QString(), QString()} + amountTexts(data.totals, data.investmentColumns);
    *list = PrintedList::sized(QString(), columnPlans(data.investmentColumns), rows,
                               data.kind == TaxSummaryKind::Summary ? totals : QStringList{}, kBody, kBold,
                               report.page.printableWidth());
    // The lambdas hold the list and a copy of the data by shared pointer, so they stay alive as
    // long as the section keeps those functions.
    auto shared = std::make_shared<const TaxSummaryData>(data);

    Section section;
    section.rowCount = static_cast<int>(list->rows.size());
    if (data.kind == TaxSummaryKind::Summary) {
        section.columnHeader = [list] { return headings(list->columns); };
        // Row r of the section is row r of the list, and rowCount keeps r within it.
        section.detail = [list](int r) { return list->columns.row(list->rows[size_t(r)], listRowStyle(kBody, kRowMm)); };
        section.footer = [list, shared] {
            return stacked({list->columns.totals(list->totals, listRowStyle(kBold, kRowMm)), clubAndOfficial(*shared)});
        };
    } else {
        // One block per member: its heading, the columns, the member's line
        // and the club with its official, kept together on a page.
        section.detail = [list, shared](int r) {
            Band heading(8);
            // The year text is appended as it stands after the fixed "5th April" wording.
            heading.text({0, 1, 200, 6}, QStringLiteral("Tax Apportionment for the year ended 5th April ") + shared->year,
                         kSlipTitle);
            // A gap of 6 closes each member's block before the next heading.
            Band gap(6);
            return stacked({heading, headings(list->columns), list->columns.row(list->rows[size_t(r)], listRowStyle(kBody, kRowMm)),
                            clubAndOfficial(*shared), gap});
        };
    }
    report.sections.push_back(section);
    ReportDocument document = layoutReport(report);
    // The same list, with its rows and totals, is also attached as the document's table.
    document.table = tableOf({list.get()});
    return document;
}
