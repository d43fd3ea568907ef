// The layouts of the Members window's two reports, without a window: what
// each column of "Member Details" and "Member Holdings" prints and where, the
// print date, page count, club name and signature around them, rows that grow
// with long addresses and notes, the members the "Current " and "All Members"
// choices print, the CSV copy of the lists, and the reports written as PDF,
// web page and rich text.

#include "ClubDatabase.h"
#include "MemberReportFixtures.h"
#include "Format.h"
#include "HtmlWriter.h"
#include "PdfOutput.h"
#include "PdfText.h"
#include "RtfWriter.h"
#include "TestEnvironment.h"
#include "Version.h"
#include "MemberReports.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace pell::report;
using namespace member_report_test;

namespace {

// Passed to every layout; the frame tests expect it at the foot of each page.
const QString kClubName = QStringLiteral("Riverside Investment Club");
// A fixed print date keeps the date text known: it prints as "09/03/2024".
const QDate kPrinted(2024, 3, 9);

MemberReportData reportData(const std::vector<MemberRecord>& members)
{
    // The records go through usrMemberReportLines before layout, paired with the club name.
    return {usrMemberReportLines(members), kClubName};
}

struct Placed {
    // Left at -1, with a default item, when nothing matches.
    int page = -1;
    TextItem item;
};

// The first text on any page that equals text; page -1 when there is none.
Placed findText(const ReportDocument& doc, const QString& text)
{
    // Pages in order, then items in page order, so "first" means the lowest page and earliest
    // item, not the topmost text.
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportItem& item : doc.pages[size_t(p)].items)
            if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text)
                return {p, *t};
    return {};
}

MemberRecord member(const QString& surname, const QString& firstName)
{
    MemberRecord m;
    m.surname = surname;
    m.firstName = firstName;
    return m;
}

// n members in surname order, each with an address, both telephones, a date
// joined and figures that tell the members and the columns apart.
std::vector<MemberRecord> club(int n)
{
    std::vector<MemberRecord> members;
    for (int i = 1; i <= n; ++i) {
        // Zero padding makes alphabetical order match numbering, "Member01" to "Member60", so the
        // last name on page two is known.
        MemberRecord m = member(QStringLiteral("Member%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Ann"));
        m.id = i;
        // Windows line ends, which longTextsMakeTallerRows expects gone from the printed address.
        m.address = QStringLiteral("%1 High Street\r\nLeeds").arg(i);
        m.homePhone = QStringLiteral("0113 496 %1").arg(i, 4, 10, QLatin1Char('0'));
        m.workPhone = QStringLiteral("0113 500 %1").arg(i, 4, 10, QLatin1Char('0'));
        // Member 40 joined 40 days after 1 January 2001, 10 February, printed "10.02.2001" as
        // writtenFiles expects.
        m.dateJoined = QDate(2001, 1, 1).addDays(i);
        // Figures are offset by i so no two rows match: member 60 gets units 1060.25, value
        // 2060.5, subs 1560 and profit 560.5, looked for as "1,060.25", "2,060.50", "1,560.00" and
        // "560.50".
        m.unitsHeld = 1000 + i + 0.25;
        m.unitsValue = 2000 + i + 0.5;
        m.subsToDate = 1500 + i;
        m.cashRepaid = i;
        m.profit = 500.5 + i;
        members.push_back(m);
    }
    return members;
}

ReportDocument layOut(MemberReportKind kind, const std::vector<MemberRecord>& members)
{
    return kind == MemberReportKind::Details ? usrLayoutMemberDetails(reportData(members), kPrinted)
                                             : usrLayoutMemberHoldings(reportData(members), kPrinted);
}

// Enough members for exactly two pages of each report.
int twoPages(MemberReportKind kind)
{
    // frameOnEveryPage and writtenFiles both check that these counts give two pages, so a change
    // in row height or margins fails there first.
    return kind == MemberReportKind::Details ? 40 : 60;
}

}  // namespace

class TestMemberReportLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameOnEveryPage_data();
    void frameOnEveryPage();
    void detailColumns_data();
    void detailColumns();
    void holdingsFiguresUnderTheirHeadings_data();
    void holdingsFiguresUnderTheirHeadings();
    void longTextsMakeTallerRows();
    void filterChoice_data();
    void filterChoice();
    void writtenFiles_data();
    void writtenFiles();
};

void TestMemberReportLayout::frameOnEveryPage_data()
{
    QTest::addColumn<MemberReportKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("details") << MemberReportKind::Details << QStringLiteral("Member Details");
    QTest::newRow("holdings") << MemberReportKind::Holdings << QStringLiteral("Member Holdings");
}

// Every page of a two-page report must carry the same frame: A4 at 210 by 297 mm, the title, print
// date, "Page n of 2", club name and signature, each in its corner.
void TestMemberReportLayout::frameOnEveryPage()
{
    QFETCH(MemberReportKind, kind);
    QFETCH(QString, title);
    const ReportDocument doc = layOut(kind, club(twoPages(kind)));
    QCOMPARE(doc.title, title);
    QCOMPARE(doc.pageCount(), 2);
    const QString printed = QStringLiteral("09/03/2024");
    for (int p = 0; p < doc.pageCount(); ++p) {
        const ReportPage& page = doc.pages[size_t(p)];
        QCOMPARE(page.widthMm(), 210.0);
        QCOMPARE(page.heightMm(), 297.0);
        std::map<QString, TextItem> byText;
        // emplace keeps the first item of each text; the lookups below come after the count check,
        // so operator[] never adds an empty item.
        for (const ReportItem& item : page.items)
            if (const auto* t = std::get_if<TextItem>(&item))
                byText.emplace(t->text, *t);
        const QString counter = QStringLiteral("Page %1 of 2").arg(p + 1);
        for (const QString& text : {title, printed, counter, kClubName, usrReportSignature()})
            QVERIFY2(byText.count(text), qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(text)));
        // Date and page count at the top, left and right; club name and
        // signature at the foot, left and right.
        const TextItem& date = byText[printed];
        const TextItem& count = byText[counter];
        const TextItem& club = byText[kClubName];
        const TextItem& signature = byText[usrReportSignature()];
        // A top under 30 counts as the head and above 270 as the foot of a 297 mm page; right
        // edges past 190 put the right-aligned texts near the 210 mm edge.
        QVERIFY(date.box.y < 30 && count.box.y < 30);
        QVERIFY(club.box.y > 270 && signature.box.y > 270);
        QVERIFY(date.alignment & Qt::AlignLeft && club.alignment & Qt::AlignLeft);
        QVERIFY(count.alignment & Qt::AlignRight && signature.alignment & Qt::AlignRight);
        QVERIFY(date.box.x < count.box.x && club.box.x < signature.box.x);
        QVERIFY(count.box.right() > 190 && signature.box.right() > 190);
    }
}

void TestMemberReportLayout::detailColumns_data()
{
    QTest::addColumn<QString>("homePhone");
    QTest::addColumn<QString>("workPhone");
    QTest::addColumn<QDate>("joined");
    QTest::addColumn<QString>("phones");
    QTest::addColumn<QString>("joinedText");
    // The phones cell joins home and work numbers with "\n": a missing home number leaves the
    // leading line empty, a work number of spaces drops its line, and an invalid date prints
    // nothing. Dates print as day.month.year.
    QTest::newRow("both numbers") << "01632 960001" << "020 7946 0002" << QDate(2003, 7, 4)
                                  << "01632 960001\n020 7946 0002" << "04.07.2003";
    QTest::newRow("no home number") << "" << "020 7946 0002" << QDate(1999, 12, 31) << "\n020 7946 0002"
                                    << "31.12.1999";
    QTest::newRow("blank work number") << "01632 960001" << "   " << QDate(2010, 1, 2) << "01632 960001"
                                       << "02.01.2010";
    QTest::newRow("nothing kept") << "" << "" << QDate() << "" << "";
}

