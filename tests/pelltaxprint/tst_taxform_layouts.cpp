// The four certificate layouts on the page model and in PDF files read back
// with pdftotext: fixed texts and sample fields where the forms put them,
// the schedule's pages with 12, 13 and 14 rows, the "NO_ENTRIES" row and
// the layout chosen by year.

#include "FormDrawing.h"
#include "FormFiles.h"
#include "FormLayouts.h"
#include "FormSamples.h"
#include "PdfOutput.h"
#include "PdfText.h"
#include "TextMeasure.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace taxprint;
using namespace pell::report;

namespace {

constexpr double kMmPerPt = 25.4 / 72.0;

// One pdftotext word box, converted to millimetres. Only left, top and right are kept, because the
// checks compare anchors and tops and never heights.
struct PdfWord {
    QString text;
    double left, top, right;  // millimetres
};
using PdfPage = std::vector<PdfWord>;

// The words of every page, as pdftotext -bbox finds them.
std::vector<PdfPage> pdfWords(const QString& path)
{
    std::vector<PdfPage> pages;
    // Each PDF page becomes one PdfPage, in page order, with every box scaled from points by
    // kMmPerPt. The pdftotext run is given a 60000 ms timeout.
    for (const PdfBoxPage& page : pdfTextBoxes(path, {.mode = PdfTextMode::WordBoxes, .timeoutMs = 60000})) {
        PdfPage& words = pages.emplace_back();
        for (const PdfTextBox& word : page.words)
            words.push_back({word.text, word.box.left() * kMmPerPt, word.box.top() * kMmPerPt, word.box.right() * kMmPerPt});
    }
    return pages;
}

// Says which point of a text's box a position refers to: its left edge, its right edge or its
// horizontal centre.
enum class Anchor { Left, Right, Centre };

// Right alignment is tested before centring, so an item flagged with both counts as Right. An item
// flagged with neither counts as Left.
Anchor anchorOf(const TextItem& item)
{
    if (item.alignment & Qt::AlignRight)
        return Anchor::Right;
    if (item.alignment & Qt::AlignHCenter)
        return Anchor::Centre;
    return Anchor::Left;
}

// The width of the spaces a text starts with: pdftotext places its first
// word after them.
double leadingSpaceMm(const QString& text, const FontStyle& font)
{
    // Counts only plain spaces at the start. For example, "  Schedule of gains..." gives n = 2 and
    // the width of two spaces in the item's font, while a text without leading spaces gives 0
    // without any measuring.
    qsizetype n = 0;
    while (n < text.size() && text[n] == QLatin1Char(' '))
        ++n;
    return n == 0 ? 0 : textWidthMm(font, text.left(n));
}

// True when the words of the text's first line stand on one line of the
// PDF page, left to right, with the anchor (left, right or centre) at x and
// the top at y, each within tolerance. Words need not come one after the
// other in pdftotext's order (a date under printed slashes interleaves with
// them), and a one-character box may be read together with its neighbours
// ("A", "B", "4" in adjacent boxes come out as "AB4").
bool foundInPdf(const PdfPage& words, const QString& text, Anchor anchor, double x, double y, double tolerance)
{
    // Only the first line is matched, split into words on spaces with empty parts dropped, so
    // "Investment  Club  Certificate" gives three words. An empty or all-space first line has
    // nothing to look for and counts as found.
    const QStringList parts = text.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return true;
    // A character box read together with its neighbours: the character must
    // be in the word that spans its place.
    if (parts.size() == 1 && parts[0].size() == 1 && anchor == Anchor::Left) {
        for (const PdfWord& w : words) {
            if (w.text.size() > 1 && w.text.contains(parts[0]) && std::abs(w.top - y) <= tolerance &&
                w.left - tolerance <= x && x < w.right)
                return true;
        }
    }
    // Every word on the right line that matches the first part is tried as a start. A one-word
    // text also matches a longer word that begins with it.
    for (const PdfWord& first : words) {
        const bool starts = first.text == parts[0] || (parts.size() == 1 && first.text.startsWith(parts[0]));
        if (!starts || std::abs(first.top - y) > tolerance)
            continue;
        const PdfWord* last = &first;
        bool complete = true;
        // Each further part must be the nearest matching word to the right of the previous one, on
        // the first word's line. It need not be the next word in pdftotext's order, and the loop
        // stops at the first part that has no such word.
        for (qsizetype k = 1; k < parts.size() && complete; ++k) {
            const PdfWord* next = nullptr;
            for (const PdfWord& w : words) {
                if (w.text == parts[k] && std::abs(w.top - first.top) <= tolerance && w.left > last->left &&
                    (!next || w.left < next->left))
                    next = &w;
            }
            complete = next != nullptr;
            if (next)
                last = next;
        }
        if (!complete)
            continue;
        // The measured anchor is the first word's left for Left, the last word's right for Right,
        // and their midpoint for Centre. For example, words spanning 100.0 to 120.0 mm centre at
        // 110.0.
        const double at = anchor == Anchor::Left    ? first.left
                          : anchor == Anchor::Right ? last->right
                                                    : (first.left + last->right) / 2;
        // A miss here does not end the search, because another start word on the page may still
        // match.
        if (std::abs(at - x) <= tolerance)
            return true;
    }
    return false;
}

// Looks for a text item with exactly this text and alignment whose anchor and top both lie within
// 0.05 mm of the given place. This is much tighter than the PDF check, since the model holds the
// layout's own numbers.
bool foundOnModel(const ReportPage& page, const QString& text, Anchor anchor, double x, double y)
{
    for (const ReportItem& item : page.items) {
        const TextItem* t = std::get_if<TextItem>(&item);
        if (!t || t->text != text || anchorOf(*t) != anchor)
            continue;
        const double at = anchor == Anchor::Left ? t->box.x : anchor == Anchor::Right ? t->box.right()
                                                                                       : t->box.x + t->box.width / 2;
        if (std::abs(at - x) < 0.05 && std::abs(t->box.y - y) < 0.05)
            return true;
    }
    return false;
}

// Returns the first item reading exactly text, or nullptr if there is none. positions() takes the
// font for its leading-space shift from this item.
const TextItem* findText(const ReportPage& page, const QString& text)
{
    for (const ReportItem& item : page.items) {
        if (const TextItem* t = std::get_if<TextItem>(&item); t && t->text == text)
            return t;
    }
    return nullptr;
}

// Lays out one named form from the sample files. rptMember and rptCG get the 2008 member file and
// every other name gets the 2009 one. Any name not matched earlier falls through to usrLayoutCG09,
// and totals only affects the two schedules.
ReportDocument layout(const QString& name, int gainsRows = 14, bool totals = true)
{
    const bool old = name == QLatin1String("rptMember") || name == QLatin1String("rptCG");
    const FormData data = usrParseFormFiles(formsamples::memberFile(old ? QStringLiteral("2008") : QStringLiteral("2009")),
                                            formsamples::gainsFile(gainsRows));
    if (name == QLatin1String("rptMember"))
        return usrLayoutMember(data);
    if (name == QLatin1String("rptMember09"))
        return usrLayoutMember09(data);
    if (name == QLatin1String("rptCG"))
        return usrLayoutCG(data, totals);
    return usrLayoutCG09(data, totals);
}

}  // namespace

