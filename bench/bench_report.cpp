// The report engine at the size of a long report: 1,000 A4 pages of member
// rows laid out and written to PDF, compared with painting the same texts
// straight onto QPdfWriter without the page model; and the same document
// written to a ".raf" archive and read back.
//
//   build/bench/bench_report --benchmark_min_time=1
//
// The model's PDF should stay within twice the time of the direct painting.

#include "BandLayout.h"
#include "Format.h"
#include "PdfOutput.h"
#include "ReportArchive.h"
#include "ReportFonts.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pell::report;

namespace {

// With these sizes, kRowsPerPage is (297 − 24.7 − 12 − 8 − 6) / 6 = 41.05, truncated to 41. rows()
// therefore holds 41,000 rows, and the direct painting draws exactly 41 of them on each of the
// 1,000 pages.
constexpr int kPages = 1000;
constexpr double kRowHeight = 6;
constexpr double kHeaderHeight = 12;
constexpr double kFooterHeight = 8;
// All sizes are in millimetres on a 297 mm A4 page. The margin applies to both the top and the
// bottom.
constexpr double kMargin = 12.35;
// Rows under the column headings of one page.
const int kRowsPerPage = int((297 - 2 * kMargin - kHeaderHeight - kFooterHeight - kRowHeight) / kRowHeight);

const FontStyle kBody{QStringLiteral("Arial"), 10};
const FontStyle kHeading{QStringLiteral("Arial"), 12, true};

struct Row {
    QString name;
    QString units;
    QString value;
};

const std::vector<Row>& rows()
{
    // Built once, on first use, and shared by the layout and the direct painting. Names are padded
    // to six digits, so i = 7 gives "Member 000007, Alex". i = 4 gives 101 units and a value of
    // 129.45, both formatted with two decimals.
    static const std::vector<Row> all = [] {
        std::vector<Row> r;
        for (int i = 0; i < kPages * kRowsPerPage; ++i)
            r.push_back({QStringLiteral("Member %1, Alex").arg(i, 6, 10, QLatin1Char('0')),
                         pell::usrFormatFloat(u"#,0.00;-#,0.00", 100 + i * 0.25),
                         pell::usrFormatFloat(u"#,0.00;-#,0.00", 123.45 + i * 1.5)});
        return r;
    }();
    return all;
}

// Where each row's three texts go, relative to its band.
const RectMm kName{0, 0, 90, kRowHeight};
// The three boxes sit side by side: 0–90, 90–130 and 130–185 mm. Their total width matches the 185
// mm of the header's title box.
const RectMm kUnits{90, 0, 40, kRowHeight};
const RectMm kValue{130, 0, 55, kRowHeight};

// The page header and footer are rebuilt for each page. The single section gets one heading band
// and one detail band per row, and the detail band looks its texts up by row index.
BandReport thousandPageReport()
{
    BandReport report;
    report.title = QStringLiteral("Member Holdings");
    report.pageHeader = [](const PageInfo&) {
        Band band(kHeaderHeight);
        band.text({0, 0, 185, 8}, QStringLiteral("Member Holdings"), kHeading, Qt::AlignCenter);
        band.pageCounter({125, 0, 60, 8}, QStringLiteral("Page %d of %d"), kBody);
        return band;
    };
    report.pageFooter = [](const PageInfo&) {
        Band band(kFooterHeight);
        band.text({0, 2, 120, 6}, QStringLiteral("Riverside Investment Club"), kBody);
        return band;
    };
    Section list;
    // 41,000 rows, which is what the direct painting draws across its 1,000 pages.
    list.rowCount = int(rows().size());
    list.columnHeader = [] {
        Band band(kRowHeight);
        band.text(kName, QStringLiteral("Member"), kBody);
        band.text(kUnits, QStringLiteral("Units Held"), kBody, Qt::AlignRight | Qt::AlignVCenter);
        band.text(kValue, QStringLiteral("Current Value"), kBody, Qt::AlignRight | Qt::AlignVCenter);
        return band;
    };
    list.detail = [](int i) {
        const Row& row = rows()[size_t(i)];
        Band band(kRowHeight);
        band.text(kName, row.name, kBody);
        band.text(kUnits, row.units, kBody, Qt::AlignRight | Qt::AlignVCenter);
        band.text(kValue, row.value, kBody, Qt::AlignRight | Qt::AlignVCenter);
        return band;
    };
    report.sections.push_back(list);
    return report;
}

// Laid out once and kept. BM_ArchiveWriteRead uses it, and BM_Layout uses it for its page counter,
// so neither pays for this layout inside its timed loop.
const ReportDocument& laidOut()
{
    static const ReportDocument doc = layoutReport(thousandPageReport());
    return doc;
}

void BM_Layout(benchmark::State& state)
{
    // The report is described once, outside the loop, so each iteration times only the layout.
    const BandReport report = thousandPageReport();
    for (auto _ : state) {
        ReportDocument doc = layoutReport(report);
        benchmark::DoNotOptimize(doc.pages.data());
    }
    // The page count is reported so the run can be checked against kPages.
    state.counters["pages"] = double(laidOut().pageCount());
}

void BM_LayoutAndPdf(benchmark::State& state)
{
    const BandReport report = thousandPageReport();
    for (auto _ : state) {
        const ReportDocument doc = layoutReport(report);
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        writeReportPdf(doc, buffer);
        benchmark::DoNotOptimize(pdf.data());
        state.counters["bytes"] = double(pdf.size());
    }
}

// The same texts painted without the page model: what the PDF costs on its own.
void BM_DirectPdf(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // The page has no margins, so draw adds kMargin to x itself and every top is given in page
        // coordinates.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // Device units per millimetre: the writer's width divided by A4's 210 mm.
        const double px = writer.width() / 210.0;
        const QFont body = paintFont(kBody, px, writer.logicalDpiY());
        const QFont heading = paintFont(kHeading, px, writer.logicalDpiY());
        auto draw = [&](const RectMm& r, double top, const QString& text, const QFont& font, int flags) {
            painter.setFont(font);
            painter.drawText(QRectF((kMargin + r.x) * px, (top + r.y) * px, r.width * px, r.height * px), flags,
                             text);
        };
        const int right = Qt::AlignRight | Qt::AlignVCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
        for (int page = 0; page < kPages; ++page) {
            // Every page except the first starts with newPage, because the writer already has a
            // page open when painting begins.
            if (page > 0)
                writer.newPage();
            draw({0, 0, 185, 8}, kMargin, QStringLiteral("Member Holdings"), heading, Qt::AlignCenter);
            draw({125, 0, 60, 8}, kMargin, QStringLiteral("Page %1 of %2").arg(page + 1).arg(kPages), body, right);
            // The column headings sit just below the header. Each row moves down by kRowHeight
            // before it is drawn, so the first row lands one row below the headings.
            double y = kMargin + kHeaderHeight;
            draw(kName, y, QStringLiteral("Member"), body, left);
            draw(kUnits, y, QStringLiteral("Units Held"), body, right);
            draw(kValue, y, QStringLiteral("Current Value"), body, right);
            for (int i = 0; i < kRowsPerPage; ++i) {
                y += kRowHeight;
                // page * 41 + i walks through all 41,000 rows exactly once.
                const Row& row = rows()[size_t(page * kRowsPerPage + i)];
                draw(kName, y, row.name, body, left);
                draw(kUnits, y, row.units, body, right);
                draw(kValue, y, row.value, body, right);
            }
            // The footer's top is 297 − 12.35 − 8 = 276.65 mm. The band's own 2 mm offset is added
            // in draw.
            draw({0, 2, 120, 6}, 297 - kMargin - kFooterHeight, QStringLiteral("Riverside Investment Club"), body,
                 left);
        }
        // Ending the painter finishes the PDF, so pdf.size() is the complete document.
        painter.end();
        benchmark::DoNotOptimize(pdf.data());
        state.counters["bytes"] = double(pdf.size());
    }
}

void BM_ArchiveWriteRead(benchmark::State& state)
{
    const ReportDocument& doc = laidOut();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("holdings.raf"));
    for (auto _ : state) {
        // The same file is overwritten on each iteration. A different page count after reading
        // back ends the run with an error.
        writeReportArchive(doc, path);
        const ReportDocument back = readReportArchive(path);
        if (back.pageCount() != doc.pageCount())
            state.SkipWithError("archive read back a different page count");
    }
    // The archive's size is taken after the loop, from the last file written.
    state.counters["bytes"] = double(QFileInfo(path).size());
}

}  // namespace

BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveWriteRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform. A QGuiApplication has to exist before fonts
    // are made and text is painted into the PDF.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
