// The band layout: where pages break, what repeats on each page, what group
// footers are given, and the page counters.
//
// Most cases use a grid report on paper 100 mm high without margins: a page
// header and footer of 10 mm leave 80 mm, the column headings take 10 mm,
// and rows are 10 mm, so seven rows fit under the headings. Each page is
// written as its labels from top to bottom.

#include "BandLayout.h"
#include "PellError.h"
#include "ReportTestSupport.h"
#include "ReportColumns.h"

#include <QTest>

#include <algorithm>

using namespace pell::report;

namespace {

Band label(double height, const QString& text)
{
    Band band(height);
    band.text({0, 0, 50, height}, text);
    return band;
}

struct GridOptions {
    QString keys;  // one group key per row; "-" for rows without groups
    bool repeatHeader = false;
    bool keepTogether = false;
    double rowHeight = 10;
    int blocks = 0;  // rule under every n-th row
};

BandReport gridReport(const GridOptions& o)
{
    BandReport report;
    report.title = QStringLiteral("Grid");
    report.page = PageSetup{100, 100, Orientation::Portrait, 0, 0, 0, 0};
    report.pageHeader = [](const PageInfo&) {
        Band band(10);
        band.pageCounter({0, 0, 50, 10}, QStringLiteral("P%d/%d"));
        return band;
    };
    report.pageFooter = [](const PageInfo&) { return label(10, QStringLiteral("foot")); };

    Section section;
    const QString keys = o.keys == QLatin1String("-") ? QString() : o.keys;
    section.rowCount = o.keys == QLatin1String("-") ? 0 : int(keys.size());
    section.columnHeader = [] { return label(10, QStringLiteral("cols")); };
    section.detail = [h = o.rowHeight](int row) { return label(h, QStringLiteral("r%1").arg(row)); };
    section.footer = [] { return label(10, QStringLiteral("total")); };
    section.blocks = {o.blocks, 50, 0.1};
    if (keys.contains(QLatin1Char('A'))) {
        GroupBands group;
        group.key = [keys](int row) { return QString(keys[row]); };
        group.header = [keys](int first) { return label(10, QStringLiteral("g") + keys[first]); };
        // The footer reports the rows it was given, as a caller's totals would.
        group.footer = [keys](const RowSpan& rows) {
            return label(10, QStringLiteral("%1:%2-%3").arg(keys[rows.first]).arg(rows.first).arg(rows.last));
        };
        group.repeatHeader = o.repeatHeader;
        group.keepTogether = o.keepTogether;
        section.groups.push_back(group);
    }
    report.sections.push_back(section);
    return report;
}

// Each page's texts ordered from the top of the page down, with "-" for a
// rule (before a text that starts where the rule is drawn).
QStringList pageLabels(const ReportDocument& doc)
{
    QStringList pages;
    for (const ReportPage& page : doc.pages) {
        std::vector<std::pair<double, QString>> labels;  // top, label; rules sort first at equal tops
        for (const ReportItem& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item))
                labels.emplace_back(t->box.y, t->text);
            else if (const auto* l = std::get_if<LineItem>(&item))
                labels.emplace_back(l->y1 - 1e-9, QStringLiteral("-"));
        }
        std::stable_sort(labels.begin(), labels.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList texts;
        for (const auto& [top, text] : labels)
            texts << text;
        pages << texts.join(QLatin1Char(' '));
    }
    return pages;
}

}  // namespace

class TestBandLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pages_data();
    void pages();
    void bandsArePlacedFromTheMargins();
    void titleOnFirstPageAndSummaryAtTheEnd();
    void sectionsOneAfterAnother();
    void holdingsReportTotals();
    void rowsRuledInBlocksOfFive_data();
    void rowsRuledInBlocksOfFive();
    void bandTallerThanAPageIsSplit();
    void bandThatCannotBeSplitIsAnError();
};

