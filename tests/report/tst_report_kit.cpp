// The report kit's column sets: figures sized whole at the cost of the names
// beside them, an error where they cannot be, wrapped names that make a row
// taller, and the CSV copy of one list and of several; the page frame's
// subtitle centred under the title.

#include "PellError.h"
#include "ReportColumns.h"
#include "ReportFrame.h"
#include "TextMeasure.h"

#include <QTest>

using namespace pell::report;

namespace {

const FontStyle kBody{QStringLiteral("Arial"), 10};

ColumnPlan name(double width)
{
    return ColumnPlan::wrapped(width, {QStringLiteral("Member")}, 20);
}

ColumnPlan figure(double width, const QString& heading)
{
    return ColumnPlan::figure(width, {heading});
}

RowStyle rows()
{
    RowStyle style;
    style.font = kBody;
    style.minHeightMm = 5;
    return style;
}

std::vector<const TextItem*> textsOf(const Band& band)
{
    std::vector<const TextItem*> texts;
    for (const ReportItem& item : band.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            texts.push_back(t);
    return texts;
}

}  // namespace

class TestReportKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figureColumnsAreSizedWhole_data();
    void figureColumnsAreSizedWhole();
    void figuresThatCannotFitAreAnError();
    void longNamesWrapAndTheRowGrows();
    void tableOfOneListAndOfSeveral();
    void frameSubtitleCentredUnderTheTitle_data();
    void frameSubtitleCentredUnderTheTitle();
};

void TestReportKit::figureColumnsAreSizedWhole_data()
{
    QTest::addColumn<QString>("widest");
    QTest::addColumn<bool>("nameGaveWay");
    QTest::newRow("a figure that fits keeps the widths asked for") << "1,234.56" << false;
    QTest::newRow("a seven-digit figure takes room from the name") << "-9,876,543.21" << true;
}

void TestReportKit::figureColumnsAreSizedWhole()
{
    QFETCH(QString, widest);
    QFETCH(bool, nameGaveWay);
    // 40 mm of name and 20 mm of figures in 60 mm.
    const ColumnSet set = ColumnSet::sized({name(40), figure(20, QStringLiteral("Value"))},
                                           {{QStringLiteral("Ann")}, {QStringLiteral("0.00"), widest}}, kBody, kBody,
                                           60);
    QCOMPARE(set.right(), 60.0);
    QCOMPARE(set[0].width < 40, nameGaveWay);
    QCOMPARE(set[1].x, set[0].width);

    // The figure is printed whole, on one line, right-aligned in its column.
    const Band row = set.row({QStringLiteral("Ann"), widest}, rows());
    const auto texts = textsOf(row);
    QCOMPARE(texts.size(), size_t(2));
    QCOMPARE(texts[1]->text, widest);
    QVERIFY(texts[1]->alignment & Qt::AlignRight);
    QCOMPARE(row.height, 5.0);
}

void TestReportKit::figuresThatCannotFitAreAnError()
{
    // Four seven-digit figures cannot stand in 80 mm, names or no names.
    const QStringList big{QStringLiteral("9,876,543.21")};
    QVERIFY_THROWS_EXCEPTION(PellError, ColumnSet::sized({name(20), figure(15, "A"), figure(15, "B"), figure(15, "C"),
                                                          figure(15, "D")},
                                                         {{}, big, big, big, big}, kBody, kBody, 80));
    // A figure the columns were not sized for is refused, not cut.
    const ColumnSet set = ColumnSet::sized({figure(12, QStringLiteral("%"))}, {{QStringLiteral("1.00")}}, kBody,
                                           kBody, 100);
    QVERIFY_THROWS_EXCEPTION(PellError, set.row({QStringLiteral("9,876,543.21")}, rows()));
}

void TestReportKit::longNamesWrapAndTheRowGrows()
{
    const ColumnSet set = ColumnSet::sized({name(25), figure(25, QStringLiteral("Value"))},
                                           {{}, {QStringLiteral("1.00")}}, kBody, kBody, 50);
    const QString longName = QStringLiteral("WORLDWIDE HEALTHCARE TRUST PLC ORD 25P W");
    const Band row = set.row({longName, QStringLiteral("1.00")}, rows());
    const auto texts = textsOf(row);
    QCOMPARE(texts.size(), size_t(2));
    const QStringList lines = texts[0]->text.split(QLatin1Char('\n'));
    QVERIFY(lines.size() >= 3);
    QCOMPARE(lines.join(QLatin1Char(' ')), longName);
    QVERIFY(row.height > 5 * 2);
    QCOMPARE(texts[0]->box.height, row.height);
    // A row of several lines can be split between them; a single line cannot.
    QVERIFY(row.split);
    QVERIFY(!set.row({QStringLiteral("Ann"), QStringLiteral("1.00")}, rows()).split);
}