void TestMemberReportLayout::detailColumns()
{
    QFETCH(QString, homePhone);
    QFETCH(QString, workPhone);
    QFETCH(QDate, joined);
    QFETCH(QString, phones);
    QFETCH(QString, joinedText);
    MemberRecord m = member(QStringLiteral("Smith"), QStringLiteral("Jo"));
    // The trailing line end is dropped in the expected cell "1 Mill Lane\nOtley".
    m.address = QStringLiteral("1 Mill Lane\r\nOtley\r\n");
    m.homePhone = homePhone;
    m.workPhone = workPhone;
    m.dateJoined = joined;
    m.notes = QStringLiteral("Treasurer");
    const ReportDocument doc = usrLayoutMemberDetails(reportData({m}), kPrinted);
    QCOMPARE(doc.pageCount(), 1);

    // Each cell under its heading, in column order left to right.
    const QStringList headings = {"Member", "Address", "Home/Work No,", "Joined", "Notes"};
    const QStringList cells = {"Smith, Jo", "1 Mill Lane\nOtley", phones, joinedText, "Treasurer"};
    double lastX = -1;
    for (int c = 0; c < headings.size(); ++c) {
        const Placed heading = findText(doc, headings[c]);
        QVERIFY2(heading.page == 0, qPrintable(headings[c]));
        QVERIFY(heading.item.font.bold);
        // Strictly rising x proves the headings run left to right in this order.
        QVERIFY(heading.item.box.x > lastX);
        lastX = heading.item.box.x;
        if (cells[c].isEmpty()) {
            // Nothing kept, nothing printed under the heading.
            for (const ReportItem& item : doc.pages.front().items)
                if (const auto* t = std::get_if<TextItem>(&item); t && t->box.x == heading.item.box.x)
                    QCOMPARE(t->text, headings[c]);
            continue;
        }
        const Placed cell = findText(doc, cells[c]);
        QVERIFY2(cell.page == 0, qPrintable(cells[c]));
        // A cell shares its heading's left edge and starts below the heading's bottom.
        QCOMPARE(cell.item.box.x, heading.item.box.x);
        QVERIFY(cell.item.box.y > heading.item.box.bottom());
    }
}

void TestMemberReportLayout::holdingsFiguresUnderTheirHeadings_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("figure");
    QTest::newRow("units held") << "Units Held" << "1,234,567.25";
    QTest::newRow("current value") << "Current Value" << "2,000.50";
    QTest::newRow("subs paid") << "Subs Paid" << "0.00";
    QTest::newRow("withdrawals due") << "Due" << "75.05";
    QTest::newRow("withdrawals paid") << "Paid" << "12.34";
    QTest::newRow("loss") << "Profit/Loss" << "-1,234.57";
}

