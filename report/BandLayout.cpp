#include "BandLayout.h"

#include "Format.h"
#include "PellError.h"

#include <QVariantList>

#include <algorithm>

namespace pell::report {

// ---------------------------------------------------------------- Band

TextItem& Band::text(const RectMm& box, const QString& text, const FontStyle& font, Qt::Alignment alignment)
{
    TextItem item;
    item.box = box;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    items.emplace_back(std::move(item));
    return std::get<TextItem>(items.back());
}

TextItem& Band::pageCounter(const RectMm& box, const QString& picture, const FontStyle& font,
                            Qt::Alignment alignment)
{
    m_counters.emplace_back(items.size(), picture);
    return text(box, QString(), font, alignment);
}

LineItem& Band::line(double x1, double y1, double x2, double y2, double widthMm)
{
    LineItem item;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.widthMm = widthMm;
    items.emplace_back(item);
    return std::get<LineItem>(items.back());
}

BoxItem& Band::box(const RectMm& box, double borderWidthMm, Colour fill)
{
    BoxItem item;
    item.box = box;
    item.borderWidthMm = borderWidthMm;
    item.fillColour = fill;
    items.emplace_back(item);
    return std::get<BoxItem>(items.back());
}

ImageItem& Band::image(const RectMm& box, const QByteArray& png)
{
    ImageItem item;
    item.box = box;
    item.png = png;
    items.emplace_back(std::move(item));
    return std::get<ImageItem>(items.back());
}

// ---------------------------------------------------------------- layout

namespace {

// Heights are sums of doubles: a band that fits "exactly" must not be pushed
// to the next page by rounding.
constexpr double kSlack = 1e-6;

template <typename Fn, typename... Args>
Band bandOf(const Fn& fn, Args&&... args)
{
    return fn ? fn(std::forward<Args>(args)...) : Band();
}

class Layouter {
public:
    explicit Layouter(const BandReport& report) : m_report(report), m_setup(report.page) {}

    ReportDocument run()
    {
        m_doc.title = m_report.title;
        startPage();
        for (const Section& section : m_report.sections)
            layoutSection(section);
        if (m_report.summary) {
            const Band summary = m_report.summary();
            ensureSpace(summary.height);
            place(summary);
        }
        fillCounters();
        return std::move(m_doc);
    }

private:
    // ------------------------------------------------ pages

    void startPage()
    {
        ReportPage page;
        page.paperWidthMm = m_setup.paperWidthMm;
        page.paperHeightMm = m_setup.paperHeightMm;
        page.orientation = m_setup.orientation;
        m_doc.pages.push_back(std::move(page));
        const PageInfo info{m_doc.pageCount()};

        const Band footer = bandOf(m_report.pageFooter, info);
        const double footerTop = m_setup.pageHeight() - m_setup.marginBottom - footer.height;
        m_y = footerTop;
        put(footer);
        m_bodyBottom = footerTop;

        m_y = m_setup.marginTop;
        put(bandOf(m_report.pageHeader, info));
        if (info.number == 1)
            put(bandOf(m_report.titleBand));
        // A list that carries on from the page before gets its title and
        // headings again.
        m_rowsOnPage = 0;
        if (m_section) {
            put(bandOf(m_section->header));
            put(bandOf(m_section->columnHeader));
        }
        for (size_t level = 0; level < m_openGroupFirst.size(); ++level) {
            const GroupBands& group = m_section->groups[level];
            if (m_openGroupFirst[level] >= 0 && group.repeatHeader)
                put(bandOf(group.header, m_openGroupFirst[level]));
        }
        m_bodyTop = m_y;
    }

    // Nothing but the repeated headings on the page yet.
    bool pageIsFresh() const { return m_y <= m_bodyTop + kSlack; }

    // Headings placed on a page that held nothing else leave it "fresh": a
    // band that does not fit under them would not fit on a new page either.
    void keepFresh(bool wasFresh)
    {
        if (wasFresh)
            m_bodyTop = m_y;
    }

    bool fits(double height) const { return m_y + height <= m_bodyBottom + kSlack; }