// Lets Anchor serve as a QTest data column in positions_data.
Q_DECLARE_METATYPE(Anchor)

class TestTaxFormLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bigFiguresStayInTheirBoxes_data();
    void bigFiguresStayInTheirBoxes();
    void textThatCannotFitIsNoted();
    void sheets_data();
    void sheets();
    void positions_data();
    void positions();
    void everyTextInPdf_data();
    void everyTextInPdf();
    void schedulePages_data();
    void schedulePages();
    void noEntriesRow();
    void untaxedRowWithoutTaxCredits_data();
    void untaxedRowWithoutTaxCredits();
    void layoutByYear_data();
    void layoutByYear();

private:
    // Writes each form's PDF at most once per run and reads its words back, caching the pages by
    // name.
    const std::vector<PdfPage>& pdfOf(const QString& name);

    // Holds every PDF for the whole run; initTestCase checks that it was created.
    QTemporaryDir m_dir;
    // Filled by pdfOf. A std::map keeps references to its values valid across later inserts, so
    // returned references stay usable.
    std::map<QString, std::vector<PdfPage>> m_pdfs;
};

void TestTaxFormLayouts::initTestCase()
{
    // A failure here stops the run before any test writes into the folder.
    QVERIFY(m_dir.isValid());
}

const std::vector<PdfPage>& TestTaxFormLayouts::pdfOf(const QString& name)
{
    auto it = m_pdfs.find(name);
    if (it == m_pdfs.end()) {
        const QString path = m_dir.filePath(name + QStringLiteral(".pdf"));
        // Always uses layout(name) with its defaults of 14 rows and totals on, so the cached PDFs
        // never reflect other row counts.
        writeReportPdf(layout(name), path);
        it = m_pdfs.emplace(name, pdfWords(path)).first;
    }
    return it->second;
}

