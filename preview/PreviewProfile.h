#pragma once
// What each program brings to the preview window: its remembered settings,
// its reports folder and archive file, and the small ways in which the main
// program, the tax utility and the tax form printer differ.
//
// The window never reads or writes "Pell32.ini" itself: the program reads
// the settings section named in its profile, hands the values in through the
// session, and writes back what the window leaves there when it closes.

#include "ProgramSettings.h"

#include <QList>
#include <QString>

// What outlives the preview windows of one program: shared by every window
// it opens, for as long as the program runs.
struct PreviewSession {
    PreviewSettings settings;
    QString reportsFolder;       // where the Save As and Open dialogs start
    QString currentArchiveFile;  // the archive whose pages are shown, or empty
    PrinterChoice printer;       // the program printer every print starts from
};

// One entry of a file dialog's type list: the type number (see
// ReportFileTypes.h), the text shown and the file pattern it lists.
struct DialogFileType {
    int type = 0;
    QString text;
    QString pattern;
};

struct PreviewProfile {
    QString settingsSection;            // "PREVIEW_PELL", "PREVIEW_TAX", "PREVIEW_DLL_1", "PREVIEW_DLL_2"
    QList<DialogFileType> saveTypes;    // the Save As dialog's list, in order
    int defaultSaveType = 1;            // the type preselected in it
    QList<DialogFileType> openTypes;    // the Open dialog's list, in order
    int defaultOpenType = 6;
    bool openAvailable = true;          // whether the window offers "Open"
    // The main program writes the settings once at shutdown; the tax
    // utility and the tax form printer each time a preview window closes.
    bool writeSettingsOnClose = false;

    static PreviewProfile mainProgram();
    static PreviewProfile taxUtility();
    // side 1 or 2 of the member's tax form
    static PreviewProfile taxFormPrinter(int side);
};

// The type list of the main program's "Archived Reports" dialog.
QList<DialogFileType> archivedReportsOpenTypes();
