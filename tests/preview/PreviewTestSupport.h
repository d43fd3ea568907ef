#pragma once
// Small reports and scripted desktop services for the report engine tests.

#include "BandLayout.h"
#include "PreviewServices.h"
#include "ReportModel.h"

#include <QStringList>

namespace pell::report::test {

// A members' holdings list: name, units held and value, grouped by status.
struct MemberRow {
    QString status;  // "Current" or "Former"
    QString name;
    double units = 0;
    double value = 0;
};

// The rows must outlive the layout: the bands read them as they are made.
// A4 holdings report with page header (title, "Page %d of %d"), column
// headings, one group per status with its totals, and the club total at the
// end. The totals are added up here, as the caller's logic does.
BandReport holdingsReport(const std::vector<MemberRow>& rows);

// Enough members for a report of exactly two pages, with a pound sign,
// markup characters and a brace among the names.
std::vector<MemberRow> twoPagesOfMembers();

// One page of every kind of item: texts in several fonts and alignments,
// rules in three styles, boxes, a picture; and a second page in landscape.
ReportDocument everyKindOfItem();

// A whole file's bytes (empty when it cannot be read).
QByteArray readAll(const QString& path);

// The desktop with scripted answers; the real one comes back at destruction.
class ScriptedDesktop {
public:
    ScriptedDesktop();
    ~ScriptedDesktop();

    std::optional<FileChoice> saveChoice;  // what the Save As dialog returns
    std::optional<FileChoice> openChoice;  // what the Open dialog returns
    bool shellOpens = true;
    QString printToPdf;                    // the print dialog sends the job to this file
    std::function<void(QPrinter&)> printSetup;  // further print dialog choices

    QStringList shellOpened;  // files handed to the shell
    QStringList logLines;     // lines written to the log
    int saveDialogPreselected = 0;
    QList<DialogFileType> saveDialogTypes;
    QString dialogFolder;     // folder the last dialog started in
};

}  // namespace pell::report::test