void TestTaxFormLayouts::sheets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("pages");  // the sample member with 14 gains rows
    QTest::newRow("rptMember") << "rptMember" << false << 1;
    QTest::newRow("rptMember09") << "rptMember09" << false << 1;
    // The schedules are landscape and, with 14 rows, run onto a second page.
    QTest::newRow("rptCG") << "rptCG" << true << 2;
    QTest::newRow("rptCG09") << "rptCG09" << true << 2;
}

void TestTaxFormLayouts::sheets()
{
    QFETCH(QString, name);
    QFETCH(bool, landscape);
    QFETCH(int, pages);
    const ReportDocument document = layout(name);
    QCOMPARE(document.pageCount(), pages);
    for (const ReportPage& page : document.pages) {
        // Every page is A4, 210 by 297 mm, whichever way it is turned; only the orientation field
        // changes.
        QCOMPARE(page.paperWidthMm, 210.0);
        QCOMPARE(page.paperHeightMm, 297.0);
        QCOMPARE(page.orientation, landscape ? Orientation::Landscape : Orientation::Portrait);
    }
    // The PDF read back must have as many pages as the model.
    QCOMPARE(pdfOf(name).size(), std::size_t(pages));
}

void TestTaxFormLayouts::positions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Anchor>("anchor");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Short names keep the rows below readable; every row here uses only Left or Right.
    const Anchor L = Anchor::Left;
    const Anchor R = Anchor::Right;
    const QString footer = QStringLiteral("Pellmark Tax, ver. 2.7 (4A3), Dales Investors, Anne Marie Smith");
    auto row = [](const char* name, const QString& text, Anchor anchor, double x, double y) {
        QTest::addRow("%s %s", name, qPrintable(text)) << QString::fromLatin1(name) << text << anchor << x << y;
    };
    // Side 1 up to 2008.
    row("rptMember", "Investment  Club  Certificate", L, 108.7, 16.9);
    row("rptMember", "Year ended 5 April", L, 20.4, 37.8);
    row("rptMember", "2008", L, 56.1, 37.6);
    row("rptMember", "Member's name", L, 23.0, 50.5);
    row("rptMember", "Anne Marie Smith", L, 47.6, 51.9);
    row("rptMember", "Headingley", L, 37.6, 67.5);
    row("rptMember", "LS1 4AB", L, 37.6, 82.8);
    row("rptMember", "123/ab45678", L, 136.8, 77.0);
    row("rptMember", "National insurance number", L, 135.2, 84.9);
    // The member file's date field keeps its spaces as given. The printed slashes on the next row
    // are a separate item, which is why foundInPdf lets words interleave.
    row("rptMember", "03         07         1998", L, 139.7, 115.1);
    row("rptMember", "/             /", L, 148.7, 115.1);
    row("rptMember", "Income taxed at Investment Rate", L, 22.0, 170.1);
    row("rptMember", "1,234.56", R, 192.9, 151.9);
    row("rptMember", "5,164.90", R, 133.1, 195.3);
    row("rptMember", "(for example, Charirman, Secretary, Treasurer)", L, 129.1, 213.5);
    row("rptMember", "Jo Bloggs", L, 23.8, 219.1);
    row("rptMember", "Please turn over", L, 167.0, 273.8);
    row("rptMember", "185(New)", L, 20.4, 278.9);
    row("rptMember", "Substitute form", L, 36.8, 279.1);
    row("rptMember", footer, L, 78.1, 279.1);
    row("rptMember", "B67/04", L, 185.5, 279.1);
    // Side 1 from 2009.
    row("rptMember09", "HM Revenue", L, 28.8, 9.5);
    row("rptMember09", "& Customs", L, 28.8, 15.1);
    row("rptMember09", "Investment  club  certificate", L, 109.8, 14.0);
    row("rptMember09", "Please see the notes on page 2, for information on when to complete this form", L, 13.0, 30.7);
    row("rptMember09", "ANNE MARIE", L, 18.0, 48.9);
    row("rptMember09", "SMITH", L, 18.0, 54.8);
    row("rptMember09", "HEADINGLEY", L, 18.0, 74.9);
    row("rptMember09", "LEEDS NORTH", L, 111.7, 48.9);
    row("rptMember09", "1", L, 111.1, 62.7);   // first box of the taxpayer's reference
    row("rptMember09", "0", L, 163.2, 62.7);   // its tenth
    row("rptMember09", "A", L, 133.3, 76.5);   // employer reference, fourth box
    row("rptMember09", "/", L, 127.8, 74.9);
    row("rptMember09", "Date membership started", L, 110.1, 98.4);
    row("rptMember09", "1", L, 138.1, 104.5);  // year joined
    row("rptMember09", "Savings income taxed at basic rate", L, 15.6, 162.7);
    row("rptMember09", "1,234.56", R, 190.5, 151.6);
    row("rptMember09", "I declare that the information given by me in this", L, 109.8, 228.1);
    row("rptMember09", "BLOGGS", L, 18.0, 223.3);
    row("rptMember09", "9", L, 154.5, 268.0);  // form date, last box
    row("rptMember09", "185", L, 13.0, 277.0);
    row("rptMember09", "Substitute form", L, 21.2, 277.3);
    row("rptMember09", "Page 1", L, 98.7, 277.0);
    row("rptMember09", "HMRC 02/09", L, 180.7, 277.0);
    row("rptMember09", footer, L, 13.5, 281.3);
    // Side 2 up to 2008.
    row("rptCG", "  Schedule of gains and losses made in the year", L, 18.3, 10.8);
    row("rptCG", "include realised gains and losses only", L, 17.5, 18.5);
    row("rptCG", "Date of sale", L, 23.3, 33.6);
    row("rptCG", "(for example, Ordinary or Preference share)", L, 90.8, 34.9);
    row("rptCG", "Capital Losses", L, 261.1, 42.1);
    row("rptCG", "/       /", L, 26.2, 51.3);
    row("rptCG", "14    03    2009", L, 20.9, 51.3);
    row("rptCG", "Share 1", L, 75.7, 51.3);
    row("rptCG", "Ord 25p", R, 160.3, 51.3);
    row("rptCG", "1,000.00", R, 180.2, 51.3);
    row("rptCG", "25.00", R, 257.7, 51.3);
    // Row 13 lies twelve row pitches below row 1: 51.3 + 12 × 7.41 = 140.22 mm.
    row("rptCG", "Share 13", L, 75.7, 140.22);
    row("rptCG", "Booklet CGT1 provides detailed information on capital gains matters.", L, 24.1, 177.0);
    row("rptCG", "6 April 1998.", L, 29.1, 195.5);
    row("rptCG", footer, R, 278.9, 195.8);
    // Side 2 from 2009.
    row("rptCG09", "  Schedule of gains and losses made during the year", L, 15.1, 14.3);
    row("rptCG09", "DD MM YYYY", L, 18.0, 41.8);
    row("rptCG09", "Club Details", L, 165.4, 31.8);
    row("rptCG09", "proceeds  £", L, 222.5, 41.5);
    // The 2009 schedule prints dates with slashes, taken from the sample's spaced "14    03
    // 2009" and "02    11    2001".
    row("rptCG09", "14/03/2009", L, 19.8, 47.9);
    row("rptCG09", "02/11/2001", L, 45.5, 47.9);
    row("rptCG09", "Share 1", L, 68.3, 47.9);
    row("rptCG09", "Ord 25p", R, 158.2, 47.9);
    row("rptCG09", "1,000.00", R, 179.9, 47.9);
    // 47.9 + 12 × 6.05 = 120.5 mm, twelve pitches of the 2009 schedule below Share 1.
    row("rptCG09", "Share 13", L, 68.3, 120.5);
    row("rptCG09", "www.hmrc.gov.uk", L, 56.6, 161.9);
    row("rptCG09", "Investment Clubs", L, 119.6, 161.9);
    row("rptCG09", "Page 2", L, 143.1, 188.9);
    row("rptCG09", footer, R, 284.2, 193.1);
}

