// The competition's reports: the best entries of the month with their tie
// labels and note, read back from the results' PDF; the value orders the
// results print in; the entry form printing its first n entry lines.

#include "CompFixtures.h"
#include "RecordingMessenger.h"
#include "ReportPdfText.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "TextMeasure.h"
#include "Version.h"
#include "competition/CompResultsData.h"
#include "competition/CompetitionReports.h"
#include "competition/CompetitionState.h"

#include <QRegularExpression>
#include <QTest>

using namespace comp_test;
using pell::report::ReportDocument;

namespace {

// The PDF's lines as pdftotext lays them out, page after page, each line with
// its runs of blanks made single.
QStringList pdfLines(const ReportDocument& document)
{
    QStringList lines;
    // Each page's lines are appended in page order, so a search by index can run from the end of
    // one page into the next.
    for (const QStringList& page : squeezedPages(reportPdfText(document)))
        lines << page;
    return lines;
}

// The change serves as both an entry's gain and its offset from a value of 5000.
struct Change {
    QString name;
    double change;
};

// Builds March results for the Riverside club, one entry per change in the order given, so this
// order is the report's read order. Every entry gets selections 1 to 5 and value 5000 + change; a
// change of 50 gives value 5050 and a gain of 50.
CompResultsData resultsOf(const QList<Change>& entries)
{
    CompResultsData data;
    data.month = 3;
    data.clubName = QStringLiteral("Riverside Investors");
    for (const Change& c : entries)
        data.entries.push_back({c.name, {1, 2, 3, 4, 5}, 5000 + c.change, c.change});
    // The best entries are worked out from the entries as read, not from a sorted copy.
    data.best = usrCompBestEntries(data.entries);
    return data;
}

}  // namespace

// Needed so QList<Change> can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(QList<Change>)

class TestCompReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Resets the shared competition state before every test, so the report month set by one test
    // cannot leak into the next.
    void init() { usrCompState() = CompetitionState(); }
    void bestEntries_data();
    void bestEntries();
    void resultsInValueOrder();
    void longestNamesAndFiguresFit();
    void entryForm_data();
    void entryForm();
};

