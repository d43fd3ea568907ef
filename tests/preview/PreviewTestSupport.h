#pragma once
// Scripted desktop services for the preview tests, over the report tests' small reports.

#include "PreviewServices.h"
#include "ReportTestSupport.h"

#include <QStringList>

namespace pell::report::test {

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