void TestTaxFormLayouts::positions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(Anchor, anchor);
    QFETCH(double, x);
    QFETCH(double, y);
    const ReportDocument document = layout(name);
    // The model is checked to 0.05 mm before the PDF is checked to 0.5 mm.
    QVERIFY2(foundOnModel(document.pages.front(), text, anchor, x, y), "not on the page model");
    const TextItem* item = findText(document.pages.front(), text);
    QVERIFY(item);
    // pdftotext starts the first word after any leading spaces, so a left-anchored text's expected
    // x moves right by their width. Right anchors stay as they are.
    const double shift = anchor == Anchor::Left ? leadingSpaceMm(text, item->font) : 0;
    const std::vector<PdfPage>& pdf = pdfOf(name);
    QVERIFY(!pdf.empty());
    // Only the first PDF page is searched, because every row in positions_data lies on page 1.
    QVERIFY2(foundInPdf(pdf.front(), text, anchor, x + shift, y, 0.5), "not in the PDF within 0.5 mm");
}

void TestTaxFormLayouts::everyTextInPdf_data()
{
    // Runs over the same four forms as sheets.
    sheets_data();
}

void TestTaxFormLayouts::everyTextInPdf()
{
    QFETCH(QString, name);
    const ReportDocument document = layout(name);
    const std::vector<PdfPage>& pdf = pdfOf(name);
    // Pages are paired by index, so the model and the PDF must have equal counts.
    QCOMPARE(pdf.size(), document.pages.size());
    for (std::size_t p = 0; p < pdf.size(); ++p) {
        for (const ReportItem& item : document.pages[p].items) {
            const TextItem* t = std::get_if<TextItem>(&item);
            if (!t)
                continue;
            const Anchor anchor = anchorOf(*t);
            // Uses the same anchor rules as positions(), with centred items placed at their box's
            // midpoint. Every text item on every page must then be found within 0.5 mm.
            const double x = anchor == Anchor::Left ? t->box.x + leadingSpaceMm(t->text, t->font)
                             : anchor == Anchor::Right ? t->box.right()
                                                       : t->box.x + t->box.width / 2;
            QVERIFY2(foundInPdf(pdf[p], t->text, anchor, x, t->box.y, 0.5),
                     qPrintable(QStringLiteral("page %1: \"%2\" at %3, %4").arg(p + 1).arg(t->text).arg(x).arg(t->box.y)));
        }
    }
}