void TestMemberReportLayout::holdingsFiguresUnderTheirHeadings()
{
    QFETCH(QString, heading);
    QFETCH(QString, figure);
    MemberRecord m = member(QStringLiteral("Jones"), QString());
    // Chosen for grouping and rounding: 1234567.25 prints "1,234,567.25", 0 prints "0.00" and
    // -1234.567 rounds to "-1,234.57".
    m.unitsHeld = 1234567.25;
    m.unitsValue = 2000.5;
    m.subsToDate = 0;
    m.cashDue = 75.05;
    m.cashRepaid = 12.34;
    m.profit = -1234.567;
    const ReportDocument doc = usrLayoutMemberHoldings(reportData({m}), kPrinted);

    const Placed head = findText(doc, heading);
    const Placed cell = findText(doc, figure);
    QCOMPARE(head.page, 0);
    QCOMPARE(cell.page, 0);
    QVERIFY(cell.item.alignment & Qt::AlignRight);
    QVERIFY(head.item.alignment & Qt::AlignRight);
    // Right-aligned figures share their heading's right edge.
    QCOMPARE(cell.item.box.right(), head.item.box.right());
    QVERIFY(cell.item.box.y > head.item.box.bottom());
    // A member without a first name is printed by surname alone, and the
    // two withdrawal columns stand under their common heading.
    QVERIFY(findText(doc, QStringLiteral("Jones")).page == 0);
    const Placed withdrawals = findText(doc, QStringLiteral("Withdrawals"));
    const Placed due = findText(doc, QStringLiteral("Due"));
    const Placed paid = findText(doc, QStringLiteral("Paid"));
    // "Withdrawals" ends above "Due" and spans from at least Due's right edge to past Paid's.
    QVERIFY(withdrawals.item.box.bottom() <= due.item.box.y);
    QVERIFY(withdrawals.item.box.x <= due.item.box.right() && withdrawals.item.box.right() >= paid.item.box.right());
}

void TestMemberReportLayout::longTextsMakeTallerRows()
{
    QString notes;
    for (int i = 1; i <= 40; ++i)
        notes += QStringLiteral("word%1 ").arg(i);
    // Forty words and a long token with no spaces force the notes to wrap.
    notes += QStringLiteral("Unbreakablereferencenumber0123456789ABCDEFGHIJ");
    MemberRecord first = member(QStringLiteral("Abbott"), QStringLiteral("Al"));
    first.notes = notes;
    // The empty line between "Flat 2" and the rest must survive as "\n\n".
    first.address = QStringLiteral("Flat 2\r\n\r\nThe Old Rectory, Long Lane, Much Wenlock, Shropshire");
    const std::vector<MemberRecord> members{first, member(QStringLiteral("Brown"), QStringLiteral("Bo"))};
    const ReportDocument doc = usrLayoutMemberDetails(reportData(members), kPrinted);

    const ReportPage& page = doc.pages.front();
    const TextItem* notesItem = nullptr;
    const TextItem* addressItem = nullptr;
    for (const ReportItem& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item)) {
            if (t->text.startsWith(QStringLiteral("word1 ")))
                notesItem = t;
            if (t->text.startsWith(QStringLiteral("Flat 2")))
                addressItem = t;
        }
    QVERIFY(notesItem && addressItem);
    // Broken into lines, nothing lost or reordered, and no line wider than
    // its column.
    const QStringList lines = notesItem->text.split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 5);
    // Spaces are stripped on both sides, so wherever a break replaced a space or split the token,
    // the joined lines still match, while a lost or reordered word does not.
    QCOMPARE(lines.join(QString()).remove(u' '), QString(notes).remove(u' '));
    QFontMetricsF metrics(QFont(QStringLiteral("Liberation Sans"), 9));
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) * 25.4 / metrics.fontDpi() <= notesItem->box.width, qPrintable(line));
    QVERIFY(!addressItem->text.contains(u'\r'));
    QVERIFY(addressItem->text.startsWith(QStringLiteral("Flat 2\n\nThe Old Rectory")));
    // At least 3.5 of height per line: six lines need 21.
    QVERIFY(notesItem->box.height >= lines.size() * 3.5);

    // The next member starts below the whole of the first one.
    const Placed next = findText(doc, QStringLiteral("Brown, Bo"));
    QCOMPARE(next.page, 0);
    // Brown's row may not start above the bottom of either of Abbott's tall cells.
    QVERIFY(next.item.box.y >= notesItem->box.bottom());
    QVERIFY(next.item.box.y >= addressItem->box.bottom());
}

