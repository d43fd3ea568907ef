#pragma once
// The program's own settings in "Pell32.ini" (section "GENERAL", the
// preview window's "PREVIEW_PELL" and the program printer's "PRINTER"), the small read/write/delete operations on
// that file, and the in-memory settings loaded at start-up and saved at
// shutdown.
//
// Like every settings operation, these never stop the program: a failure is
// written to the error/action log and the caller goes on with an empty text
// or the default.

#include <QString>

// Where and how the report preview window was last left.
struct PreviewSettings {
    static constexpr int kNoPosition = -1000;  // Top or Left not remembered: the window is centred

    int top = kNoPosition;
    int left = kNoPosition;
    int height = 500;
    int width = 750;
    int zoom = 2;      // 0 whole page, 1 page width, 2 100 per cent, 3 a typed percentage
    int winState = 0;  // 0 normal, 1 minimised, 2 maximised

    bool operator==(const PreviewSettings&) const = default;
};

// The program printer: the one printer, paper and orientation that every
// print of the program uses (reports and plain text), as chosen in File >
// "Printer Setup" and kept in section "PRINTER" of the settings file.
struct PrinterChoice {
    static constexpr int kPortrait = 0;
    static constexpr int kLandscape = 1;

    QString printerName;  // empty: the system's default printer
    QString paper;        // paper size key, as "A4" or "Letter"; empty: the printer's default
    int orientation = kPortrait;

    bool operator==(const PrinterChoice&) const = default;
};

struct ProgramSettings {
    PreviewSettings preview;
    PrinterChoice printer;
    // Club brokerage is moved from the dealing ledger to the admin ledger.
    bool brokerageToAdmin = true;
    // Subscriptions post one aggregated ledger entry instead of one per member.
    bool aggregateSubs = true;
    // The folder report file dialogs start in ("GENERAL", "Reports"); start-up
    // reads it and shutdown writes it through iniReadString/iniWriteString.
    QString reportsFolder;
};
ProgramSettings& programSettings();

// One value of "Pell32.ini"; empty when absent. A failure logs
// "Error reading INI file, ..." and gives empty.
QString iniReadString(const QString& section, const QString& key);
// A flag of "Pell32.ini": true when the value reads as a whole number other
// than 0, the default when absent or not a number ("false", "no" and "00"
// are not true). A failure logs as iniReadString does and gives the default.
bool iniReadBool(const QString& section, const QString& key, bool defaultValue);
// A failure logs "Error writing to INI file, ..." and returns false.
bool iniWriteString(const QString& section, const QString& key, const QString& text);
// Deletes "Pell32.ini" when it exists (backup, restore and diagnostics).
bool iniDeleteFile();

class IniFile;

// The preview window's values in a section of the settings file (each
// program its own: "PREVIEW_PELL", "PREVIEW_TAX", ...), each with its
// default when absent. Raise PellError.
PreviewSettings usrReadPreviewSection(const IniFile& ini, const QString& section);
void usrWritePreviewSection(IniFile& ini, const QString& section, const PreviewSettings& preview);

// Loads the preview values and the two ledger options, each with its
// default when absent; a failure part-way keeps what was read before it.
void usrReadPreviewSettings();
// Saves the same eight values.
bool usrWritePreviewSettings();

// Loads the program printer (section "PRINTER"), the system's default
// printer and paper where nothing is kept. A failure logs "Error reading
// printer settings: ..." and leaves the default.
void usrReadPrinterSettings();
// Saves it; a failure logs "Error writing printer settings: ...".
bool usrWritePrinterSettings();