void TestTaxFormLayouts::schedulePages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("totals");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("totalsPage");  // from 0; -1: no totals row
    QTest::addColumn<double>("totalsTop");
    QTest::addColumn<QString>("lastRowOnLastPage");
    // Up to 2008: rows from 49.2 mm, 7.41 mm each, the totals text 2.4 mm
    // below its row's top; the stop line at 147.0 mm.
    QTest::newRow("rptCG 12 rows: totals on page 1") << "rptCG" << 12 << true << 1 << 0 << 140.52 << "Share 12";
    // Thirteen rows fill page 1, so the totals take page 2's first row at 49.2 + 2.4 = 51.6. That
    // page has no share row to check.
    QTest::newRow("rptCG 13 rows: totals moved on") << "rptCG" << 13 << true << 2 << 1 << 51.6 << "";
    // Share 14 takes page 2's first row and the totals take its second: 49.2 + 7.41 + 2.4 = 59.01.
    QTest::newRow("rptCG 14 rows: second page") << "rptCG" << 14 << true << 2 << 1 << 59.01 << "Share 14";
    // Without a totals row, 13 rows still fit on one page.
    QTest::newRow("rptCG 13 rows, no totals") << "rptCG" << 13 << false << 1 << -1 << 0.0 << "Share 13";
    QTest::newRow("rptCG 14 rows, no totals") << "rptCG" << 14 << false << 2 << -1 << 0.0 << "Share 14";
    // From 2009: rows from 46.6 mm, 6.05 mm each, text 1.3 mm below; stop at 130.0.
    QTest::newRow("rptCG09 12 rows: totals on page 1") << "rptCG09" << 12 << true << 1 << 0 << 120.5 << "Share 12";
    // The totals alone on page 2's first row: 46.6 + 1.3 = 47.9.
    QTest::newRow("rptCG09 13 rows: totals moved on") << "rptCG09" << 13 << true << 2 << 1 << 47.9 << "";
    // 46.6 + 6.05 + 1.3 = 53.95.
    QTest::newRow("rptCG09 14 rows: second page") << "rptCG09" << 14 << true << 2 << 1 << 53.95 << "Share 14";
    QTest::newRow("rptCG09 13 rows, no totals") << "rptCG09" << 13 << false << 1 << -1 << 0.0 << "Share 13";
}