void TestBandLayout::pages_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("repeatHeader");
    QTest::addColumn<bool>("keepTogether");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no rows: headings and totals")
        << "-" << false << false << 10.0 << QStringList{"P1/1 cols total foot"};
    QTest::newRow("six rows and the totals fill one page")
        << "xxxxxx" << false << false << 10.0 << QStringList{"P1/1 cols r0 r1 r2 r3 r4 r5 total foot"};
    QTest::newRow("totals that do not fit go over with the headings")
        << "xxxxxxx" << false << false << 10.0
        << QStringList{"P1/2 cols r0 r1 r2 r3 r4 r5 r6 foot", "P2/2 cols total foot"};
    QTest::newRow("fifteen rows make three pages")
        << "xxxxxxxxxxxxxxx" << false << false << 10.0
        << QStringList{"P1/3 cols r0 r1 r2 r3 r4 r5 r6 foot", "P2/3 cols r7 r8 r9 r10 r11 r12 r13 foot",
                       "P3/3 cols r14 total foot"};
    QTest::newRow("rows a hair short of the page still fit")
        << "xxxxxxxx" << false << false << 70.0 / 8 << QStringList{"P1/2 cols r0 r1 r2 r3 r4 r5 r6 r7 foot",
                                                                   "P2/2 cols total foot"};
    QTest::newRow("group footers get their own rows")
        << "AAABBBBBBBBB" << false << false << 10.0
        << QStringList{"P1/3 cols gA r0 r1 r2 A:0-2 gB r3 foot", "P2/3 cols r4 r5 r6 r7 r8 r9 r10 foot",
                       "P3/3 cols r11 B:3-11 total foot"};
    QTest::newRow("group heading repeated on the pages it continues on")
        << "AAABBBBBBBBB" << true << false << 10.0
        << QStringList{"P1/3 cols gA r0 r1 r2 A:0-2 gB r3 foot", "P2/3 cols gB r4 r5 r6 r7 r8 r9 foot",
                       "P3/3 cols gB r10 r11 B:3-11 total foot"};
    QTest::newRow("a heading is not left alone at the foot of a page")
        << "AAAABB" << false << false << 10.0
        << QStringList{"P1/2 cols gA r0 r1 r2 r3 A:0-3 foot", "P2/2 cols gB r4 r5 B:4-5 total foot"};
    QTest::newRow("group split where keep-together is not asked")
        << "AAABBBBB" << false << false << 10.0
        << QStringList{"P1/2 cols gA r0 r1 r2 A:0-2 gB r3 foot", "P2/2 cols r4 r5 r6 r7 B:3-7 total foot"};
    QTest::newRow("group kept together starts a new page")
        << "AAABBBBB" << false << true << 10.0
        << QStringList{"P1/3 cols gA r0 r1 r2 A:0-2 foot", "P2/3 cols gB r3 r4 r5 r6 r7 B:3-7 foot",
                       "P3/3 cols total foot"};
    QTest::newRow("group too big for any page is split all the same")
        << "ABBBBBBBB" << false << true << 10.0
        << QStringList{"P1/2 cols gA r0 A:0-0 gB r1 r2 r3 foot", "P2/2 cols r4 r5 r6 r7 r8 B:1-8 total foot"};
}

void TestBandLayout::pages()
{
    QFETCH(QString, keys);
    QFETCH(bool, repeatHeader);
    QFETCH(bool, keepTogether);
    QFETCH(double, rowHeight);
    QFETCH(QStringList, expected);

    const ReportDocument doc = layoutReport(gridReport({keys, repeatHeader, keepTogether, rowHeight}));
    QCOMPARE(pageLabels(doc), expected);
}

void TestBandLayout::bandsArePlacedFromTheMargins()
{
    BandReport report = gridReport({QStringLiteral("xx")});
    report.page = PageSetup{210, 297, Orientation::Landscape, 15, 20, 10, 5};
    const ReportDocument doc = layoutReport(report);
    QCOMPARE(doc.pageCount(), 1);
    const ReportPage& page = doc.pages.front();
    QCOMPARE(page.orientation, Orientation::Landscape);
    QCOMPARE(page.widthMm(), 297.0);
    QCOMPARE(report.page.printableWidth(), 297.0 - 15 - 10);

    // Header at the top margin, footer ending at the bottom margin, rows
    // stacked under the headings, all from the left margin.
    QMap<QString, RectMm> boxes;
    for (const ReportItem& item : page.items)
        boxes.insert(std::get<TextItem>(item).text, std::get<TextItem>(item).box);
    QCOMPARE(boxes.value("P1/1"), (RectMm{15, 20, 50, 10}));
    QCOMPARE(boxes.value("cols"), (RectMm{15, 30, 50, 10}));
    QCOMPARE(boxes.value("r1"), (RectMm{15, 50, 50, 10}));
    QCOMPARE(boxes.value("foot"), (RectMm{15, 210 - 5 - 10, 50, 10}));
}