// Entries in the order read (the report's value order). Of two equal
// changes the one read later takes the higher place.
void TestCompReports::bestEntries_data()
{
    QTest::addColumn<QList<Change>>("entries");
    QTest::addColumn<QStringList>("boxLines");  // the three lines of the box, as printed
    QTest::addColumn<QString>("note");
    // The two 50s tie for first, and Baker, read later, is listed above Archer; the fourth entry
    // (10) gets no line.
    QTest::newRow("50 50 20 10")
        << QList<Change>{{"Archer, Ann", 50}, {"Baker, Bob", 50}, {"Cole, Cy", 20}, {"Dunn, Di", 10}}
        << QStringList{"1. Baker, Bob with a gain of 50.00", "1. Archer, Ann with a gain of 50.00",
                       "2. Cole, Cy with a gain of 20.00"}
        << "* Tie for first place. *";
    QTest::newRow("50 40 40 10")
        << QList<Change>{{"Archer, Ann", 50}, {"Baker, Bob", 40}, {"Cole, Cy", 40}, {"Dunn, Di", 10}}
        << QStringList{"1. Archer, Ann with a gain of 50.00", "2. Cole, Cy with a gain of 40.00",
                       "2. Baker, Bob with a gain of 40.00"}
        << "* Tie for second place. *";
    // Only one of the two 30s fits in third place: Dunn, read later, takes it, and the note names
    // Cole as the other.
    QTest::newRow("50 40 30 30")
        << QList<Change>{{"Archer, Ann", 50}, {"Baker, Bob", 40}, {"Cole, Cy", 30}, {"Dunn, Di", 30}}
        << QStringList{"1. Archer, Ann with a gain of 50.00", "2. Baker, Bob with a gain of 40.00",
                       "3. Dunn, Di with a gain of 30.00"}
        << "* Tie for third place (with Cole, Cy). *";
    // The best three are picked even though the entries are not in value order; with no tie there
    // is no note.
    QTest::newRow("50 40 30 20 in another order")
        << QList<Change>{{"Cole, Cy", 30}, {"Dunn, Di", 20}, {"Archer, Ann", 50}, {"Baker, Bob", 40}}
        << QStringList{"1. Archer, Ann with a gain of 50.00", "2. Baker, Bob with a gain of 40.00",
                       "3. Cole, Cy with a gain of 30.00"}
        << QString();
    // With only losses, the smallest loss ranks first, is still labelled a gain, and the thousands
    // separator appears in -1,250.50.
    QTest::newRow("losses only")
        << QList<Change>{{"Archer, Ann", -1250.5}, {"Baker, Bob", -40}, {"Cole, Cy", -3000}, {"Dunn, Di", -41}}
        << QStringList{"1. Baker, Bob with a gain of -40.00", "2. Dunn, Di with a gain of -41.00",
                       "3. Archer, Ann with a gain of -1,250.50"}
        << QString();
    // Three entries fill the box, yet the note still reports too few competitors.
    QTest::newRow("three entries")
        << QList<Change>{{"Archer, Ann", 10}, {"Baker, Bob", 30}, {"Cole, Cy", 20}}
        << QStringList{"1. Baker, Bob with a gain of 30.00", "2. Cole, Cy with a gain of 20.00",
                       "3. Archer, Ann with a gain of 10.00"}
        << "* Insufficient competitors. *";
    // A place with no entry prints only its number.
    QTest::newRow("two entries: third blank")
        << QList<Change>{{"Archer, Ann", 10}, {"Baker, Bob", 30}}
        << QStringList{"1. Baker, Bob with a gain of 30.00", "2. Archer, Ann with a gain of 10.00", "3."}
        << "* Insufficient competitors. *";
    QTest::newRow("no entries") << QList<Change>{} << QStringList{"1.", "2.", "3."} << "* Insufficient competitors. *";
}