    // The space a new page would offer below its headings.
    double freshPageSpace() const
    {
        const PageInfo next{m_doc.pageCount() + 1};
        double used = m_setup.marginTop + m_setup.marginBottom + bandOf(m_report.pageHeader, next).height +
                      bandOf(m_report.pageFooter, next).height;
        if (m_section) {
            used += bandOf(m_section->header).height + bandOf(m_section->columnHeader).height;
            for (size_t level = 0; level < m_openGroupFirst.size(); ++level) {
                const GroupBands& group = m_section->groups[level];
                if (m_openGroupFirst[level] >= 0 && group.repeatHeader)
                    used += bandOf(group.header, m_openGroupFirst[level]).height;
            }
        }
        return m_setup.pageHeight() - used;
    }

    void ensureSpace(double height)
    {
        if (!fits(height) && !pageIsFresh())
            startPage();
    }

    // Places a band at the current position, on a new page when it does not fit.
    void place(const Band& band)
    {
        const Band rest = placeLeadingParts(band);
        ensureSpace(rest.height);
        put(rest);
    }

    // A band taller than any page could hold is split: its first part fills
    // what is left of this page, and further parts fill whole pages, until
    // what remains fits on one page; that remainder is returned to be placed
    // like any other band. A band that cannot be split there is an error: it
    // would run over the footer and off the sheet.
    Band placeLeadingParts(Band band)
    {
        while (band.height > freshPageSpace() + kSlack) {
            if (!band.split)
                throw PellError(QStringLiteral("[layoutReport] A band of %1 mm does not fit on a page of \"%2\"")
                                    .arg(band.height, 0, 'f', 1)
                                    .arg(m_report.title));
            auto [head, rest] = band.split(m_bodyBottom - m_y);
            if (head.items.empty()) {
                if (pageIsFresh())
                    throw PellError(QStringLiteral("[layoutReport] A band cannot be split to fit a page of \"%1\"")
                                        .arg(m_report.title));
                startPage();
                continue;
            }
            put(head);
            startPage();
            band = std::move(rest);
        }
        return band;
    }

    // A row of the open section, with the rule under it that closes each
    // block of rows on the page.
    void placeRow(const Band& row)
    {
        Band rest = placeLeadingParts(row);
        ensureSpace(rest.height);
        ++m_rowsOnPage;
        const RowBlocks& blocks = m_section->blocks;
        if (blocks.rows > 0 && m_rowsOnPage % blocks.rows == 0)
            rest.line(0, rest.height, blocks.rightMm, rest.height, blocks.widthMm);
        put(rest);
    }

    // The section's footer, ruled off from the rows above unless the last
    // block on the page has just been ruled.
    void placeFooter(const Section& section)
    {
        Band rest = placeLeadingParts(bandOf(section.footer));
        ensureSpace(rest.height);
        const RowBlocks& blocks = section.blocks;
        if (blocks.rows > 0 && m_rowsOnPage % blocks.rows != 0)
            rest.line(0, 0, blocks.rightMm, 0, blocks.widthMm);
        put(rest);
    }

    void put(const Band& band)
    {
        ReportPage& page = m_doc.pages.back();
        const size_t base = page.items.size();
        for (const ReportItem& item : band.items) {
            page.items.push_back(item);
            translateItem(page.items.back(), m_setup.marginLeft, m_y);
        }
        for (const auto& [index, picture] : band.counters()) {
            if (index < band.items.size())
                m_counters.push_back({m_doc.pages.size() - 1, base + index, picture});
        }
        m_y += band.height;
    }

    void fillCounters()
    {
        const int count = m_doc.pageCount();
        for (const PendingCounter& c : m_counters) {
            auto& text = std::get<TextItem>(m_doc.pages[c.page].items[c.item]);
            text.text = pell::usrFormat(c.picture, QVariantList{int(c.page) + 1, count});
        }
    }

    // ------------------------------------------------ sections and groups

    void layoutSection(const Section& section)
    {
        if (section.startNewPage && !pageIsFresh())
            startPage();

        m_keys.assign(section.groups.size(), {});
        for (size_t level = 0; level < section.groups.size(); ++level) {
            const auto& key = section.groups[level].key;
            for (int row = 0; row < section.rowCount; ++row)
                m_keys[level].push_back(key ? key(row) : QString());
        }

        const Band header = bandOf(section.header);
        const Band columns = bandOf(section.columnHeader);
        // The title and headings stay with the first row (or the totals).
        const double firstRow = section.rowCount > 0 ? openingHeight(section, 0, 0) : bandOf(section.footer).height;
        ensureSpace(header.height + columns.height + firstRow);
        const bool fresh = pageIsFresh();
        put(header);
        put(columns);
        keepFresh(fresh);

        m_section = &section;
        m_rowsOnPage = 0;
        m_openGroupFirst.assign(section.groups.size(), -1);
        const int groupCount = int(section.groups.size());
        for (int row = 0; row < section.rowCount; ++row) {
            const int changed = row == 0 ? 0 : firstChangedLevel(row);
            if (row > 0)
                closeGroups(section, changed, row - 1);
            for (int level = changed; level < groupCount; ++level)
                openGroup(section, level, row, level == changed);
            placeRow(section.detail ? section.detail(row) : Band());
        }
        if (section.rowCount > 0)
            closeGroups(section, 0, section.rowCount - 1);

        placeFooter(section);
        m_section = nullptr;
        m_openGroupFirst.clear();
    }