void TestBandLayout::titleOnFirstPageAndSummaryAtTheEnd()
{
    BandReport report = gridReport({QStringLiteral("xxxxxxxxxx")});
    report.titleBand = [] { return label(20, QStringLiteral("TITLE")); };
    report.summary = [] { return label(10, QStringLiteral("summary")); };
    QCOMPARE(pageLabels(layoutReport(report)),
             (QStringList{"P1/2 TITLE cols r0 r1 r2 r3 r4 foot", "P2/2 cols r5 r6 r7 r8 r9 total summary foot"}));
}

void TestBandLayout::sectionsOneAfterAnother()
{
    // An empty list still prints its title, headings and (empty) totals; a
    // section can ask for a page of its own.
    BandReport report = gridReport({QStringLiteral("xx")});
    Section empty;
    empty.header = [] { return label(10, QStringLiteral("Assets")); };
    empty.columnHeader = [] { return label(10, QStringLiteral("assetcols")); };
    empty.footer = [] { return label(10, QStringLiteral("assettotal")); };
    report.sections.push_back(empty);
    Section own;
    own.startNewPage = true;
    own.rowCount = 1;
    own.header = [] { return label(10, QStringLiteral("Members")); };
    own.detail = [](int) { return label(10, QStringLiteral("m0")); };
    report.sections.push_back(own);
    QCOMPARE(pageLabels(layoutReport(report)),
             (QStringList{"P1/2 cols r0 r1 total Assets assetcols assettotal foot", "P2/2 Members m0 foot"}));
}

void TestBandLayout::holdingsReportTotals()
{
    // The sample A4 report: two pages, totals of each status group and the
    // club total as the footers computed them from the rows they were given.
    const std::vector<test::MemberRow> rows = test::twoPagesOfMembers();
    const ReportDocument doc = layoutReport(test::holdingsReport(rows));
    QCOMPARE(doc.pageCount(), 2);
    const QStringList first = pageTexts(doc.pages[0]);
    const QStringList second = pageTexts(doc.pages[1]);
    QVERIFY(first.contains("Page 1 of 2"));
    QVERIFY(second.contains("Page 2 of 2"));
    QVERIFY(second.contains("Member Holdings"));
    QVERIFY(second.contains("Units Held"));  // column headings repeated
    const QStringList all = first + second;
    QVERIFY(all.contains("Total Current"));
    QVERIFY(all.contains("5,265.25"));  // units of the current members: 1520.25 + 310 + 100 + 101 + ... + 129
    QVERIFY(all.contains("Total Former"));
    QVERIFY(all.contains("15.00"));     // ten leavers of 1.50 units
    QVERIFY(all.contains("6,418.96"));  // the club's total value
}

void TestBandLayout::rowsRuledInBlocksOfFive_data()
{
    // Rows of 5 mm: fourteen fit under the headings of a page.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no rows: no rule over the totals under the headings") << "-" << QStringList{"P1/1 cols total foot"};
    QTest::newRow("seven rows: a rule under the fifth and over the totals")
        << "xxxxxxx" << QStringList{"P1/1 cols r0 r1 r2 r3 r4 - r5 r6 - total foot"};
    QTest::newRow("ten rows: the tenth row's rule serves the totals")
        << "xxxxxxxxxx" << QStringList{"P1/1 cols r0 r1 r2 r3 r4 - r5 r6 r7 r8 r9 - total foot"};
    QTest::newRow("counted afresh on the next page")
        << "xxxxxxxxxxxxxxxxx"
        << QStringList{"P1/2 cols r0 r1 r2 r3 r4 - r5 r6 r7 r8 r9 - r10 r11 r12 r13 foot",
                       "P2/2 cols r14 r15 r16 - total foot"};
    QTest::newRow("five rows on the last page: no second rule")
        << "xxxxxxxxxxxxxxxxxxx"
        << QStringList{"P1/2 cols r0 r1 r2 r3 r4 - r5 r6 r7 r8 r9 - r10 r11 r12 r13 foot",
                       "P2/2 cols r14 r15 r16 r17 r18 - total foot"};
    QTest::newRow("totals alone on a new page: no rule over them")
        << "xxxxxxxxxxxxxx"
        << QStringList{"P1/2 cols r0 r1 r2 r3 r4 - r5 r6 r7 r8 r9 - r10 r11 r12 r13 foot", "P2/2 cols total foot"};
}

