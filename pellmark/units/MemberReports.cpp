#include "MemberReports.h"

#include "BandLayout.h"
#include "Format.h"
#include "Names.h"
#include "ReportFonts.h"
#include "TableOps.h"
#include "Version.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

using namespace pell::report;

namespace {

const FontStyle kBody{QStringLiteral("Arial"), 9};
const FontStyle kHeading{QStringLiteral("Arial"), 9, true};
const FontStyle kTitle{QStringLiteral("Arial"), 14, true};
const FontStyle kMargin{QStringLiteral("Arial"), 8};

constexpr Colour kRowRule = 0xffc0c0c0u;
constexpr double kRowPad = 0.8;  // above and below the text of a row, mm

// The figure picture of the holdings report.
QString money(double value)
{
    return pell::usrFormatFloat(u"#,0.00;-#,0.00", value);
}

// A column of a report: where it stands on the band, and how its texts sit.
struct Column {
    double x;
    double width;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Breaks texts into the lines a column prints them in, measured in the font
// the pages are painted with. The layout fixes the breaks itself, rather than
// leaving them to each output, so that a row's height always fits its text
// and the screen, the PDF, the web page and the rich text break alike.
class LineBreaker {
public:
    explicit LineBreaker(const FontStyle& font) : m_device(1, 1, QImage::Format_RGB32)
    {
        m_device.setDotsPerMeterX(kDotsPerMetre);
        m_device.setDotsPerMeterY(kDotsPerMetre);
        m_metrics.emplace(paintFont(font, kPxPerMm, kDpi), &m_device);
    }

    double lineHeightMm() const { return m_metrics->lineSpacing() / kPxPerMm; }

    // The text's lines within widthMm: its own line breaks first (stored
    // notes and addresses carry CR LF), then word by word; a word wider than
    // the column is split where it reaches the edge. Blank lines at the end
    // are dropped.
    QStringList lines(const QString& text, double widthMm) const
    {
        // Leave a little room: other outputs measure fonts their own way.
        const double width = std::max(1.0, widthMm - 0.6) * kPxPerMm;
        static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
        QStringList result;
        for (const QString& paragraph : text.split(kBreak))
            wrapParagraph(paragraph.trimmed(), width, result);
        while (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    }

private:
    static constexpr double kDpi = 600;
    static constexpr double kPxPerMm = kDpi / 25.4;
    static constexpr int kDotsPerMetre = int(kDpi / 0.0254 + 0.5);

    bool fits(const QString& text, double width) const { return m_metrics->horizontalAdvance(text) <= width; }

    void wrapParagraph(const QString& paragraph, double width, QStringList& out) const
    {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(joined, width)) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            line = word;
            while (line.size() > 1 && !fits(line, width)) {
                int cut = int(line.size()) - 1;
                while (cut > 1 && !fits(line.left(cut), width))
                    --cut;
                out << line.left(cut);
                line = line.mid(cut);
            }
        }
        out << line;
    }

    QImage m_device;
    std::optional<QFontMetricsF> m_metrics;
};

// The frame both reports share: print date, title and page count at the top,
// club name and signature at the foot, A4 upright.
BandReport framedReport(const QString& title, const MemberReportFrame& frame)
{
    BandReport report;
    report.title = title;
    const double width = report.page.printableWidth();
    const QString printed = pell::usrFormatDate(u"dd/mm/yyyy", frame.printDate);

    report.pageHeader = [=](const PageInfo&) {
        Band band(13);
        band.text({0, 0, 50, 5}, printed, kMargin, Qt::AlignLeft | Qt::AlignTop);
        band.text({40, 0, width - 80, 8}, title, kTitle, Qt::AlignHCenter | Qt::AlignTop);
        band.pageCounter({width - 50, 0, 50, 5}, QStringLiteral("Page %d of %d"), kMargin,
                         Qt::AlignRight | Qt::AlignTop);
        return band;
    };
    report.pageFooter = [=](const PageInfo&) {
        Band band(8);
        band.line(0, 1.5, width, 1.5, 0.2);
        band.text({0, 2.5, width / 2, 5}, frame.clubName, kMargin, Qt::AlignLeft | Qt::AlignVCenter);
        band.text({width / 2, 2.5, width / 2, 5}, frame.signature, kMargin, Qt::AlignRight | Qt::AlignVCenter);
        return band;
    };
    return report;
}

// One member's row: each column's text broken into lines, the row as tall as
// its tallest column, and a faint rule beneath it to guide the eye across.
template <size_t N>
Band memberRow(const std::array<Column, N>& columns, const std::array<QString, N>& texts, const LineBreaker& breaker,
               double width)
{
    std::array<QStringList, N> lines;
    qsizetype tallest = 1;
    for (size_t c = 0; c < N; ++c) {
        lines[c] = breaker.lines(texts[c], columns[c].width);
        tallest = std::max(tallest, lines[c].size());
    }
    const double textHeight = double(tallest) * breaker.lineHeightMm();
    Band band(textHeight + 2 * kRowPad);
    for (size_t c = 0; c < N; ++c) {
        if (!lines[c].isEmpty())
            band.text({columns[c].x, kRowPad, columns[c].width, textHeight}, lines[c].join(QLatin1Char('\n')), kBody,
                      columns[c].alignment | Qt::AlignTop);
    }
    band.line(0, band.height - 0.1, width, band.height - 0.1, 0.1).colour = kRowRule;
    return band;
}

// The headings over the columns, on the bottom line of a band of the given
// height, ruled off beneath.
template <size_t N>
Band columnHeadings(const std::array<Column, N>& columns, const std::array<QString, N>& titles, double height,
                    double width)
{
    Band band(height);
    for (size_t c = 0; c < N; ++c)
        band.text({columns[c].x, height - 6, columns[c].width, 5}, titles[c], kHeading,
                  columns[c].alignment | Qt::AlignBottom);
    band.line(0, height - 0.5, width, height - 0.5, 0.3);
    return band;
}

// A telephone number as the details report prints it: "?" where none is kept.
QString phoneOrQuery(const QString& number)
{
    const QString trimmed = number.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed;
}

}  // namespace

