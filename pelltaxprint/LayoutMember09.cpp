// Side 1 of the certificate in the edition used since 2009 ("rptMember09"):
// teal headings, light blue boxes on pale cyan sections, and character
// boxes for the references, the NI number and the dates.

#include "FormDrawing.h"
#include "FormFieldRules.h"
#include "FormLayouts.h"

namespace taxprint {

using namespace pell::report;

namespace {

// Default size of textBox; the signature box keeps the width and passes its own height of 11.6.
constexpr double kTextBoxWidth = 76.5;
constexpr double kTextBoxHeight = 6.1;

// Light blue edge, white fill: the house style for every data box on this side.
void textBox(FormPage& p, double x, double y, double width = kTextBoxWidth, double height = kTextBoxHeight)
{
    p.box(x, y, width, height, kLightBlue, kWhite);
}

// One character in its box: the box sits 1.3 mm left of and 0.8 mm above
// the character.
void characterBox(FormPage& p, double left, double top, const QString& character)
{
    // The box is 5.0 by 6.3; a character set at 111.1 gets a box from 109.8.
    p.box(left - 1.3, top - 0.8, 5.0, 6.3, kLightBlue, kWhite);
    // Trimmed, so a space in the list leaves its box blank.
    p.text(left, top, character.trimmed(), formFont(12));
}

// QStringList::value gives an empty string past the end, so a shorter list leaves the trailing
// boxes blank. count must not exceed the length of lefts.
void characterBoxes(FormPage& p, const double* lefts, int count, double top, const QStringList& characters)
{
    for (int i = 0; i < count; ++i)
        characterBox(p, lefts[i], top, characters.value(i));
}

// A data text in capitals, set smaller rather than run out of its box.
void capitals(FormPage& p, double x, double y, double right, const QString& text)
{
    // Always 10 point, upper-cased before fieldText, and limited at the given right edge.
    p.fieldText(x, y, right, text.toUpper(), formFont(10));
}

void header(FormPage& p)
{
    p.text(28.8, 9.5, QStringLiteral("HM Revenue"), formFont(16, true), kTeal);
    p.text(28.8, 15.1, QStringLiteral("& Customs"), formFont(16, true), kTeal);
    p.text(109.8, 14.0, QStringLiteral("Investment  club  certificate"), formFont(18, true), kTeal);
    p.fill(13.0, 23.0, 182.8, 2.9, kTeal);
    p.text(13.0, 30.7, QStringLiteral("Please see the notes on page 2, for information on when to complete this form"),
           formFont(12, true));
    for (const auto& [top, bottom] : {std::pair{39.2, 116.2}, {119.6, 184.7}, {188.1, 275.4}})
        p.box(13.0, top, 183.6, bottom - top, kLightBlue, kPaleCyan);
}

// The name is split into two boxes by usrSplitFormName and printed as given, while the address,
// postcode and office go through capitals.
void memberDetails(FormPage& p, const FormMemberLine& m)
{
    const FontStyle label = formFont(9);
    const auto [firstName, surname] = usrSplitFormName(m.field(member::Name));
    p.text(16.4, 42.6, QStringLiteral("Member's name"), label);
    textBox(p, 16.1, 47.9);
    textBox(p, 16.1, 53.7);
    p.fieldText(18.0, 48.9, 92.6, firstName, formFont(10));
    p.fieldText(18.0, 54.8, 92.6, surname, formFont(10));

    p.text(16.4, 62.4, QStringLiteral("Member's Address"), label);
    const double addressBoxes[] = {68.0, 73.8, 79.6};
    const double addressTops[] = {69.1, 74.9, 80.7};
    for (int i = 0; i < 3; ++i) {
        textBox(p, 16.1, addressBoxes[i]);
        capitals(p, 18.0, addressTops[i], 92.6, m.field(member::Address1 + i));
    }
    textBox(p, 16.1, 85.5);
    p.text(18.0, 86.8, QStringLiteral("Postcode"), formFont(8));
    capitals(p, 35.7, 86.5, 92.6, m.field(member::PostCode));

    p.text(110.1, 42.6, QStringLiteral("HM Revenue & Customs office"), label);
    textBox(p, 109.8, 47.9);
    capitals(p, 111.7, 48.9, 186.3, m.field(member::TaxOffice));

    p.text(110.1, 56.4, QStringLiteral("Taxpayer's reference"), label);
    // Ten boxes about 5.55 apart, with a wider step from 133.3 to 141.0 that splits them five and
    // five.
    const double taxRefLefts[] = {111.1, 116.7, 122.2, 127.8, 133.3, 141.0, 146.6, 152.1, 157.7, 163.2};
    characterBoxes(p, taxRefLefts, 10, 62.7, usrTaxRefBoxes(m.field(member::TaxRef)));

    p.text(110.1, 70.4, QStringLiteral("Employer PAYE reference"), label);
    // The first three lefts are given and the rest start at zero; the loop fills index n - 1, from
    // 133.3 at n = 4 to 133.3 + 5.56 × 9 = 183.34 at n = 13.
    double empRefLefts[13] = {111.1, 116.7, 122.2};
    for (int n = 4; n <= 13; ++n)
        empRefLefts[n - 1] = 133.3 + 5.56 * (n - 4);
    characterBoxes(p, empRefLefts, 13, 76.5, usrEmployerRefBoxes(m.field(member::EmpRef)));
    // The slash fills the gap between the third box (122.2) and the fourth (133.3).
    p.text(127.8, 74.9, QStringLiteral("/"), formFont(20), kLightBlue);

    p.text(110.1, 84.1, QStringLiteral("National insurance number"), label);
    // Unlike characterBoxes, each box starts only 0.1 left of its slot and the character is
    // centred in 4.8 mm. The wider steps (115.9 to 123.6, and so on) separate the pairs.
    const double niLefts[] = {110.1, 115.9, 123.6, 129.1, 137.1, 142.6, 150.5, 156.1, 163.8};
    for (int i = 0; i < 9; ++i) {
        p.box(niLefts[i] - 0.1, 89.7, 5.0, 6.3, kLightBlue, kWhite);
        p.textCentred(niLefts[i], 4.8, 90.5, m.field(member::Ni1 + i), formFont(12));
    }

    p.wrappedText(16.4, 95.2, 74.3,
                  QStringLiteral("Enter the member's proportionate share of income and gains (as either a fraction "
                                 "or percentage) from the club's investments"),
                  formFont(8));
    textBox(p, 16.1, 108.2);
    // Centred across the whole text box, from 16.1 over 76.5.
    p.textCentred(16.1, kTextBoxWidth, 109.3, usrPercentText(m.field(member::Percent)), formFont(10));

    p.text(110.1, 98.4, QStringLiteral("Date membership started"), label);
    p.text(149.0, 98.4, QStringLiteral("DD MM YYYY"), formFont(9, false, true));
    // Eight boxes for DD MM YYYY, with wider steps after the second and fourth boxes.
    const double joinedLefts[] = {111.4, 116.9, 124.6, 130.2, 138.1, 143.7, 149.2, 154.8};
    characterBoxes(p, joinedLefts, 8, 104.5, usrDateBoxes(m.field(member::DateJoined)));
}

// Day and month are fixed characters; the four year boxes take one character each from StaticYear.
// QString::mid past the end gives an empty string, so a short year leaves boxes blank.
void income(FormPage& p, const FormMemberLine& m)
{
    p.text(15.9, 123.6, QStringLiteral("Investment club's income for the year ended"), formFont(14, true), kTeal);
    const double dayMonthLefts[] = {128.1, 133.6, 141.3, 146.8};
    const char* dayMonth[] = {"0", "5", "0", "4"};
    const QString year = m.field(member::StaticYear);
    const double yearLefts[] = {154.8, 160.3, 165.9, 171.4};
    for (int i = 0; i < 4; ++i) {
        // Here the day and month boxes are offset 1.4 and the year boxes 1.3 from their
        // characters.
        p.box(dayMonthLefts[i] - 1.4, 122.5, 5.0, 6.3, kLightBlue, kWhite);
        p.text(dayMonthLefts[i], 123.3, QString::fromLatin1(dayMonth[i]), formFont(12, true));
        p.box(yearLefts[i] - 1.3, 122.5, 5.0, 6.3, kLightBlue, kWhite);
        p.text(yearLefts[i], 123.3, year.mid(i, 1), formFont(12, true));
    }

    const FontStyle columnHeading = formFont(9, true);
    p.text(64.3, 136.8, QStringLiteral("Club Income"), columnHeading, kTeal);
    p.text(129.1, 136.8, QStringLiteral("Member's share"), columnHeading, kTeal);
    // One strip, 62.7 to 193.9, holds the headings of all four columns.
    p.box(62.7, 141.3, 131.2, 9.5, kLightBlue, kWhite);
    for (double x : {64.8, 129.6})
        p.text(x, 146.1, QStringLiteral("Tax credits  £"), formFont(9));
    for (double x : {96.6, 162.7})
        p.wrappedText(x, 142.3, 30.0, QStringLiteral("Dividends received or net income £"), formFont(9));

    // Column i spans lefts[i] + widths[i]; figures right-align a few mm inside it, for example
    // 62.7 + 31.8 = 94.5 against a right edge of 91.3.
    const double lefts[] = {62.7, 94.2, 127.3, 160.3};
    const double widths[] = {31.8, 33.3, 33.3, 33.6};
    const double rights[] = {91.3, 124.4, 157.4, 190.5};
    // As on the older side, columns 0 and 1 sit under Club Income and columns 2 and 3 under
    // Member's share.
    const struct {
        const char* label;
        double rowTop;
        double textTop;
        int fields[4];  // -1: no tax credit on this row
    } rows[] = {
        {"UK dividends", 150.5, 151.6, {member::StaticTaxCrUk, member::StaticDivUk, member::TaxCrUk, member::DivUk}},
        {"Overseas dividends", 156.1, 157.2, {member::StaticTaxCrOs, member::StaticDivOs, member::TaxCrOs, member::DivOs}},
        {"Savings income taxed at basic rate", 161.7, 162.7,
         {member::StaticTaxCrBasic, member::StaticIntBasic, member::TaxCrBasic, member::IntBasic}},
        {"Untaxed income", 167.2, 168.3, {-1, member::StaticIntZero, -1, member::IntZero}},
        {"Total income to be shared", 172.8, 173.8,
         {member::StaticTaxCrTotal, member::StaticIncTotal, member::TaxCrTotal, member::IncTotal}},
    };
    for (const auto& row : rows) {
        p.text(15.6, row.textTop, QString::fromUtf8(row.label), formFont(8));
        // A rule under each label runs from the page panel to the first column, at the bottom of
        // the 5.8-high row.
        p.line(15.3, row.rowTop + 5.8, 62.7, row.rowTop + 5.8, kLightBlue);
        for (int c = 0; c < 4; ++c) {
            // The box is drawn for every column, so a -1 entry shows as an empty box.
            p.box(lefts[c], row.rowTop, widths[c], 5.8, kLightBlue, kWhite);
            if (row.fields[c] >= 0)
                p.fieldTextRight(lefts[c] + 0.8, rights[c], row.textTop, usrFormFigure(m.amount(row.fields[c])),
                                 formFont(10));
        }
    }
}

// The signer's name is split and printed as given, while the address, club and office go through
// capitals. The declaration is set as three fixed lines rather than wrapped.
void declaration(FormPage& p, const FormMemberLine& m)
{
    const FontStyle label = formFont(9);
    p.text(15.9, 189.4, QStringLiteral("Declaration"), formFont(14, true), kTeal);
    p.text(15.9, 196.1, QStringLiteral("Please use capital letters"), label);

    const auto [firstName, surname] = usrSplitFormName(m.field(member::StaticName));
    p.text(16.1, 202.9, QStringLiteral("First name"), label);
    textBox(p, 16.1, 208.2);
    p.fieldText(18.0, 209.3, 92.6, firstName, formFont(10));
    p.text(16.1, 216.7, QStringLiteral("Surname"), label);
    textBox(p, 16.1, 222.2);
    p.fieldText(18.0, 223.3, 92.6, surname, formFont(10));

    p.text(16.1, 230.7, QStringLiteral("Private address"), label);
    const double boxes[] = {236.3, 242.1, 247.9};
    const double tops[] = {237.3, 243.2, 249.0};
    for (int i = 0; i < 3; ++i) {
        textBox(p, 16.1, boxes[i]);
        capitals(p, 18.0, tops[i], 92.6, m.field(member::StaticAddress1 + i));
    }
    textBox(p, 16.1, 253.7);
    p.text(18.0, 254.8, QStringLiteral("Postcode"), formFont(8));
    capitals(p, 35.7, 254.8, 92.6, m.field(member::StaticPostCode));

    p.text(109.8, 196.6, QStringLiteral("Investment club name"), label);
    textBox(p, 109.8, 201.9);
    capitals(p, 111.9, 202.9, 186.3, m.field(member::StaticClub));
    p.text(109.8, 210.6, QStringLiteral("Position held"), label);
    p.text(130.4, 210.6, QStringLiteral("for example, Treasurer"), formFont(9, false, true));
    textBox(p, 109.8, 215.9);
    capitals(p, 111.9, 217.0, 186.3, m.field(member::StaticOffice));

    const FontStyle declare = formFont(8, true);
    p.text(109.8, 228.1, QStringLiteral("I declare that the information given by me in this"), declare);
    p.text(109.8, 232.0, QStringLiteral("certificate are correct and complete to the best of my"), declare);
    p.text(109.8, 236.0, QStringLiteral("knowledge and belief."), declare);
    p.text(109.8, 242.4, QStringLiteral("Signature"), label);
    textBox(p, 109.8, 247.7, kTextBoxWidth, 11.6);

    p.text(109.8, 261.4, QStringLiteral("Date"), label);
    p.text(118.0, 261.4, QStringLiteral("DD MM YYYY"), formFont(9, false, true));
    const double dateLefts[] = {111.1, 116.7, 124.4, 129.9, 137.8, 143.4, 149.0, 154.5};
    characterBoxes(p, dateLefts, 8, 268.0, usrDateBoxes(m.field(member::StaticDate)));
}

// The footer field has a line of its own below the codes, running nearly the full page width from
// 13.5 to 196.6.
void foot(FormPage& p, const FormMemberLine& m)
{
    p.text(13.0, 277.0, QStringLiteral("185"), formFont(10, true));
    p.text(21.2, 277.3, kSubstituteFormLabel, formFont(8));
    p.text(98.7, 277.0, QStringLiteral("Page 1"), formFont(8, true));
    p.text(180.7, 277.0, QStringLiteral("HMRC 02/09"), formFont(8, true));
    p.fieldText(13.5, 281.3, 196.6, m.field(member::Footer), formFont(8));
}

}  // namespace

// As on the older side: one page per member in order, and no pages when there are no members.
ReportDocument usrLayoutMember09(const FormData& data)
{
    ReportDocument document;
    document.title = QStringLiteral("Investment club certificate");
    for (const FormMemberLine& m : data.members) {
        FormPage p(false);
        header(p);
        memberDetails(p, m);
        income(p, m);
        declaration(p, m);
        foot(p, m);
        document.pages.push_back(p.take());
    }
    return document;
}

}  // namespace taxprint