void TestTaxFormLayouts::schedulePages()
{
    QFETCH(QString, name);
    QFETCH(int, rows);
    QFETCH(bool, totals);
    QFETCH(int, pages);
    QFETCH(int, totalsPage);
    QFETCH(double, totalsTop);
    QFETCH(QString, lastRowOnLastPage);
    const ReportDocument document = layout(name, rows, totals);
    QCOMPARE(document.pageCount(), pages);
    for (int p = 0; p < pages; ++p) {
        const ReportPage& page = document.pages[std::size_t(p)];
        const QStringList texts = pageTexts(page);
        // Every page repeats the headings, notes and footer.
        QVERIFY(texts.contains(QStringLiteral("Date of sale")));
        QVERIFY(texts.contains(QStringLiteral("Name of company and description of holding")));
        QVERIFY(texts.contains(QStringLiteral("Pellmark Tax, ver. 2.7 (4A3), Dales Investors, Anne Marie Smith")));
        // Share 1 appears on the first page only, so the rows carry on from page to page rather
        // than starting again.
        QCOMPARE(texts.contains(QStringLiteral("Share 1")), p == 0);
        // There is exactly one TOTALS on the totals page and none anywhere else. A totalsPage of
        // -1 therefore means no page has one.
        QCOMPARE(texts.count(QStringLiteral("TOTALS")), p == totalsPage ? 1 : 0);
        if (p == totalsPage) {
            QCOMPARE(findText(page, QStringLiteral("TOTALS"))->box.y, totalsTop);
            // Each sample row has a club nett of 1,000.00, so n rows sum to "n,000.00"; for
            // example, 13 rows give 13,000.00.
            QVERIFY(texts.contains(QStringLiteral("%1,000.00").arg(rows)));  // club nett proceeds summed
        }
    }
    const QStringList last = pageTexts(document.pages.back());
    if (!lastRowOnLastPage.isEmpty())
        QVERIFY(last.contains(lastRowOnLastPage));
    // With two pages, row 13 is on page 1 in each case, so the last page must not show it.
    if (pages == 2)
        QCOMPARE(last.contains(QStringLiteral("Share 13")), false);
}