ReportDocument usrMemberDetailsReport(const std::vector<MemberRecord>& members, const MemberReportFrame& frame)
{
    BandReport report = framedReport(QStringLiteral("Member Details"), frame);
    const double width = report.page.printableWidth();
    // Member, Address, Home/Work No., Joined, Notes: the notes take what is left.
    const std::array<Column, 5> columns{{{0, 42}, {44, 42}, {88, 30}, {120, 18}, {140, width - 140}}};
    const auto breaker = std::make_shared<LineBreaker>(kBody);

    Section list;
    list.rowCount = int(members.size());
    list.columnHeader = [=] {
        return columnHeadings<5>(columns,
                                 {QStringLiteral("Member"), QStringLiteral("Address"), QStringLiteral("Home/Work No,"),
                                  QStringLiteral("Joined"), QStringLiteral("Notes")},
                                 7, width);
    };
    list.detail = [&members, columns, breaker, width](int row) {
        const MemberRecord& m = members[size_t(row)];
        return memberRow<5>(columns,
                            {usrFullName(m.firstName, m.surname), m.address,
                             phoneOrQuery(m.homePhone) + QLatin1Char('\n') + phoneOrQuery(m.workPhone),
                             pell::usrFormatDate(u"dd.mm.yyyy", m.dateJoined), m.notes},
                            *breaker, width);
    };
    report.sections.push_back(std::move(list));
    return layoutReport(report);
}

ReportDocument usrMemberHoldingsReport(const std::vector<MemberRecord>& members, const MemberReportFrame& frame)
{
    BandReport report = framedReport(QStringLiteral("Member Holdings"), frame);
    const double width = report.page.printableWidth();
    // The name, then six figure columns of equal width across the rest.
    constexpr double kFigure = 23;
    const double name = width - 6 * kFigure;
    std::array<Column, 7> columns{{{0, name - 2}}};
    for (size_t c = 1; c < columns.size(); ++c)
        columns[c] = {name + double(c - 1) * kFigure, kFigure, Qt::AlignRight};
    const Column& due = columns[4];
    const Column& paid = columns[5];
    const auto breaker = std::make_shared<LineBreaker>(kBody);

    Section list;
    list.rowCount = int(members.size());
    list.columnHeader = [=] {
        Band band = columnHeadings<7>(columns,
                                      {QStringLiteral("Member"), QStringLiteral("Units Held"),
                                       QStringLiteral("Current Value"), QStringLiteral("Subs Paid"),
                                       QStringLiteral("Due"), QStringLiteral("Paid"), QStringLiteral("Profit/Loss")},
                                      12, width);
        // "Withdrawals" stands over its two columns, ruled off above them.
        const double left = due.x + 4;
        const double right = paid.x + paid.width;
        band.text({left, 0, right - left, 5}, QStringLiteral("Withdrawals"), kHeading,
                  Qt::AlignHCenter | Qt::AlignBottom);
        band.line(left, 5.6, right, 5.6, 0.2);
        return band;
    };
    list.detail = [&members, columns, breaker, width](int row) {
        const MemberRecord& m = members[size_t(row)];
        return memberRow<7>(columns,
                            {usrFullName(m.firstName, m.surname), money(m.unitsHeld), money(m.unitsValue),
                             money(m.subsToDate), money(m.cashDue), money(m.cashRepaid), money(m.profit)},
                            *breaker, width);
    };
    report.sections.push_back(std::move(list));
    return layoutReport(report);
}

ReportDocument usrMemberReport(ClubDatabase& database, MemberReportKind kind, MemberFilter filter,
                               const QDate& printDate)
{
    // The report reads the members afresh rather than printing the window's
    // rows, so that it shows what is stored now under the window's choice.
    const std::vector<MemberRecord> members = usrReadMembers(database, filter);
    const MemberReportFrame frame{usrReportClubName(database), usrReportSignature(), printDate};
    return kind == MemberReportKind::Details ? usrMemberDetailsReport(members, frame)
                                             : usrMemberHoldingsReport(members, frame);
}
