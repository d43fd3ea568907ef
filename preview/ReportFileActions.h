#pragma once
// Saving a shown report to a file and opening saved report files: the rules
// behind the preview window's "Save As" and "Open" buttons, apart from the
// dialogs, so that the main program's "Archived Reports" command follows
// the same ones.

#include "PreviewProfile.h"
#include "PreviewServices.h"
#include "ReportModel.h"

#include <optional>

namespace pell::report {

// The Save As dialog's type list for a report: the program's own types, and
// after them "CSV Format (*.csv)" when the report is a table. A report read
// back from an archive has no table (the archive keeps only the pages), so
// it is not offered there.
QList<DialogFileType> offeredSaveTypes(const QList<DialogFileType>& programTypes, const ReportDocument& document);

// Saves the report under the chosen name and type (1 to 4, or 7 for the CSV
// copy of a tabular report), after the dialog:
// the extension becomes the type's, an existing file is overwritten only when
// the user agrees, and the file's folder becomes the reports folder. The
// archive type copies the session's current archive file when there is one,
// so a report opened from an archive is saved exactly as it was.
// Failures are logged under routine and shown. True when a file was written.
bool saveReportAs(const ReportDocument& document, const FileChoice& choice, PreviewSession& session,
                  const QString& routine, const ReportProgress& progress = {});

// Opens a saved report file after the dialog. An archive's pages are
// returned (and it becomes the session's current archive file); PDF, web,
// rich text and older saved reports are handed to the desktop. Failures are
// logged under routine and shown. Nothing is returned unless pages were read.
std::optional<ReportDocument> openReportFile(const FileChoice& choice, PreviewSession& session,
                                             const QString& routine);

// The message of the overwrite question for a file.
QString overwriteQuestion(const QString& path);

}  // namespace pell::report