void TestCompReports::bestEntries()
{
    // The box is read back through pdftotext, so the test is skipped when that tool is missing.
    SKIP_WITHOUT_PDFTOTEXT();
    QFETCH(QList<Change>, entries);
    QFETCH(QStringList, boxLines);
    QFETCH(QString, note);
    TestEnvironment env;
    const ReportDocument document = usrLayoutCompResults(resultsOf(entries), QDate(2027, 4, 2));
    const QStringList lines = pdfLines(document);
    const qsizetype box = lines.indexOf(QStringLiteral("Best Investors of the Month"));
    // On failure, prints every line read so the layout can be checked.
    QVERIFY2(box >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
    // The three box lines must follow the title directly.
    QCOMPARE(lines.mid(box + 1, 3), boxLines);
    // With no note expected, the line after the box must not start a note; value() gives an empty
    // string past the end, so a box at the very end also passes.
    if (note.isEmpty())
        QVERIFY(!lines.value(box + 4).startsWith(QLatin1String("* ")));
    else
        QCOMPARE(lines.value(box + 4), note);
}

// Entries and shares are read best first (the descending value orders),
// shares without a price this month last; the shares' league table starts
// on a page of its own under its own title.
void TestCompReports::resultsInValueOrder()
{
    TestEnvironment env;
    ClubDatabase& db = env.database();
    RecordingMessenger messages;
    // Acme and Dome end the month at equal value, which tests the tie order; Crane has no month-3
    // price.
    addShare(db, {1, QStringLiteral("Acme"), 250, {{2, 250}, {3, 300}}});   // 1200.00, +200.00
    addShare(db, {2, QStringLiteral("Bolt"), 100, {{2, 100}, {3, 90}}});    //  900.00, -100.00
    addShare(db, {3, QStringLiteral("Crane"), 100, {{2, 100}}});            //  no March price
    addShare(db, {4, QStringLiteral("Dome"), 100, {{2, 100}, {3, 120}}});   // 1200.00, +200.00
    {
        // Sets the flag on share 1 only; it shows up as the asterisk after Acme on the second
        // page.
        Table shares(db, QStringLiteral("CompShr"));
        shares.findKey({1});
        shares.edit();
        shares.setValue("CS_SCRIP_APPLIED", true);
        shares.post();
    }
    addEntry(db, QStringLiteral("Archer, Ann"), {2, 3});     //  900 against 2000 in February
    addEntry(db, QStringLiteral("Baker, Bob"), {1, 4});      // 2400 against 2000
    addEntry(db, QStringLiteral("Cole, Cy"), {1, 2, 3, 4});  // 3300 against 4000

    // February is read first; March is then measured against it, so Cole's 3300 against 4000
    // prints as -700.00.
    usrReadCompResults(db, 2);  // February priced and valued first, as the treasurer goes
    const CompResultsData data = usrReadCompResults(db, 3);
    // Reading a month also records it as the state's report month.
    QCOMPARE(usrCompState().reportMonth, 3);
    QStringList entryOrder;
    for (const CompResultEntry& e : data.entries)
        entryOrder << QStringLiteral("%1 %2").arg(e.competitorName).arg(e.value);
    // Entries come out by descending value.
    QCOMPARE(entryOrder, QStringList({"Cole, Cy 3300", "Baker, Bob 2400", "Archer, Ann 900"}));
    QList<int> shareOrder;
    for (const CompResultShare& s : data.shares)
        shareOrder << s.id;
    // Dome and Acme tie on value and Dome, the later share, comes first; Crane, without a March
    // price, is last even though Bolt lost value.
    QCOMPARE(shareOrder, QList<int>({4, 1, 2, 3}));  // equal values: the later share first

    const ReportDocument document = usrLayoutCompResults(data, QDate(2027, 4, 2));
    // The page count is checked before the pdftotext skip, so it is tested even without the tool.
    QCOMPARE(document.pageCount(), 2);
    SKIP_WITHOUT_PDFTOTEXT();
    QStringList pages;
    for (const QStringList& page : squeezedPages(reportPdfText(document)))
        pages << page.join(QLatin1Char('\n'));
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages[0].contains(QLatin1String("Best Investor Competition Results - March")));
    QVERIFY(pages[0].contains(QLatin1String("Page 1 of 2")));
    QVERIFY(pages[0].contains(QLatin1String("Cole, Cy 1 2 3 4 3,300.00 -700.00")));
    // The share table must not start on the first page.
    QVERIFY(!pages[0].contains(QLatin1String("Competition Share Performance")));
    QVERIFY(pages[1].contains(QLatin1String("Competition Share Performance - March")));
    QVERIFY(pages[1].contains(QLatin1String("Page 2 of 2")));
    QVERIFY(pages[1].contains(QLatin1String("1 Acme* 250.00 300.00 1,200.00 200.00 20.00 20.00")));
    QVERIFY(pages[1].contains(QLatin1String("2 Bolt 100.00 90.00 900.00 -100.00 -10.00 -10.00")));
    // The second page, the last one, carries the report signature.
    QVERIFY(pages[1].contains(usrReportSignature()));
    QVERIFY(messages.entries().isEmpty());
}

// A competitor's name as long as the box allows and seven-digit figures are
// printed whole: every text of the results fits its box.
void TestCompReports::longestNamesAndFiguresFit()
{
    // Forty copies of a wide letter make the longest name the box allows.
    const QString longest(40, QLatin1Char('W'));
    CompResultsData data = resultsOf({{longest, 999999.99}, {QStringLiteral("Baker, Bob"), -4999.99}});
    // Overwritten after resultsOf, because 5000 + change cannot reach a seven-digit value here.
    data.entries.front().value = 9999999.99;
    // A share with the long name and extreme figures in every numeric column.
    data.shares.push_back({30, longest, true, 9999999.99, 9999999.99, 9999999.99, -9999999.99, -999.99, 99999.99});
    const ReportDocument document = usrLayoutCompResults(data, QDate(2027, 4, 2));
    int names = 0;
    for (const pell::report::ReportPage& page : document.pages)
        for (const pell::report::ReportItem& item : page.items)
            if (const auto* text = std::get_if<pell::report::TextItem>(&item)) {
                // A text fits if its lines fit the box width plus the allowed slack kTextRoomMm;
                // the failing text is printed.
                QVERIFY2(pell::report::linesFit(text->font, text->text, text->box.width + pell::report::kTextRoomMm),
                         qPrintable(text->text));
                // Counts how many texts carry the long name.
                names += text->text.startsWith(QLatin1String("WWW")) ? 1 : 0;
            }
    // At least three such texts must exist: the box, the entry list and the share table, where the
    // name may wrap.
    QVERIFY(names >= 3);  // the box, the entries and (wrapped) the shares
}