void TestReportKit::tableOfOneListAndOfSeveral()
{
    ColumnPlan date;
    date.widthMm = 20;
    date.heading = {QStringLiteral("Last"), QStringLiteral("Bought")};
    const PrintedList members = PrintedList::sized(
        QStringLiteral("Members"), {name(40), figure(20, QStringLiteral("Units"))},
        {{QStringLiteral("Archer, Ann"), QStringLiteral("1,000.00")}}, {QString(), QStringLiteral("1,000.00")},
        kBody, kBody, 100);
    const PrintedList assets = PrintedList::sized(QStringLiteral("Assets"), {name(40), date},
                                                  {{QStringLiteral("Acme"), QStringLiteral("30/04/2024")}}, {},
                                                  kBody, kBody, 100);
    const PrintedList noSales = PrintedList::sized(QStringLiteral("Sales"), {name(40), figure(20, "Amount")}, {},
                                                   {QString(), QStringLiteral("0.00")}, kBody, kBody, 100);

    const ReportTable one = tableOf({&members});
    QCOMPARE(one.headings, (QStringList{"Member", "Units"}));
    QCOMPARE(one.rows, (std::vector<QStringList>{{"Archer, Ann", "1,000.00"}, {"", "1,000.00"}}));

    // Totals only under a list that has rows; two-line headings on one line.
    const ReportTable three = tableOf({&members, &assets, &noSales});
    QCOMPARE(three.headings, QStringList{"Section"});
    QCOMPARE(three.rows, (std::vector<QStringList>{{"Members", "Member", "Units"},
                                                   {"Members", "Archer, Ann", "1,000.00"},
                                                   {"Members", "", "1,000.00"},
                                                   {"Assets", "Member", "Last Bought"},
                                                   {"Assets", "Acme", "30/04/2024"},
                                                   {"Sales", "Member", "Amount"}}));
}

void TestReportKit::frameSubtitleCentredUnderTheTitle_data()
{
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<bool>("wraps");  // set at the smallest size and wrapped
    QTest::newRow("a period") << "Tax Period  06.04.2023 to 05.04.2024" << false;
    QTest::newRow("wider than the title's place")
        << QStringLiteral("Tax Period  06.04.2023 to 05.04.2024 ").repeated(4).trimmed() << true;
}

void TestReportKit::frameSubtitleCentredUnderTheTitle()
{
    QFETCH(QString, subtitle);
    QFETCH(bool, wraps);
    BandReport report;
    applyPageFrame(report, {QStringLiteral("Member Tax Liability"), QStringLiteral("01/07/2024"),
                            QStringLiteral("Club"), QStringLiteral("Signature"), {}},
                   subtitle);
    const Band header = report.pageHeader(PageInfo{});
    const TextItem* title = nullptr;
    const TextItem* under = nullptr;
    for (const TextItem* text : textsOf(header)) {
        if (text->text == QStringLiteral("Member Tax Liability"))
            title = text;
        else if (QString(text->text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified() == subtitle.simplified())
            under = text;
    }
    QVERIFY(title && under);
    // The two share one centre; the subtitle stands below the title's strip
    // and inside the header.
    QCOMPARE(under->box.x + under->box.width / 2, title->box.x + title->box.width / 2);
    QVERIFY(under->alignment & Qt::AlignHCenter);
    QVERIFY(under->box.y >= title->box.y + title->box.height);
    QVERIFY(header.height >= under->box.y + under->box.height);
    // Whole: every line within the box, the box tall enough for the lines.
    const QStringList printed = under->text.split(QLatin1Char('\n'));
    QCOMPARE(printed.size() > 1, wraps);
    QCOMPARE(under->font.pointSize, wraps ? 7.0 : 10.0);
    for (const QString& line : printed)
        QVERIFY2(textWidthMm(under->font, line) <= under->box.width, qPrintable(line));
    QVERIFY(under->box.height >= printed.size() * lineHeightMm(under->font));
}

QTEST_MAIN(TestReportKit)
#include "tst_report_kit.moc"