void TestMemberReportLayout::filterChoice_data()
{
    QTest::addColumn<MemberReportKind>("kind");
    QTest::addColumn<MemberFilter>("filter");
    QTest::addColumn<QStringList>("printed");
    // Baker has left but is still owed cash, so counts as current.
    QTest::newRow("details, current") << MemberReportKind::Details << MemberFilter::Current
                                      << QStringList{"Baker", "Carter"};
    QTest::newRow("holdings, current") << MemberReportKind::Holdings << MemberFilter::Current
                                       << QStringList{"Baker", "Carter"};
    QTest::newRow("details, all") << MemberReportKind::Details << MemberFilter::All
                                  << QStringList{"Adams", "Baker", "Carter"};
    QTest::newRow("holdings, all") << MemberReportKind::Holdings << MemberFilter::All
                                   << QStringList{"Adams", "Baker", "Carter"};
}

void TestMemberReportLayout::filterChoice()
{
    QFETCH(MemberReportKind, kind);
    QFETCH(MemberFilter, filter);
    QFETCH(QStringList, printed);
    TestEnvironment env;
    storeSmallClub();
    // The filter is applied to the stored members; the date is the print date checked below.
    const ReportDocument doc = usrMemberReport(env.database(), kind, filter, QDate(2024, 5, 1));
    // printedMembers lists names in page order, so comparing against alphabetical lists also
    // checks the surname sort.
    QCOMPARE(printedMembers(doc, {"Adams", "Baker", "Carter"}), printed);
    const QStringList texts = pageTexts(doc.pages.front());
    QVERIFY(texts.contains(QStringLiteral("Kirkgate Investors")));
    QVERIFY(texts.contains(usrReportSignature()));
    QVERIFY(texts.contains(pell::usrFormatDate(u"dd/mm/yyyy", QDate(2024, 5, 1))));
}

void TestMemberReportLayout::writtenFiles_data()
{
    QTest::addColumn<MemberReportKind>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("expected");
    // Names and figures from both pages, and the frame.
    const QStringList frame = {"Page 1 of 2", "Page 2 of 2", kClubName, usrReportSignature()};
    // Member40's address, home phone and date joined, and the last member of each report, only
    // appear on page two, so finding them proves the second page was written.
    const QStringList details =
        QStringList{"Member Details", "Member01, Ann", "Member40, Ann", "40 High Street", "0113 496 0040", "10.02.2001"}
        + frame;
    const QStringList holdings =
        QStringList{"Member Holdings", "Member01, Ann", "Member60, Ann", "1,060.25", "2,060.50", "1,560.00", "560.50"}
        + frame;
    // Three formats for each report: six rows.
    for (const char* format : {"pdf", "htm", "rtf"}) {
        QTest::addRow("details %s", format) << MemberReportKind::Details << QString::fromLatin1(format) << details;
        QTest::addRow("holdings %s", format) << MemberReportKind::Holdings << QString::fromLatin1(format) << holdings;
    }
}

void TestMemberReportLayout::writtenFiles()
{
    QFETCH(MemberReportKind, kind);
    QFETCH(QString, format);
    QFETCH(QStringList, expected);
    const ReportDocument doc = layOut(kind, club(twoPages(kind)));
    QCOMPARE(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("members.") + format);
    QString text;
    if (format == QLatin1String("pdf")) {
        SKIP_WITHOUT_PDFTOTEXT();
        QVERIFY(writeReportPdf(doc, path));
        text = pdfText(path);
        // Two form feeds confirm two pages reached the PDF.
        QCOMPARE(text.count(u'\f'), 2);  // one form feed ends each page
    } else {
        if (format == QLatin1String("htm"))
            writeReportHtml(doc, path);
        else
            writeReportRtf(doc, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The web page and rich text are read as UTF-8 and searched as plain text, so every wanted
        // string must appear in the file unescaped.
        text = QString::fromUtf8(file.readAll());
    }
    for (const QString& wanted : expected)
        QVERIFY2(text.contains(wanted), qPrintable(format + QStringLiteral(": ") + wanted));
}

QTEST_MAIN(TestMemberReportLayout)
#include "tst_memberreportlayout.moc"
