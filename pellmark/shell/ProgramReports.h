#pragma once
// The main program's reports on screen: one preview session shared by every
// preview window it opens, kept in step with the program's remembered
// settings, reports folder and printer, and the File > "Archived Reports" and
// "Printer Setup" commands.

#include "PreviewProfile.h"
#include "ReportModel.h"

class QWidget;
class TfrmMain;

// The main program's preview session, with the remembered settings and the
// reports folder loaded from the program's settings.
PreviewSession& usrProgramPreviewSession();

// Shows a report in the main program's preview window and returns when the
// window closes; the window's settings and folder are remembered for the
// next one and for the settings file at shutdown.
void usrShowProgramReport(pell::report::ReportDocument document, QWidget* parent);

// File > "Archived Reports": opens a saved report; an archive is shown in a
// preview window, other files are handed to the desktop.
void usrArchivedReports(QWidget* parent);

// File > "Printer Setup": the program printer's set-up dialog. On OK the
// choice holds for every later print (reports and plain text) and is kept in
// the settings file at shutdown.
void usrPrinterSetup(QWidget* parent);

void usrRegisterProgramReports(TfrmMain& mainWindow);