void TestBandLayout::rowsRuledInBlocksOfFive()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, expected);
    GridOptions options{keys};
    options.rowHeight = 5;
    options.blocks = 5;
    QCOMPARE(pageLabels(layoutReport(gridReport(options))), expected);
}

void TestBandLayout::bandTallerThanAPageIsSplit()
{
    // A member with sixty lines of notes, between two others, in a section
    // with a title: 100 mm pages leave 60 mm under the title and headings.
    QStringList notes;
    for (int i = 1; i <= 60; ++i)
        notes << QStringLiteral("line %1").arg(i);
    const FontStyle font{QStringLiteral("Arial"), 9};
    ColumnPlan name;
    name.widthMm = 20;
    name.fit = ColumnFit::Wrap;
    ColumnPlan notesColumn = name;
    notesColumn.widthMm = 60;
    const ColumnSet columns = ColumnSet::sized({name, notesColumn}, {}, font, font, 100);
    RowStyle style;
    style.font = font;
    style.padMm = 0.8;
    style.ruleWidthMm = 0.1;
    BandReport report = gridReport({QStringLiteral("xxx")});
    report.sections.front().header = [] { return label(10, QStringLiteral("Notes title")); };
    report.sections.front().detail = [&](int row) {
        return columns.row({QStringLiteral("m%1").arg(row), row == 1 ? notes.join(QLatin1Char('\n')) : QString()},
                           style);
    };
    const ReportDocument doc = layoutReport(report);
    QVERIFY(doc.pageCount() >= 4);

    QStringList printedNotes;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const ReportPage& page = doc.pages[size_t(p)];
        const QString where = QStringLiteral("page %1").arg(p + 1);
        QStringList texts;
        for (const ReportItem& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item)) {
                texts << t->text;
                if (t->text != QLatin1String("foot"))
                    QVERIFY2(t->box.bottom() <= 90 + 1e-6, qPrintable(where + QStringLiteral(": ") + t->text));
                if (t->text.startsWith(QLatin1String("line ")))
                    printedNotes += t->text.split(QLatin1Char('\n'));
            } else if (const auto* l = std::get_if<LineItem>(&item)) {
                QVERIFY2(l->y1 <= 90 + 1e-6, qPrintable(where));
            }
        }
        // Every page carries the section's title and headings.
        QVERIFY2(texts.contains(QStringLiteral("Notes title")), qPrintable(where));
        QVERIFY2(texts.contains(QStringLiteral("cols")), qPrintable(where));
    }
    // Every line once, in order, the first on the page the member starts on,
    // and the next member after the last line.
    QCOMPARE(printedNotes, notes);
    QVERIFY(pageTexts(doc.pages[0]).contains(QStringLiteral("m1")));
    QVERIFY(pageTexts(doc.pages[0]).join(u' ').contains(QStringLiteral("line 1\n")));
    const QStringList last = pageTexts(doc.pages.back());
    QVERIFY(last.join(u' ').contains(QStringLiteral("line 60")));
    QVERIFY(last.contains(QStringLiteral("m2")));
}

void TestBandLayout::bandThatCannotBeSplitIsAnError()
{
    // A plain band taller than the page would run over the footer and off
    // the sheet.
    QVERIFY_THROWS_EXCEPTION(PellError, layoutReport(gridReport({QStringLiteral("xxx"), false, false, 150.0})));
}

QTEST_MAIN(TestBandLayout)
#include "tst_band_layout.moc"