    int firstChangedLevel(int row) const
    {
        for (size_t level = 0; level < m_keys.size(); ++level) {
            if (m_keys[level][row] != m_keys[level][row - 1])
                return int(level);
        }
        return int(m_keys.size());
    }

    // The last row of the group at this level that starts at row first.
    int groupEnd(int level, int first) const
    {
        const int rows = int(m_keys[level].size());
        int last = first;
        while (last + 1 < rows) {
            bool same = true;
            for (int l = 0; l <= level && same; ++l)
                same = m_keys[l][last + 1] == m_keys[l][first];
            if (!same)
                break;
            ++last;
        }
        return last;
    }

    // Headers of the groups opening at row (from level on) and the row itself.
    double openingHeight(const Section& section, int fromLevel, int row) const
    {
        double height = 0;
        for (size_t level = fromLevel; level < section.groups.size(); ++level)
            height += bandOf(section.groups[level].header, row).height;
        return height + (section.detail ? section.detail(row).height : 0);
    }

    // The whole height of one group: header, rows or inner groups, footer.
    double groupHeight(const Section& section, int level, int first, int last) const
    {
        const GroupBands& group = section.groups[level];
        double height = bandOf(group.header, first).height + bandOf(group.footer, RowSpan{first, last}).height;
        if (level + 1 < int(section.groups.size())) {
            for (int row = first; row <= last;) {
                const int end = std::min(groupEnd(level + 1, row), last);
                height += groupHeight(section, level + 1, row, end);
                row = end + 1;
            }
        } else if (section.detail) {
            for (int row = first; row <= last; ++row)
                height += section.detail(row).height;
        }
        return height;
    }

    void openGroup(const Section& section, int level, int row, bool outermostOpening)
    {
        const GroupBands& group = section.groups[level];
        const bool firstOfSection = row == 0;
        if (group.startNewPage && !firstOfSection && !pageIsFresh())
            startPage();
        if (group.keepTogether) {
            const double height = groupHeight(section, level, row, groupEnd(level, row));
            if (!fits(height) && height <= freshPageSpace())
                ensureSpace(height);
        }
        // A heading is never left alone at the foot of a page.
        if (outermostOpening)
            ensureSpace(openingHeight(section, level, row));
        const bool fresh = pageIsFresh();
        place(bandOf(group.header, row));
        keepFresh(fresh);
        m_openGroupFirst[level] = row;
    }

    void closeGroups(const Section& section, int downToLevel, int lastRow)
    {
        for (int level = int(section.groups.size()) - 1; level >= downToLevel; --level) {
            const int first = m_openGroupFirst[level];
            if (first < 0)
                continue;
            place(bandOf(section.groups[level].footer, RowSpan{first, lastRow}));
            m_openGroupFirst[level] = -1;
        }
    }

    struct PendingCounter {
        size_t page;
        size_t item;
        QString picture;
    };

    const BandReport& m_report;
    const PageSetup m_setup;
    ReportDocument m_doc;
    std::vector<PendingCounter> m_counters;
    double m_y = 0;           // where the next band goes
    double m_bodyTop = 0;     // below the page's repeated headings
    double m_bodyBottom = 0;  // above the page footer
    int m_rowsOnPage = 0;     // rows of the open section on this page

    const Section* m_section = nullptr;   // whose rows are being laid out
    std::vector<QStringList> m_keys;      // per group level, the key of each row
    std::vector<int> m_openGroupFirst;    // per group level, first row of the open group or -1
};

}  // namespace

ReportDocument layoutReport(const BandReport& report)
{
    return Layouter(report).run();
}

}  // namespace pell::report