void TestTaxFormLayouts::noEntriesRow()
{
    // A gains line for member 01 carrying only the description NO_ENTRIES, with every other field
    // empty.
    const QByteArray gains = "01\t\t\tNO_ENTRIES\t\t\t\t\t\t\t\r\n";
    for (const bool old : {true, false}) {
        const FormData data = usrParseFormFiles(formsamples::memberFile(old ? QStringLiteral("2008") : QStringLiteral("2009")),
                                                gains);
        const ReportDocument document = old ? usrLayoutCG(data, true) : usrLayoutCG09(data, true);
        // A single NO_ENTRIES row and its totals fit on one page in both editions.
        QCOMPARE(document.pageCount(), 1);
        const QStringList texts = pageTexts(document.pages.front());
        QVERIFY(texts.contains(QStringLiteral("NO_ENTRIES")));
        // No figures on the row; the six totals are 0.00.
        QCOMPARE(texts.count(QStringLiteral("0.00")), 6);
        QCOMPARE(texts.count(QStringLiteral("TOTALS")), 1);
    }
}

void TestTaxFormLayouts::untaxedRowWithoutTaxCredits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("top");
    QTest::addColumn<QList<double>>("taxCreditRights");
    QTest::addColumn<QList<double>>("incomeRights");
    // The sample's 10.01 and 2.50 sit at the two income columns' right edges on the untaxed row,
    // and the tax credit columns on that row stay empty.
    QTest::newRow("rptMember") << "rptMember" << 186.5 << QList<double>{103.7, 163.5} << QList<double>{133.1, 192.9};
    QTest::newRow("rptMember09") << "rptMember09" << 168.3 << QList<double>{91.3, 157.4} << QList<double>{124.4, 190.5};
}

void TestTaxFormLayouts::untaxedRowWithoutTaxCredits()
{
    QFETCH(QString, name);
    QFETCH(double, top);
    QFETCH(QList<double>, taxCreditRights);
    QFETCH(QList<double>, incomeRights);
    const ReportPage page = layout(name).pages.front();
    QVERIFY(foundOnModel(page, QStringLiteral("10.01"), Anchor::Right, incomeRights[0], top));
    QVERIFY(foundOnModel(page, QStringLiteral("2.50"), Anchor::Right, incomeRights[1], top));
    // Every item whose top lies on that row must end more than 0.05 mm away from both tax credit
    // columns' right edges.
    for (const ReportItem& item : page.items) {
        const TextItem* t = std::get_if<TextItem>(&item);
        if (!t || std::abs(t->box.y - top) > 0.05)
            continue;
        for (double right : taxCreditRights)
            QVERIFY2(std::abs(t->box.right() - right) > 0.05, qPrintable(t->text));
    }
}

void TestTaxFormLayouts::layoutByYear_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("side1Text");
    QTest::addColumn<QString>("side2Text");
    // Each side text appears in positions_data for its edition, so finding it shows which forms
    // were chosen.
    QTest::newRow("2008: old forms") << "2008" << "B67/04" << "/       /";
    QTest::newRow("2009: new forms") << "2009" << "HMRC 02/09" << "Page 2";
}

void TestTaxFormLayouts::layoutByYear()
{
    QFETCH(QString, year);
    QFETCH(QString, side1Text);
    QFETCH(QString, side2Text);
    // Only the year differs between the two data rows, so the choice of edition follows from it.
    const FormData data = usrParseFormFiles(formsamples::memberFile(year), formsamples::gainsFile(1));
    QVERIFY(pageTexts(usrLayoutSide1(data).pages.front()).contains(side1Text));
    QVERIFY(pageTexts(usrLayoutSide2(data, true).pages.front()).contains(side2Text));
    // A member file without a line has no year and gives no page.
    QCOMPARE(usrLayoutSide1(FormData{}).pageCount(), 0);
}

