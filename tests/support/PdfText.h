#pragma once
// Reading a PDF back with pdftotext (poppler-utils), for the tests that check
// what a report, a print or a window really put on paper. A test that cannot
// read its PDF fails, saying why, instead of comparing against nothing; a
// test that can do without poppler skips with SKIP_WITHOUT_PDFTOTEXT().

#include <QList>
#include <QRectF>
#include <QStringList>

enum class PdfTextMode {
    Layout,     // -layout: lines as they stand on the page, columns apart
    Raw,        // -raw: the texts in the order they were drawn
    WordBoxes,  // -bbox: XHTML, each word with its box, page by page
    LineBoxes,  // -bbox-layout: the same, the words grouped into lines
};

struct PdfTextOptions {
    PdfTextMode mode = PdfTextMode::Layout;
    int firstPage = 0;  // from 1; 0 reads from the first page
    int lastPage = 0;   // from 1; 0 reads to the last page
    int timeoutMs = 30000;
};

struct PdfTextRead {
    QString text;   // what pdftotext printed; a form feed ends each page
    QString error;  // why the file could not be read; empty when it was
};

// Runs pdftotext on the file. Leaves the running test alone: the caller
// decides what a failure means.
PdfTextRead readPdfText(const QString& pdfPath, const PdfTextOptions& options = {});

// The same inside a test function: when pdftotext is missing or fails, the
// running test fails with the reason and the text is empty.
QString pdfText(const QString& pdfPath, const PdfTextOptions& options = {});

bool pdfToTextInstalled();

// For a test whose PDF half may be skipped on a machine without poppler.
#define SKIP_WITHOUT_PDFTOTEXT()                                       \
    do {                                                               \
        if (!pdfToTextInstalled())                                     \
            QSKIP("pdftotext (poppler-utils) is not installed");       \
    } while (false)

// The pages in a text pdftotext gave: a form feed ends each page.
int pdfPageCount(const QString& text);

// The lines of a text, each with its runs of white space made single, so
// that a line compares whatever the columns' widths. Blank lines stay, empty.
QStringList squeezedLines(const QString& text);

// The same page by page: the text split at its form feeds, so the last page
// is followed by an empty one.
QList<QStringList> squeezedPages(const QString& text);

// A word or a line of a page as the box modes give it: the box in points
// from the page's top left corner.
struct PdfTextBox {
    QString text;
    QRectF box;
};

struct PdfBoxPage {
    QList<PdfTextBox> words;
    QList<PdfTextBox> lines;  // LineBoxes only: each line's words joined by a space
};

// The pages of a PDF read in one of the box modes; as pdfText on failure.
QList<PdfBoxPage> pdfTextBoxes(const QString& pdfPath, const PdfTextOptions& options);
