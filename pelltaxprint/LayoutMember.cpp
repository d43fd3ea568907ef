// Side 1 of the certificate as it was printed up to 2008 ("rptMember").

#include "FormDrawing.h"
#include "FormFieldRules.h"
#include "FormLayouts.h"

namespace taxprint {

using namespace pell::report;

namespace {

// Fill for the body area behind every box; header paints it before the boxes are drawn, so the
// white boxes drawn later sit on top of it.
constexpr Colour kBodyGrey = 0xffeceef7u;  // (236, 238, 247)
// Height of every single-line data box. The NI ticks are measured up from its bottom edge: 88.6 +
// 7.9 - 2.0 = 94.5 to 96.5.
constexpr double kBoxHeight = 7.9;
// Line width passed only to the two heading bars (income and declaration); the other boxes use the
// default width of box.
constexpr double kThick = 0.6;  // outline of the heading bars

// Drawn as a separate text over the date box, 9.0 mm right of the date in the details and 9.2 mm
// right of it in the declaration, whatever the date field holds.
const QString kDateSlashes = QStringLiteral("/             /");

// Only the year is read from the member line. The grey body is given as corners 16.4/43.9 to
// 196.8/278.8, so its size works out to 180.4 by 234.9.
void header(FormPage& p, const FormMemberLine& m)
{
    // The wordmark, typeset in the box where the old form had its bitmap.
    p.box(35.7, 16.7, 39.9, 12.2, kNoColour, kWhite);
    // Centred across the same 39.9-wide span as the white box drawn just before it.
    p.textCentred(35.7, 39.9, 18.6, kOldWordmark, formFont(14, true, false, kSerif));
    p.text(108.7, 16.9, QStringLiteral("Investment  Club  Certificate"), formFont(20, true, true, kSerif));
    p.text(20.4, 37.8, QStringLiteral("Year ended 5 April"), formFont(11, true));
    p.text(56.1, 37.6, m.field(member::StaticYear), formFont(12, true));
    p.fill(16.4, 43.9, 196.8 - 16.4, 278.8 - 43.9, kBodyGrey);
    p.dottedBox(16.4, 43.9, 196.8 - 16.4, 278.8 - 43.9);
}

// Left column: name, address and postcode. Right column: the three references and the NI number.
// Below them are the share box and the joining date. Each fieldText is given its box's right edge
// as its limit, for example 22.0 + 83.3 = 105.3.
void memberDetails(FormPage& p, const FormMemberLine& m)
{
    const FontStyle data = formFont(12);
    const FontStyle label = formFont(9);
    const FontStyle note = formFont(8, false, true);

    p.box(22.0, 50.3, 83.3, kBoxHeight, kBlack, kWhite);
    p.text(23.0, 50.5, QStringLiteral("Member's name"), label);
    p.fieldText(47.6, 51.9, 105.3, m.field(member::Name), data);

    // The three lines come from Address1 + i, so the address fields must be numbered one after
    // another. Each text sits 1.9 mm below its box top.
    const double addressTops[] = {59.8, 67.5, 75.4};
    const double addressBoxes[] = {57.9, 65.6, 73.3};
    for (int i = 0; i < 3; ++i) {
        p.box(22.0, addressBoxes[i], 83.3, kBoxHeight, kBlack, kWhite);
        p.fieldText(37.6, addressTops[i], 105.3, m.field(member::Address1 + i), data);
    }
    // Drawn after the boxes so the white fill does not cover it. It shares the first address box,
    // which is why the data starts at 37.6, clear of the label at 23.0.
    p.text(23.0, 58.2, QStringLiteral("Address"), label);
    p.box(22.0, 81.0, 83.3, kBoxHeight, kBlack, kWhite);
    p.text(23.0, 81.2, QStringLiteral("Postcode"), label);
    p.fieldText(37.6, 82.8, 105.3, m.field(member::PostCode), data);

    // Each reference label sits 3.7 mm above its box and the data 1.6 to 1.9 mm below the box top.
    // The boxes are 55.0 wide from 135.2, so the text limit is 190.2.
    const struct {
        double boxTop;
        double labelTop;
        double dataTop;
        const char* label;
        int field;
    } refs[] = {{48.9, 45.2, 50.5, "Inland Revenue office", member::TaxOffice},
                {61.6, 57.9, 63.5, "Taxpayer's reference", member::TaxRef},
                {75.1, 71.4, 77.0, "Employer's reference", member::EmpRef}};
    for (const auto& r : refs) {
        p.box(135.2, r.boxTop, 55.0, kBoxHeight, kBlack, kWhite);
        p.text(135.2, r.labelTop, QString::fromUtf8(r.label), note);
        p.fieldText(136.8, r.dataTop, 190.2, m.field(r.field), data);
    }

    // National Insurance number: nine cells, four full dividers between the
    // pairs and short ticks between the letters of each pair.
    p.text(135.2, 84.9, QStringLiteral("National insurance number"), note);
    // The nine cells span 135.2 to 187.7, with full dividers between the pairs.
    p.box(135.2, 88.6, 52.5, kBoxHeight, kBlack, kWhite);
    for (double x : {146.6, 158.0, 169.6, 181.0})
        p.line(x, 88.6, x, 88.6 + kBoxHeight);
    for (double x : {140.8, 152.1, 163.8, 175.2})
        p.line(x, 88.6 + kBoxHeight - 2.0, x, 88.6 + kBoxHeight);
    // Each NI character is centred in a 4.2-wide slot starting at these lefts. The fields are read
    // as Ni1 to Ni1 + 8, so they must be consecutive.
    const double niLefts[] = {136.3, 141.6, 147.6, 152.9, 159.3, 164.6, 170.7, 175.9, 183.1};
    for (int i = 0; i < 9; ++i)
        p.textCentred(niLefts[i], 4.2, 89.7, m.field(member::Ni1 + i), formFont(14));

    p.wrappedText(22.2, 99.0, 97.1,
                  QStringLiteral("Enter the member's proportionate share of income and gains (as either a fraction "
                                 "or percentage) arising or accruing from the club's investments"),
                  formFont(10));
    // The share is centred over the full 46.3 width of its box, after usrPercentText has turned
    // the raw field into its printed form.
    p.box(22.0, 113.8, 46.3, kBoxHeight, kBlack, kWhite);
    p.textCentred(22.0, 46.3, 115.1, usrPercentText(m.field(member::Percent)), data);

    p.text(135.2, 108.7, QStringLiteral("Date member joined club"), formFont(10));
    p.box(135.2, 113.8, 46.0, kBoxHeight, kBlack, kWhite);
    p.text(139.7, 115.1, m.field(member::DateJoined), data);
    p.text(148.7, 115.1, kDateSlashes, data);
}

// The header bar and the column headings come first. Then 4 columns by 6 rows of 29.1-wide boxes
// are drawn, then the figures. Every box, even one that gets no figure, carries a dotted 8.2-wide
// part at its right end, for example 97.1 to 105.3 in the first column.
void income(FormPage& p, const FormMemberLine& m)
{
    p.box(16.7, 124.4, 180.2, 6.3, kBlack, kWhite, kThick);
    p.text(22.2, 124.9, QStringLiteral("Investment club's income for the year above"), formFont(12, true));
    p.text(92.9, 132.8, QStringLiteral("Club Income"), formFont(8, true));
    p.text(153.2, 132.8, QStringLiteral("Member's share"), formFont(8, true));
    const FontStyle heading = formFont(9);
    // Each heading is repeated once over the club pair of columns and once over the member pair.
    for (double x : {81.0, 141.0})
        p.text(x, 141.3, QStringLiteral("Tax Credits  £"), heading);
    for (double x : {103.7, 164.8})
        p.text(x, 137.8, QStringLiteral("Dividends received"), heading);
    for (double x : {108.0, 169.1})
        p.text(x, 141.3, QStringLiteral("or net income £"), heading);

    const double columnLefts[] = {76.2, 105.6, 136.0, 165.4};
    // The six tops line up with the six entries of rows below; the two tables are kept in step
    // only by their order.
    const double rowTops[] = {150.8, 159.5, 168.3, 177.0, 185.7, 194.5};
    for (double top : rowTops) {
        for (double left : columnLefts) {
            p.box(left, top, 29.1, kBoxHeight, kBlack, kWhite);
            p.dottedBox(left + 29.1 - 8.2, top, 8.2, kBoxHeight);
        }
    }

    // The field order follows the columns: the club's tax credit and amount (the Static fields,
    // under Club Income), then the member's tax credit and amount (under Member's share).
    const struct {
        const char* label;
        double labelTop;
        double dataTop;
        int fields[4];  // -1: no tax credit on this row
        bool bold;
    } rows[] = {
        {"UK dividends", 152.9, 151.9, {member::StaticTaxCrUk, member::StaticDivUk, member::TaxCrUk, member::DivUk}, false},
        {"Overseas dividends", 161.7, 160.6, {member::StaticTaxCrOs, member::StaticDivOs, member::TaxCrOs, member::DivOs}, false},
        {"Income taxed at Investment Rate", 170.1, 169.3,
         {member::StaticTaxCrInv, member::StaticIntInv, member::TaxCrInv, member::IntInv}, false},
        {"Income taxed at basic rate", 178.9, 178.1,
         {member::StaticTaxCrBasic, member::StaticIntBasic, member::TaxCrBasic, member::IntBasic}, false},
        {"Untaxed income", 187.6, 186.5, {-1, member::StaticIntZero, -1, member::IntZero}, false},
        {"Total income to be shared", 196.3, 195.3,
         {member::StaticTaxCrTotal, member::StaticIncTotal, member::TaxCrTotal, member::IncTotal}, true},
    };
    // Figures are right-aligned between columnLefts + 0.8 and these edges, for example 76.2 + 0.8
    // to 103.7, which ends inside the dotted part.
    const double rights[] = {103.7, 133.1, 163.5, 192.9};
    for (const auto& row : rows) {
        // Only the total row has its label in bold.
        p.text(22.0, row.labelTop, QString::fromUtf8(row.label), formFont(10, row.bold));
        for (int c = 0; c < 4; ++c) {
            // A -1 entry leaves the box drawn but empty, as on the untaxed income row.
            if (row.fields[c] >= 0)
                p.fieldTextRight(columnLefts[c] + 0.8, rights[c], row.dataTop, usrFormFigure(m.amount(row.fields[c])),
                                 formFont(14));
        }
    }
}

// The declaration signer's fields are all Static ones, so they are read from each member's own
// line.
void declaration(FormPage& p, const FormMemberLine& m)
{
    const FontStyle data = formFont(12);
    const FontStyle label9 = formFont(9);
    const FontStyle label10 = formFont(10);
    const FontStyle note = formFont(8, false, true);

    p.box(16.7, 203.7, 180.2, 6.3, kBlack, kWhite, kThick);
    p.text(22.2, 204.3, QStringLiteral("Declaration"), formFont(12, true));
    p.text(54.5, 204.8, QStringLiteral("must be completed and signed"), formFont(10, true, true));

    p.text(22.0, 213.0, QStringLiteral("I"), label10);
    p.text(23.5, 213.5, QStringLiteral("(full name)"), note);
    p.box(22.0, 217.5, 81.0, kBoxHeight, kBlack, kWhite);
    p.fieldText(23.8, 219.1, 103.0, m.field(member::StaticName), data);

    p.text(104.2, 219.1, QStringLiteral("the"), label10);
    p.text(111.4, 213.3, QStringLiteral("Office held"), label10);
    p.text(129.1, 213.5, QStringLiteral("(for example, Charirman, Secretary, Treasurer)"), note);
    p.box(111.7, 217.5, 80.4, kBoxHeight, kBlack, kWhite);
    p.fieldText(113.2, 219.1, 192.1, m.field(member::StaticOffice), data);

    p.wrappedText(22.0, 226.5, 169.1,
                  QStringLiteral("of the investment club certify that all the particulars given by me in this "
                                 "certificate are correct and complete to the best of my knowledge and belief"),
                  label10);

    p.text(22.0, 235.2, QStringLiteral("Investment club name"), label10);
    p.box(22.0, 239.7, 81.2, kBoxHeight, kBlack, kWhite);
    p.fieldText(23.8, 241.3, 103.2, m.field(member::StaticClub), data);

    // A taller box (11.6) for a handwritten signature; no field is printed in it.
    p.box(22.0, 250.3, 81.0, 11.6, kBlack, kWhite);
    p.text(23.0, 250.6, QStringLiteral("Signature"), label9);

    p.text(22.0, 263.3, QStringLiteral("Date"), label9);
    p.box(22.0, 267.5, 46.3, kBoxHeight, kBlack, kWhite);
    p.text(27.3, 269.1, m.field(member::StaticDate), data);
    p.text(36.5, 269.1, kDateSlashes, data);

    // The address text starts at 135.7, clear of the "Private address" label that is drawn after
    // the loop inside the first box.
    const double tops[] = {241.6, 249.2, 256.6};
    const double boxes[] = {239.7, 247.4, 255.1};
    for (int i = 0; i < 3; ++i) {
        p.box(111.7, boxes[i], 82.3, kBoxHeight, kBlack, kWhite);
        p.fieldText(135.7, tops[i], 194.0, m.field(member::StaticAddress1 + i), data);
    }
    p.text(112.4, 240.0, QStringLiteral("Private address"), label9);
    p.box(111.7, 262.7, 82.3, kBoxHeight, kBlack, kWhite);
    p.text(112.4, 263.0, QStringLiteral("Postcode"), label9);
    p.fieldText(135.7, 264.3, 194.0, m.field(member::StaticPostCode), data);
}

// The footer field runs from 78.1 up to 184.2, just short of the code printed at 185.5.
void foot(FormPage& p, const FormMemberLine& m)
{
    p.text(167.0, 273.8, QStringLiteral("Please turn over"), formFont(10, false, true));
    p.text(20.4, 278.9, QStringLiteral("185(New)"), formFont(10, true));
    p.text(36.8, 279.1, kSubstituteFormLabel, formFont(8));
    p.fieldText(78.1, 279.1, 184.2, m.field(member::Footer), formFont(8));
    p.text(185.5, 279.1, QStringLiteral("B67/04"), formFont(8));
}

}  // namespace

// Builds one page per member, in the order of data.members; with no members the document has no
// pages. header goes first because its grey fill must lie under everything drawn after it, and
// take() hands the finished page to the document.
ReportDocument usrLayoutMember(const FormData& data)
{
    ReportDocument document;
    document.title = QStringLiteral("Investment Club Certificate");
    for (const FormMemberLine& m : data.members) {
        FormPage p(false);
        header(p, m);
        memberDetails(p, m);
        income(p, m);
        declaration(p, m);
        foot(p, m);
        document.pages.push_back(p.take());
    }
    return document;
}

}  // namespace taxprint