void TestCompReports::entryForm_data()
{
    QTest::addColumn<int>("entryLines");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("closingDate");
    QTest::addColumn<QString>("selections");  // the line as printed, blanks made single
    // The selections line only names the fee and closing date when they are given.
    QTest::newRow("four, no fee, no date") << 4 << QString() << QString() << "Enter your selections below.";
    QTest::newRow("ten with fee and date") << 10 << QStringLiteral("£2") << QStringLiteral("31/01/2027")
                                           << "Enter your selections below. Entry fee : £2. Closing date : 31/01/2027.";
    QTest::newRow("one with a date") << 1 << QString() << QStringLiteral("31/01/2027")
                                     << "Enter your selections below. Closing date : 31/01/2027.";
}

void TestCompReports::entryForm()
{
    QFETCH(int, entryLines);
    QFETCH(QString, fee);
    QFETCH(QString, closingDate);
    QFETCH(QString, selections);
    const CompEntryFormOptions options{entryLines, fee, closingDate};
    // Only without fee and date is the raw line compared exactly; it keeps trailing blanks that
    // the squeezed PDF lines would not show.
    if (fee.isEmpty() && closingDate.isEmpty())
        QCOMPARE(usrCompSelectionsLine(options), QStringLiteral("Enter your selections below.            "));
    // The check above runs before the skip, so it is tested even without pdftotext.
    SKIP_WITHOUT_PDFTOTEXT();
    TestEnvironment env;
    CompEntryFormData data;
    data.clubName = QStringLiteral("Riverside Investors");
    for (int id = 1; id <= 30; ++id)
        data.shares.push_back({id, QStringLiteral("Share number %1").arg(id), 100.0 + id});
    const ReportDocument document = usrLayoutCompEntryForm(data, options, QDate(2027, 1, 2));
    const QStringList lines = pdfLines(document);
    const QString text = lines.join(QLatin1Char('\n'));
    QVERIFY(text.contains(QLatin1String("Best Investor Competition Entry Form")));
    QVERIFY(text.contains(QLatin1String("There will also be prizes for the selection which shows the bestresult each month.")));
    // The selections line must appear as one whole squeezed line.
    QVERIFY(lines.contains(selections));
    // Both columns of shares, side by side.
    QVERIFY2(lines.contains(QStringLiteral("1 Share number 1 101.00 16 Share number 16 116.00")), qPrintable(text));
    QVERIFY(lines.contains(QStringLiteral("15 Share number 15 115.00 30 Share number 30 130.00")));
    for (int entry = 1; entry <= 10; ++entry) {
        const QString line = usrCompEntryLine(entry).simplified();
        QCOMPARE(lines.contains(line), entry <= entryLines);
    }
    QVERIFY(text.contains(QLatin1String("Entry 1 : [ ] + [ ] + [ ] + [ ] + [ ]")));
    for (const char* caption : {"Member's Name :", "No. of entries :", "Total stake :"})
        QVERIFY2(text.contains(QLatin1String(caption)), caption);
    // The footer's page total must agree with the document's own page count.
    QVERIFY(text.contains(QStringLiteral("Page 1 of %1").arg(document.pageCount())));
}

QTEST_MAIN(TestCompReports)
#include "tst_compreports.moc"
