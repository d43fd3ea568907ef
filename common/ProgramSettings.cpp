/*
 * Keeps the program's settings in the club's INI file, which clubIniFile() opens. Every function
 * here catches PellError, logs it, and hands back an empty text, a default or false, so a settings
 * failure never reaches the caller. The single ProgramSettings held by programSettings() is filled
 * by the read functions at start-up and saved by the write functions. The read functions first
 * reset their part to the built-in defaults, so a failure leaves the defaults or whatever had
 * already been read. Preview values go through one table of member pointers, so reading and
 * writing use the same keys in the same order.
 */
#include "ProgramSettings.h"

#include "ErrorLog.h"
#include "PellError.h"
#include "SideData.h"

namespace {

const QString kPreviewSection = QStringLiteral("PREVIEW_PELL");
const QString kGeneralSection = QStringLiteral("GENERAL");
const QString kBrokerageToAdmin = QStringLiteral("BrokerageToAdmin");
const QString kAggregateSubs = QStringLiteral("AggregateSubs");

const QString kPrinterSection = QStringLiteral("PRINTER");
const QString kPrinterName = QStringLiteral("Name");
const QString kPrinterPaper = QStringLiteral("Paper");
const QString kPrinterOrientation = QStringLiteral("Orientation");

// The preview values with their keys, in the order they are read and written.
struct PreviewField {
    const char* key;
    // A pointer to an int member of PreviewSettings: the expression preview.*f.field names that
    // member of a given object, so one table can drive both reading and writing.
    int PreviewSettings::*field;
};
// A new preview value needs only one entry here; usrReadPreviewSection and usrWritePreviewSection
// both follow this table.
constexpr PreviewField kPreviewFields[] = {
    {"Top", &PreviewSettings::top},       {"Left", &PreviewSettings::left}, {"Height", &PreviewSettings::height},
    {"Width", &PreviewSettings::width},   {"Zoom", &PreviewSettings::zoom}, {"WinState", &PreviewSettings::winState},
};

}  // namespace

ProgramSettings& programSettings()
{
    // A function-local static, built on the first call; every caller shares this one copy.
    static ProgramSettings settings;
    return settings;
}

QString iniReadString(const QString& section, const QString& key)
{
    try {
        return clubIniFile().readString(section, key);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error reading INI file, \"%1\" - %2.").arg(iniFilePath(), e.message()));
        return {};
    }
}

bool iniReadBool(const QString& section, const QString& key, bool defaultValue)
{
    try {
        return clubIniFile().readBool(section, key, defaultValue);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error reading INI file, \"%1\" - %2.").arg(iniFilePath(), e.message()));
        return defaultValue;
    }
}

bool iniWriteString(const QString& section, const QString& key, const QString& text)
{
    try {
        clubIniFile().writeString(section, key, text);
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error writing to INI file, \"%1\" - %2.").arg(iniFilePath(), e.message()));
        return false;
    }
}

bool iniDeleteFile()
{
    try {
        clubIniFile().removeFile();
        return true;
    } catch (const PellError& e) {
        // The message names the fixed file name, unlike the read and write helpers above, which
        // log the full path from iniFilePath().
        usrWriteToLog(QStringLiteral("Error deleting INI file \"%1\", %2").arg(QStringLiteral("Pell32.ini"), e.message()));
        return false;
    }
}

PreviewSettings usrReadPreviewSection(const IniFile& ini, const QString& section)
{
    PreviewSettings preview;
    for (const PreviewField& f : kPreviewFields) {
        int& value = preview.*f.field;
        // The value starts at the struct's default, which readInteger receives as its fallback, so
        // an absent "Height" key keeps 500.
        value = ini.readInteger(section, QString::fromLatin1(f.key), value);
    }
    return preview;
}

void usrWritePreviewSection(IniFile& ini, const QString& section, const PreviewSettings& preview)
{
    for (const PreviewField& f : kPreviewFields)
        ini.writeInteger(section, QString::fromLatin1(f.key), preview.*f.field);
}

void usrReadPreviewSettings()
{
    ProgramSettings& settings = programSettings();
    // Whatever is not read below keeps its built-in default.
    settings.preview = PreviewSettings{};
    settings.brokerageToAdmin = true;
    settings.aggregateSubs = true;
    try {
        const IniFile ini = clubIniFile();
        // The section is read into a temporary and assigned as a whole, so a throw inside it
        // leaves all six preview values at their defaults.
        settings.preview = usrReadPreviewSection(ini, kPreviewSection);
        // If this read throws, the preview values already taken stay as read and both flags keep
        // their default of true.
        settings.brokerageToAdmin = ini.readBool(kGeneralSection, kBrokerageToAdmin, true);
        settings.aggregateSubs = ini.readBool(kGeneralSection, kAggregateSubs, true);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error reading preview settings: %1").arg(e.message()));
    }
}

bool usrWritePreviewSettings()
{
    const ProgramSettings& settings = programSettings();
    try {
        IniFile ini = clubIniFile();
        usrWritePreviewSection(ini, kPreviewSection, settings.preview);
        ini.writeBool(kGeneralSection, kBrokerageToAdmin, settings.brokerageToAdmin);
        ini.writeBool(kGeneralSection, kAggregateSubs, settings.aggregateSubs);
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error writing preview settings: %1").arg(e.message()));
        return false;
    }
}

void usrReadPrinterSettings()
{
    PrinterChoice& printer = programSettings().printer;
    printer = PrinterChoice{};
    try {
        const IniFile ini = clubIniFile();
        // Read into a local and copied over only after all three keys are read, so a failure
        // leaves the whole printer choice at its default.
        PrinterChoice read;
        read.printerName = ini.readString(kPrinterSection, kPrinterName);
        read.paper = ini.readString(kPrinterSection, kPrinterPaper);
        const int orientation = ini.readInteger(kPrinterSection, kPrinterOrientation, PrinterChoice::kPortrait);
        // Only 1 means landscape; any other stored number, such as 2 or -1, becomes portrait.
        read.orientation = orientation == PrinterChoice::kLandscape ? PrinterChoice::kLandscape : PrinterChoice::kPortrait;
        printer = read;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error reading printer settings: %1").arg(e.message()));
    }
}

bool usrWritePrinterSettings()
{
    const PrinterChoice& printer = programSettings().printer;
    try {
        IniFile ini = clubIniFile();
        ini.writeString(kPrinterSection, kPrinterName, printer.printerName);
        ini.writeString(kPrinterSection, kPrinterPaper, printer.paper);
        // Stored as the plain number 0 or 1, which usrReadPrinterSettings maps back.
        ini.writeInteger(kPrinterSection, kPrinterOrientation, printer.orientation);
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error writing printer settings: %1").arg(e.message()));
        return false;
    }
}
