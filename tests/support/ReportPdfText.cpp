/*
 * Writes a report's pages to a PDF in a temporary folder and returns what pdfText reads from it. A
 * folder or write failure, or a thrown PellError, fails the running test and gives empty text.
 */
#include "ReportPdfText.h"

#include "PdfOutput.h"
#include "PellError.h"

#include <QTemporaryDir>
#include <QTest>

QString reportPdfText(const pell::report::ReportDocument& document, const PdfTextOptions& options)
{
    // The folder and the PDF are removed when dir goes out of scope, after pdfText has read the
    // file.
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QString failure;
    try {
        if (!dir.isValid())
            failure = QStringLiteral("no temporary folder for the report's PDF: ") + dir.errorString();
        else if (!pell::report::writeReportPdf(document, path))
            failure = QStringLiteral("the report's PDF was not written");
    } catch (const PellError& e) {
        failure = QStringLiteral("the report's PDF could not be written: ") + e.message();
    }
    if (!failure.isEmpty()) {
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        return {};
    }
    return pdfText(path, options);
}
