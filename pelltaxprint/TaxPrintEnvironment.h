#pragma once
// Where the tax form printer finds its files, and its log.
//
// The library runs inside the tax utility's process, but keeps its own
// folders, settings and log: its root is the tax utility's program folder
// as the tax utility records it at every start ("TaxUtilityRoot" in the
// registry store), or, when that value is absent, the folder the library
// itself was installed in (beside the tax utility, which finds it there
// through its RPATH). Everything is resolved afresh at the start of every
// side call and kept until the next.

#include "ProgramSettings.h"

#include <QString>

namespace taxprint {

inline const QString kVersionText = QStringLiteral("2.7 (4A1)");
inline const QString kLogTagPrinter = QStringLiteral("PellTaxPrint");  // the side calls' own lines
inline const QString kLogTagTax = QStringLiteral("PellTax");           // folder and settings failures

struct TaxPrintFolders {
    QString root;          // ends in "/"
    QString data;          // root + "Data/"
    QString logFile;       // data + "Pell32.log"
    QString settingsFile;  // data + "Pell32.ini"
    QString reports;       // where the preview's Save As dialog opens
    QString memberFile;    // root + "tax_member.txt"
    QString gainsFile;     // root + "tax_CG.txt"
};

// As resolved by the last side call (or the default root before any).
TaxPrintFolders& taxPrintFolders();

// The remembered place and zoom of the preview of the last side call.
PreviewSettings& taxPrintPreviewSettings();

// The folder this library was loaded from, ending in "/".
QString usrLibraryFolder();

// The folders for a root: data, log, settings and the form files.
TaxPrintFolders usrFoldersForRoot(const QString& root);

// Steps 1 to 5 of every side call: the root from the registry store, the
// data folder made when missing, the documents and reports folders, the
// side's preview settings ("PREVIEW_DLL_1" or "PREVIEW_DLL_2"). A failure
// to read the root or make the data folder is raised; the documents folder
// and the settings only log theirs and go on with the fallback.
void usrResolveTaxPrintFolders(int side);

// The preview section of a side.
QString usrPreviewSection(int side);

// Writes the preview settings back to the side's section; a failure is
// logged ("PellTax") and otherwise ignored.
void usrWriteTaxPrintPreview(int side, const PreviewSettings& settings);

// Appends "date, time : tag 2.7 (4A1) text" to the library's log, making it
// with its header line first when missing. A line that cannot be written is
// shown as a warning with the path, the text and the reason. Nothing is
// written while no data folder is known (the root could not be read).
void usrTaxPrintLog(const QString& tag, const QString& text);

}  // namespace taxprint