namespace {

// The text items of a document that read exactly text.
std::vector<TextItem> itemsReading(const ReportDocument& document, const QString& text)
{
    // Copies every matching item on every page. With one gains row the gain and its total read the
    // same, so each place is checked.
    std::vector<TextItem> found;
    for (const ReportPage& page : document.pages)
        for (const ReportItem& item : page.items)
            if (const auto* t = std::get_if<TextItem>(&item); t && t->text == text)
                found.push_back(*t);
    return found;
}

}  // namespace

void TestTaxFormLayouts::bigFiguresStayInTheirBoxes_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("left");   // the figure's box or column, millimetres
    QTest::addColumn<double>("right");
    // UK dividends (club income column) of 98,765,432.10; a gain of
    // 1,234,567.89 in the club's gains column.
    QTest::newRow("side 1 to 2008, 14 points") << "2008" << 1 << 105.6 << 133.1;
    QTest::newRow("side 1 from 2009") << "2009" << 1 << 94.2 << 124.4;
    QTest::newRow("side 2 to 2008") << "2008" << 2 << 181.2 << 199.5;
    QTest::newRow("side 2 from 2009") << "2009" << 2 << 181.0 << 200.0;
}

// A figure too wide for its box is set smaller: it ends at the box's right
// edge and starts inside it, never over the next column or "TOTALS".
void TestTaxFormLayouts::bigFiguresStayInTheirBoxes()
{
    QFETCH(QString, year);
    QFETCH(int, side);
    QFETCH(double, left);
    QFETCH(double, right);
    QByteArray member = formsamples::memberFile(year);
    // Swaps the UK dividends figure for one too wide for its box at normal size. The tabs make the
    // match a whole field.
    member.replace("\t4938.24\t", "\t98765432.10\t");
    QByteArray gains = formsamples::gainsFile(1);
    // With one gains row, "\t100.00\t" matches only that row's gain, not "1000.00".
    gains.replace("\t100.00\t", "\t1234567.89\t");
    // usrFormOverruns outlives each layout, so it is cleared first; the check at the end then sees
    // only this layout's notes.
    usrFormOverruns().clear();
    const FormData data = usrParseFormFiles(member, gains);
    const ReportDocument document = side == 1 ? usrLayoutSide1(data) : usrLayoutSide2(data, true);
    const QString figure = side == 1 ? QStringLiteral("98,765,432.10") : QStringLiteral("1,234,567.89");
    const std::vector<TextItem> items = itemsReading(document, figure);
    QVERIFY(!items.empty());
    for (const TextItem& item : items) {
        // The figures are right aligned, so a figure starts at its box's right edge minus its
        // measured width. It must not start before left or end more than 0.01 mm past right.
        const double width = textWidthMm(item.font, item.text);
        QVERIFY2(item.box.right() - width >= left && item.box.right() <= right + 0.01,
                 qPrintable(QStringLiteral("%1 to %2").arg(item.box.right() - width).arg(item.box.right())));
    }
    // Shrinking was enough here, so nothing was noted as an overrun.
    QVERIFY(usrFormOverruns().isEmpty());
}

// A text too long for its box even at 5 points is noted, to be said before
// printing.
void TestTaxFormLayouts::textThatCannotFitIsNoted()
{
    QByteArray gains = formsamples::gainsFile(1);
    // "Consolidated " thirty times is 390 characters, far wider than the share name column.
    const QByteArray name = QByteArray("Consolidated ").repeated(30);
    gains.replace("Share 1", name);
    usrFormOverruns().clear();
    // Overruns are noted during layout, so the returned document itself is not needed.
    usrLayoutSide2(usrParseFormFiles(formsamples::memberFile(QStringLiteral("2009")), gains), true);
    // The only note is the full replaced name, trailing space included.
    QCOMPARE(usrFormOverruns(), QStringList{QString::fromUtf8(name)});
}

QTEST_MAIN(TestTaxFormLayouts)
#include "tst_taxform_layouts.moc"
