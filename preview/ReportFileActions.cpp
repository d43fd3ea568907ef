/*
 * Carries out Save As and Open for reports once a file dialog has returned a path and type. Both
 * catch PellError, log it under the routine name through the preview services' optional log hook,
 * show it to the user, and then return false or nothing. The PreviewSession is updated as they go:
 * the reports folder follows each chosen file. Opening an archive records it as the current
 * archive, which a later archive Save As copies byte for byte instead of writing the document
 * anew.
 */
#include "ReportFileActions.h"

#include "CsvWriter.h"
#include "HtmlWriter.h"
#include "InputFile.h"
#include "Messenger.h"
#include "Texts.h"
#include "WholeFile.h"
#include "PdfOutput.h"
#include "PellError.h"
#include "ReportArchive.h"
#include "ReportFileTypes.h"
#include "RtfWriter.h"

#include <QFileInfo>

#include <filesystem>

namespace pell::report {

namespace {

using pell::kLineBreak;

void report(const QString& routine, const QString& message)
{
    // The log hook is optional; the error box is shown either way.
    if (previewServices().writeLog)
        previewServices().writeLog(routine + QLatin1Char(' ') + message);
    usrShowError(message);
}

bool sameFile(const QString& a, const QString& b)
{
    std::error_code error;
    // The error_code overload gives false instead of throwing when either path does not exist. For
    // example, the target of a first save does not exist yet, so the copy goes ahead.
    return std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                       std::filesystem::path(b.toStdString()), error) &&
           !error;
}

// The archive the report was opened from, byte for byte. Saving it onto
// itself leaves it as it is: it already holds the report.
void copyArchive(const QString& from, const QString& to)
{
    if (sameFile(from, to))
        return;
    // The archive is read in whole with a size limit and written out in one call; a PellError
    // raised here reaches the catch in saveReportAs.
    writeWholeFile(to, readRegularFile(from, kLargestArchiveBytes, QStringLiteral("Report archive file is too large")));
}

// The types saveReportAs can write; the legacy type and all formats are accepted only when
// opening.
bool isSaveType(int type)
{
    switch (type) {
    case kArchiveFile:
    case kPdfFile:
    case kHtmlFile:
    case kRtfFile:
    case kCsvFile: return true;
    default: return false;
    }
}

}  // namespace

QList<DialogFileType> offeredSaveTypes(const QList<DialogFileType>& programTypes, const ReportDocument& document)
{
    QList<DialogFileType> types = programTypes;
    // An empty table means there are no rows and columns to export, so CSV is left out.
    if (!document.table.isEmpty())
        types.append({kCsvFile, QStringLiteral("CSV Format (*.csv)"), QStringLiteral("*.csv")});
    return types;
}

QString overwriteQuestion(const QString& path)
{
    // Only the file name, not its folder, is shown, with kLineBreak between the two sentences.
    return QStringLiteral("The file \"%1\" already exists %2Do you want to overwrite it?")
        .arg(QFileInfo(path).fileName(), kLineBreak);
}

bool saveReportAs(const ReportDocument& document, const FileChoice& choice, PreviewSession& session,
                  const QString& routine, const ReportProgress& progress)
{
    try {
        // Checked first so that an unknown type neither asks about overwriting nor moves the
        // reports folder.
        if (!isSaveType(choice.type))
            throw PellError(QStringLiteral("File type not supported"));
        // Only the last dot of the file name counts: "reports/club.v2.txt" saved as PDF becomes
        // "reports/club.v2.pdf".
        const QString path = replaceExtension(choice.path, reportTypeExtension(choice.type).toLower());
        // Declining the overwrite returns false without logging anything and leaves the reports
        // folder unchanged.
        if (QFileInfo::exists(path) && !messenger().confirm(overwriteQuestion(path)))
            return false;
        // Set before writing, so the folder is remembered even when the write then fails.
        session.reportsFolder = folderOf(path);

        switch (choice.type) {
        case kArchiveFile:
            // A current archive that has since been deleted falls back to writing the document
            // itself.
            if (!session.currentArchiveFile.isEmpty() && QFileInfo::exists(session.currentArchiveFile)) {
                copyArchive(session.currentArchiveFile, path);
            } else {
                // Written beside the old file and renamed over it: a failed
                // write leaves the old report as it was.
                writeReportArchive(document, path);
            }
            return true;
        case kPdfFile:
            // Only the PDF writer takes progress, and its result is passed on as this function's.
            return writeReportPdf(document, path, progress);
        case kHtmlFile:
            writeReportHtml(document, path);
            return true;
        case kRtfFile:
            writeReportRtf(document, path);
            return true;
        case kCsvFile:
            writeReportCsv(document, path);
            return true;
        }
    } catch (const PellError& e) {
        // The message names both the extension and the type number, for example ".PDF" and 2.
        report(routine, QStringLiteral("Error saving report to %1 file type (index %2). %3")
                            .arg(reportTypeExtension(choice.type))
                            .arg(choice.type)
                            .arg(e.message()));
    }
    return false;
}

std::optional<ReportDocument> openReportFile(const FileChoice& choice, PreviewSession& session,
                                             const QString& routine)
{
    try {
        session.reportsFolder = folderOf(choice.path);
        // With all formats chosen the type comes from the extension, so an unknown extension
        // becomes kNoFileType and is refused by the default case.
        const int type = choice.type == kAllFormats ? reportTypeOfFile(choice.path) : choice.type;
        switch (type) {
        case kArchiveFile: {
            ReportDocument document = readReportArchive(choice.path);
            // Only a file that was read becomes the current archive: a later
            // Save As copies it, and it must be the report on show.
            session.currentArchiveFile = choice.path;
            return document;
        }
        case kPdfFile:
        case kHtmlFile:
        case kRtfFile:
        case kLegacyFile:
            // A missing hook and a hook that returns false are treated alike.
            if (!previewServices().openWithShell || !previewServices().openWithShell(choice.path))
                throw PellError(QStringLiteral("No program is set up to open this file"));
            // The desktop shows such files itself, so there are no pages to return.
            return std::nullopt;
        default:
            throw PellError(QStringLiteral("File type not supported"));
        }
    } catch (const PellError& e) {
        report(routine, QStringLiteral("Error opening report from file : %1 . %2").arg(choice.path, e.message()));
    }
    return std::nullopt;
}

}  // namespace pell::report
