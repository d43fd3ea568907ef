// Side 2 of the certificate in the edition used since 2009 ("rptCG09"):
// the schedule on a pale cyan frame with a light blue grid, dates printed
// dd/mm/yyyy, and the notes on the 2008 changes.

#include "FormFieldRules.h"
#include "FormLayouts.h"
#include "GainsSchedule.h"

namespace taxprint {

using namespace pell::report;

namespace {

// Twelve inner rules about 6.1 apart lie between the grid box's top at 46.6 and its foot at 125.7,
// making thirteen rows; thirteen 6.05 mm rows from 46.6 end at 125.25, inside the box.
const double kRowRules[] = {52.7, 58.7, 65.1, 70.9, 77.0, 83.1, 89.2, 95.2, 101.3, 107.4, 113.5, 119.6};

void headings(FormPage& p)
{
    // The pale cyan frame, from 12.2 to 129.7, holds the heading and the whole grid; the
    // schedule's stop line at 130.0 is just below its foot.
    p.box(12.4, 12.2, 271.7, 117.5, kLightBlue, kPaleCyan);
    p.text(15.1, 14.3, QStringLiteral("  Schedule of gains and losses made during the year"), formFont(14, true), kTeal);
    p.text(18.3, 21.7, QStringLiteral("include realised gains and losses only"), formFont(9, true));

    const FontStyle h = formFont(9);
    const FontStyle hint = formFont(9, false, true);
    p.text(18.5, 37.3, QStringLiteral("Date of sale"), h);
    p.text(18.0, 41.8, QStringLiteral("DD MM YYYY"), hint);
    p.text(43.7, 32.8, QStringLiteral("Date of"), h);
    p.text(43.7, 37.3, QStringLiteral("acquisition"), h);
    p.text(43.4, 41.8, QStringLiteral("DD MM YYYY"), hint);
    p.text(69.9, 37.0, QStringLiteral("Name of company and description of holding"), h);
    p.text(69.6, 41.5, QStringLiteral("for example, ordinary or preference share"), hint);
    p.text(165.4, 31.8, QStringLiteral("Club Details"), formFont(9, true), kTeal);
    p.text(226.0, 31.8, QStringLiteral("Member's Share"), formFont(9, true), kTeal);

    const FontStyle narrow = formFont(10, false, false, kNarrow);
    // Three two-line sub-headings per group, club then member, one over each amount column, with
    // the £ ending the lower line.
    const struct {
        double left;
        const char* top;
        const char* bottom;
    } subHeadings[] = {{162.7, "Net Sale", "proceeds  £"}, {183.9, "Capital", "gains £"}, {202.9, "Capital", "losses £"},
                       {222.5, "Net Sale", "proceeds  £"}, {243.2, "Capital", "gains £"}, {262.2, "Capital", "losses £"}};
    for (const auto& s : subHeadings) {
        p.text(s.left, 37.0, QString::fromUtf8(s.top), narrow);
        p.text(s.left, 41.5, QString::fromUtf8(s.bottom), narrow);
    }
}

void grid(FormPage& p)
{
    // The white row area sits over the cyan frame; its top at 46.6 is listTopMm, so the first row
    // starts on its edge.
    p.box(15.3, 46.6, 263.8, 79.1, kLightBlue, kWhite);
    for (double y : kRowRules)
        p.line(15.3, y, 279.1, y, kLightBlue);
    for (double x : {40.5, 66.4, 181.0, 201.1, 240.5, 260.1})
        p.line(x, 46.6, x, 125.7, kLightBlue);
    // The two group dividers rise to 31.2, through the Club Details and Member's Share headings,
    // while the other column rules start at the row area.
    for (double x : {160.9, 220.9})
        p.line(x, 31.2, x, 125.7, kLightBlue);
    // Underlines the group headings across both amount groups, leaving the date and name columns
    // open.
    p.line(160.9, 35.7, 278.9, 35.7, kLightBlue);
}

void notes(FormPage& p)
{
    const FontStyle text = formFont(8);
    // The notes start at 133.9, below the frame's foot at 129.7 and the schedule's stop line.
    p.text(12.4, 133.9, QStringLiteral("Notes"), formFont(10, true));
    p.text(12.2, 138.6, QStringLiteral("Shortly after 5 April the Treasurer or other officer of the club should:"), text);
    const struct {
        double top;
        const char* text;
    } bullets[] = {
        {143.1, "prepare two copies of this form for each member of the club to indicate the member's share of the "
                "income, and capital gains or losses of the club for the year to 5 April"},
        {147.6, "give one copy to the member, and"},
        {152.1, "send all second copies to the HM Revenue & Customs office dealing with the Investment club."},
    };
    for (const auto& b : bullets) {
        // A bold 14-point full stop, its dot level with the 8-point text.
        p.text(11.9, b.top - 2.3, QStringLiteral("."), formFont(14, true));
        p.text(15.1, b.top, QString::fromUtf8(b.text), text);
    }
    p.text(12.2, 157.4, QStringLiteral("The member should enter the details from this form onto their own Tax Return if "
                                       "one is received."),
           text);
    p.text(12.2, 161.9, QStringLiteral("Further information can be found at"), text);
    // Each differently styled piece of this sentence sits at its own fixed x, so rewording one
    // piece means moving the pieces after it.
    p.text(56.6, 161.9, kTaxAuthorityWebAddress, formFont(8, true));
    p.text(82.6, 161.9, QStringLiteral("look for"), text);
    p.text(92.6, 161.9, QStringLiteral("Capital Gains Tax"), formFont(8, false, true));
    p.text(115.9, 161.9, QStringLiteral("or"), text);
    p.text(119.6, 161.9, QStringLiteral("Investment Clubs"), formFont(8, false, true));
    p.text(142.6, 161.9, QStringLiteral("within the"), text);
    p.text(155.3, 161.9, QStringLiteral("Search"), formFont(8, false, true));
    p.text(165.4, 161.9, QStringLiteral("facility, or contact your local HMRC office."), text);
    p.text(12.2, 166.4,
           QStringLiteral("Finance Act 2008 made changes to Capital Gains Tax for disposals taking place after 6 April "
                          "2008, which abolished taper relief and indexation allowance (which had been"),
           text);
    p.text(12.2, 170.9,
           QStringLiteral("frozen at April 1998), and made it compulsory for the cost of any asset held at 31 March "
                          "1982 to be rebased to its market value at that date."),
           text);
}

ScheduleGeometry geometry()
{
    ScheduleGeometry g;
    g.listTopMm = 46.6;
    g.rowHeightMm = 6.05;
    g.rowTextOffsetMm = 1.3;
    // With 13 rows the last ends at 125.25, and 125.25 + 5.82 passes 130.0, so the totals go to a
    // second page; with 12 rows they end at 125.02 and fit.
    g.stopLineMm = 130.0;
    g.totalsHeightMm = 5.82;
    g.totalsTextOffsetMm = 1.3;
    g.dateSoldLeft = 19.8;
    g.dateAcquiredLeft = 45.5;
    g.nameLeft = 68.3;
    g.nameRight = 122.2;
    g.typeRight = 158.2;
    const double rights[6] = {179.9, 200.0, 219.9, 239.4, 258.8, 277.3};
    std::copy(std::begin(rights), std::end(rights), g.amountRights);
    // Just inside the column rules (160.9, 181.0, 201.1, 220.9, 240.5, 260.1).
    const double lefts[6] = {161.7, 181.8, 201.9, 221.7, 241.3, 260.9};
    std::copy(std::begin(lefts), std::end(lefts), g.amountLefts);
    // This grid prints no slashes, so the date text brings its own from usrGainsDateText.
    g.dateText = usrGainsDateText;
    g.fixedParts = [](FormPage& p, const FormMemberLine& m) {
        headings(p);
        grid(p);
        notes(p);
        // Every page, continuation pages included, is labelled "Page 2" as the certificate's
        // second side.
        p.text(143.1, 188.9, QStringLiteral("Page 2"), formFont(8, true));
        // The footer is right-aligned at 284.2, just past the frame's right edge at 284.1, and
        // below the notes' last line at 170.9.
        p.textRight(284.2, 193.1, m.field(member::Footer), formFont(8));
    };
    return g;
}

}  // namespace

ReportDocument usrLayoutCG09(const FormData& data, bool showTotals)
{
    ReportDocument document;
    document.title = QStringLiteral("Schedule of gains and losses");
    const ScheduleGeometry g = geometry();
    // Each member's pages stay together in file order, and with no member lines the document has
    // no pages.
    for (const FormMemberLine& m : data.members) {
        for (ReportPage& page : usrSchedulePages(g, m, showTotals))
            document.pages.push_back(std::move(page));
    }
    return document;
}

}  // namespace taxprint
