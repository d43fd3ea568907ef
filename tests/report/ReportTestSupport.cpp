/*
 * Builds fixtures shared by the report tests: a grouped holdings BandReport, the member rows it
 * lists, a ready-made ReportDocument holding each item kind, and a whole-file reader. The holdings
 * report's band callbacks read the row vector by reference each time the layout asks for a band,
 * so the vector must still exist when layoutReport runs. twoPagesOfMembers supplies rows whose
 * totals the layout test checks. everyKindOfItem feeds the archive round trip.
 */
#include "ReportTestSupport.h"

#include "Format.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace pell::report::test {

namespace {

const FontStyle kBody{QStringLiteral("Arial"), 10};
const FontStyle kBold{QStringLiteral("Arial"), 10, true};

// Three cells across 170 mm: a name at 0–80, then figures at 80–120 and 120–170. texts.value gives
// an empty string for a missing entry, so a two-item list leaves the last cell blank.
Band columns(const QStringList& texts, double height, const FontStyle& font)
{
    // Name, then right-aligned figures.
    Band band(height);
    band.text({0, 0, 80, height}, texts.value(0), font);
    band.text({80, 0, 40, height}, texts.value(1), font, Qt::AlignRight | Qt::AlignVCenter);
    band.text({120, 0, 50, height}, texts.value(2), font, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

QString money(double v)
{
    // Positive and negative patterns with thousands grouping and two decimals; the layout test
    // expects 5265.25 to print as "5,265.25".
    return pell::usrFormatFloat(u"#,0.00;-#,0.00", v);
}

}  // namespace

BandReport holdingsReport(const std::vector<MemberRow>& rows)
{
    BandReport report;
    report.title = QStringLiteral("Member Holdings");
    // Header cells span 0–60, 60–125 and 125–185 mm, with a rule at 10 mm inside the 12 mm band.
    report.pageHeader = [](const PageInfo&) {
        Band band(12);
        band.text({0, 0, 60, 6}, QStringLiteral("01/02/2024"), FontStyle{QStringLiteral("Arial"), 10, false, true});
        band.text({60, 0, 65, 6}, QStringLiteral("Member Holdings"), FontStyle{QStringLiteral("Arial"), 12, true},
                  Qt::AlignCenter);
        band.pageCounter({125, 0, 60, 6}, QStringLiteral("Page %d of %d"),
                         FontStyle{QStringLiteral("Arial"), 10, false, true});
        band.line(0, 10, 185, 10);
        return band;
    };
    report.pageFooter = [](const PageInfo&) {
        Band band(8);
        band.text({0, 2, 90, 6}, QStringLiteral("Riverside Investment Club"), kBody);
        return band;
    };

    Section list;
    list.rowCount = int(rows.size());
    list.columnHeader = [] { return columns({QStringLiteral("Member"), QStringLiteral("Units Held"),
                                             QStringLiteral("Current Value")}, 7, kBold); };
    GroupBands byStatus;
    // Rows are grouped by their status text. A group runs over consecutive rows with the same key.
    byStatus.key = [&rows](int row) { return rows[size_t(row)].status; };
    // Given the index of the group's first row, the header takes the status from that row.
    byStatus.header = [&rows](int first) {
        Band band(7);
        band.text({0, 0, 120, 7}, rows[size_t(first)].status + QStringLiteral(" members"), kBold);
        return band;
    };
    // The span is inclusive, so first..last covers every row of the group. Units and value are
    // summed here from the rows, not passed in.
    byStatus.footer = [&rows](const RowSpan& span) {
        double units = 0, value = 0;
        for (int r = span.first; r <= span.last; ++r) {
            units += rows[size_t(r)].units;
            value += rows[size_t(r)].value;
        }
        Band band = columns({QStringLiteral("Total ") + rows[size_t(span.first)].status, money(units), money(value)},
                            8, kBold);
        // The rule spans only the two figure columns (80–170 mm) at the top of the totals band.
        band.line(80, 0.5, 170, 0.5);
        return band;
    };
    byStatus.repeatHeader = true;
    list.groups.push_back(byStatus);
    list.detail = [&rows](int row) {
        const MemberRow& m = rows[size_t(row)];
        return columns({m.name, money(m.units), money(m.value)}, 6, kBody);
    };
    report.sections.push_back(list);
    // The summary sums every row regardless of status, so it equals the two group totals added
    // together.
    report.summary = [&rows] {
        double value = 0;
        for (const MemberRow& m : rows)
            value += m.value;
        return columns({QStringLiteral("Club total"), QString(), money(value)}, 10, kBold);
    };
    return report;
}

std::vector<MemberRow> twoPagesOfMembers()
{
    std::vector<MemberRow> rows;
    // All "Current" rows come before the "Former" ones, so each status forms a single group.
    // Current units are 1520.25 + 310 + (100 + … + 129 = 3435) = 5265.25. The club value is
    // 6396.46 + 22.5 = 6418.96.
    rows.push_back({QStringLiteral("Current"), QStringLiteral("Ashdown, Pat £"), 1520.25, 1875.5});
    rows.push_back({QStringLiteral("Current"), QStringLiteral("Brown & Sons <Ltd> {A}"), 310, 382.46});
    for (int i = 0; i < 30; ++i)
        rows.push_back({QStringLiteral("Current"), QStringLiteral("Member %1").arg(i + 3, 2, 10, QLatin1Char('0')),
                        100.0 + i, 123.45 + i});
    // A former member with zero units and value, followed by ten leavers of 1.5 units each, giving
    // a group total of 15.
    rows.push_back({QStringLiteral("Former"), QStringLiteral("Zeller, Jo"), 0, 0});
    for (int i = 0; i < 10; ++i)
        rows.push_back({QStringLiteral("Former"), QStringLiteral("Leaver %1").arg(i + 1, 2, 10, QLatin1Char('0')),
                        1.5, 2.25});
    return rows;
}

ReportDocument everyKindOfItem()
{
    ReportDocument doc;
    doc.title = QStringLiteral("Every item – £ test");
    ReportPage first;
    TextItem text;
    text.box = {12.35, 20, 80, 6};
    text.text = QStringLiteral("Unit value £1,234.5678 ✓");
    // Items are stored by value, so text can be changed and pushed again as a second, different
    // item.
    first.items.push_back(text);
    text.box = {100, 20, 50.5, 12.25};
    text.text = QStringLiteral("Two\nlines");
    text.font = {QStringLiteral("Times New Roman"), 12.5, true, true, true};
    text.colour = 0xff336699u;
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    text.clip = false;
    text.wordWrap = true;
    first.items.push_back(text);
    first.items.push_back(LineItem{10, 40, 200, 40, 0.5, kBlack, LineStyle::Solid});
    first.items.push_back(LineItem{10, 45, 200, 60, 0.1, 0xffff0000u, LineStyle::Dash});
    first.items.push_back(LineItem{10, 50, 10, 90, 0.3, kBlack, LineStyle::Dot});
    first.items.push_back(BoxItem{{20, 100, 60, 30}, 0.4, kBlack, 0xffe0e0e0u});
    // Zero width and no fill, the bare-outline extreme of a box.
    first.items.push_back(BoxItem{{90, 100, 60, 30}, 0, kBlack, kNoColour});

    // An 8×4 image is encoded as PNG into memory through QBuffer, so the item carries real image
    // bytes.
    QImage picture(8, 4, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    first.items.push_back(ImageItem{{20, 140, 40, 20}, png, false});
    doc.pages.push_back(first);

    ReportPage second;
    second.orientation = Orientation::Landscape;
    TextItem landscape;
    landscape.box = {10, 10, 250, 8};
    landscape.text = QStringLiteral("Landscape page");
    landscape.font = {QStringLiteral("Courier New"), 8};
    landscape.alignment = Qt::AlignHCenter | Qt::AlignTop;
    second.items.push_back(landscape);
    doc.pages.push_back(second);
    return doc;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Returns empty both when the file cannot be opened and when it is empty; callers cannot tell
    // the two apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace pell::report::test
