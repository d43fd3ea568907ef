// Side 2 of the certificate as it was printed up to 2008 ("rptCG"): the
// schedule of gains and losses, black rules, dates printed as the file
// spaces them under two printed slashes.

#include "FormLayouts.h"
#include "GainsSchedule.h"

namespace taxprint {

using namespace pell::report;

namespace {

// Line width of the two heading bars, the schedule's and the notes'; the grid lines take the
// drawing default.
constexpr double kThick = 0.6;
// Fourteen horizontal rules about 7.4 apart bound thirteen rows, the count usrScheduleRowsPerPage
// gives for this geometry; a row starting at 49.2 with height 7.41 sits between two of them.
const double kRowRules[] = {48.9, 56.4, 63.8, 71.2, 78.8, 86.3, 93.4, 100.8, 108.2, 115.6, 123.0, 130.4, 137.8, 145.3};

void headings(FormPage& p)
{
    p.box(17.5, 10.1, 262.2, 6.6, kBlack, kNoColour, kThick);
    p.text(18.3, 10.8, QStringLiteral("  Schedule of gains and losses made in the year"), formFont(12, true));
    p.text(17.5, 18.5, QStringLiteral("include realised gains and losses only"), formFont(10, false, true));

    const FontStyle h = formFont(9);
    p.text(23.3, 33.6, QStringLiteral("Date of sale"), h);
    p.text(54.8, 32.0, QStringLiteral("Date of"), h);
    p.text(52.4, 35.5, QStringLiteral("acquisition"), h);
    p.text(89.7, 31.5, QStringLiteral("Name of company and description of holding"), h);
    p.text(90.8, 34.9, QStringLiteral("(for example, Ordinary or Preference share)"), formFont(9, false, true));
    p.text(183.9, 31.8, QStringLiteral("Club Details"), h);
    p.text(237.1, 31.8, QStringLiteral("Member's Share"), h);

    const FontStyle narrow = formFont(8, false, false, kNarrow);
    // The net proceeds sub-heading for the club's group and, 59 mm to the right, for the member's
    // group.
    for (const double shift : {0.0, 59.0}) {
        p.text(167.5 + shift, 39.7, QStringLiteral("Net Sale"), narrow);
        p.text(167.2 + shift, 42.1, QStringLiteral("proceeds"), narrow);
        p.text(171.2 + shift, 45.2, QStringLiteral("£"), narrow);
    }
    p.text(184.4, 42.1, QStringLiteral("Capital Gains"), narrow);
    p.text(190.8, 45.2, QStringLiteral("£"), narrow);
    p.text(203.2, 42.1, QStringLiteral("Capital Losses"), narrow);
    p.text(209.8, 45.2, QStringLiteral("£"), narrow);
    p.text(242.6, 42.1, QStringLiteral("Capital Gains"), narrow);
    p.text(249.2, 45.2, QStringLiteral("£"), narrow);
    p.text(261.1, 42.1, QStringLiteral("Capital Losses"), narrow);
    p.text(267.8, 45.2, QStringLiteral("£"), narrow);
}

void grid(FormPage& p)
{
    // The top rule at 23.0 closes the schedule's frame; the heading texts between 31.5 and 45.2
    // sit inside it.
    p.line(17.5, 23.0, 278.4, 23.0);
    // Column rules stop at 145.5, just below the last row rule and above the stop line at 147.0.
    for (double x : {17.5, 45.0, 73.3, 161.9, 220.1, 278.1})
        p.line(x, 23.0, x, 145.5);
    // Separates the group headings from the sub-headings, over the six amount columns only.
    p.line(161.9, 39.7, 278.1, 39.7);
    for (double x : {181.2, 200.8, 239.7, 259.0})
        p.line(x, 39.7, x, 145.5);
    for (double y : kRowRules)
        p.line(17.5, y, 278.1, y);
    // Printed slashes for each of thirteen rows at the schedule's 7.41 pitch; 51.3 is listTopMm
    // 49.2 plus rowTextOffsetMm 2.1, so the file's spaced dates land on the same baseline between
    // them.
    for (int r = 1; r <= 13; ++r) {
        const double top = 51.3 + 7.41 * (r - 1);
        p.text(26.2, top, QStringLiteral("/       /"), formFont(10));
        p.text(54.0, top, QStringLiteral("/       /"), formFont(10));
    }
}

void notes(FormPage& p)
{
    p.box(17.5, 149.0, 262.2, 6.6, kBlack, kNoColour, kThick);
    p.text(18.3, 149.8, QStringLiteral("  Notes"), formFont(12, true));
    const FontStyle number = formFont(8, true);
    const FontStyle text = formFont(8);
    const FontStyle bullet = formFont(14, true);
    // Numbered notes print their mark at 18.6 and their text at 24.1; bullet lines indent to 29.1
    // under the note before them.
    const struct {
        double top;
        const char* mark;  // a note's number, or nullptr for a bullet
        const char* text;
    } lines[] = {
        {158.5, "1", "Shortly after 5 April the Treasurer or other officer of the club should"},
        {162.2, nullptr, "prepare two copies of this form for each member of the club to indicate the member's share of "
                         "the income and capital gains or losses of the club for the year to 5 April,"},
        {165.9, nullptr, "give one copy to the member, and"},
        {169.6, nullptr, "send all second copies to your Inland Revenue office."},
        {173.3, "2", "The member is required to enter the details from this form onto their own personal Tax Return "
                     "form."},
        {177.0, "3", "Booklet CGT1 provides detailed information on capital gains matters."},
        {180.7, "4", "The capital gains computed by the club are shown above before any Taper Relief. Each member is "
                     "responsible for calculating their own entitlement to Taper Relief (if any)."},
        {184.4, "5", "When computing Taper Relief, to determine the qualifying holding period use the later of"},
        {188.1, nullptr, "the date the club acquired the asset, or"},
        {191.8, nullptr, "the date you joined the club, or"},
        {195.5, nullptr, "6 April 1998."},
    };
    for (const auto& line : lines) {
        if (line.mark) {
            p.text(18.6, line.top, QString::fromLatin1(line.mark), number);
            p.text(24.1, line.top, QString::fromUtf8(line.text), text);
        } else {
            // A bold 14-point full stop, its dot level with the 8-point text.
            p.text(25.4, line.top - 2.3, QStringLiteral("."), bullet);
            p.text(29.1, line.top, QString::fromUtf8(line.text), text);
        }
    }
}

ScheduleGeometry geometry()
{
    ScheduleGeometry g;
    g.listTopMm = 49.2;
    g.rowHeightMm = 7.41;
    g.rowTextOffsetMm = 2.1;
    // The stop line lies between the last row rule at 145.3 and the notes bar at 149.0, so neither
    // a row nor the totals overlaps the notes.
    g.stopLineMm = 147.0;
    // The totals need 7.67, a little more than a row, so the space left after the last row must
    // exceed the row height.
    g.totalsHeightMm = 7.67;
    g.totalsTextOffsetMm = 2.4;
    g.dateSoldLeft = 20.9;
    g.dateAcquiredLeft = 48.7;
    g.nameLeft = 75.7;
    g.nameRight = 129.6;
    g.typeRight = 160.3;
    const double rights[6] = {180.2, 199.5, 219.1, 238.4, 257.7, 276.8};
    std::copy(std::begin(rights), std::end(rights), g.amountRights);
    // Just inside the column rules (161.9, 181.2, 200.8, 220.1, 239.7, 259.0).
    const double lefts[6] = {162.7, 182.0, 201.6, 220.9, 240.5, 259.8};
    std::copy(std::begin(lefts), std::end(lefts), g.amountLefts);
    // The file spaces the day, month and year to sit between the slashes.
    g.dateText = [](const QString& date) { return date; };
    g.fixedParts = [](FormPage& p, const FormMemberLine& m) {
        headings(p);
        grid(p);
        notes(p);
        // The member line's footer text, right-aligned to 278.9 below the last note at 195.5;
        // every continuation page repeats it.
        p.textRight(278.9, 195.8, m.field(member::Footer), formFont(8));
    };
    return g;
}

}  // namespace

ReportDocument usrLayoutCG(const FormData& data, bool showTotals)
{
    ReportDocument document;
    // The title matches usrLayoutCG09's; the two functions differ only in the geometry passed to
    // usrSchedulePages.
    document.title = QStringLiteral("Schedule of gains and losses");
    const ScheduleGeometry g = geometry();
    // Members keep file order and each member's pages stay together, so a continuation page
    // directly follows its first page.
    for (const FormMemberLine& m : data.members) {
        for (ReportPage& page : usrSchedulePages(g, m, showTotals))
            document.pages.push_back(std::move(page));
    }
    return document;
}

}  // namespace taxprint
