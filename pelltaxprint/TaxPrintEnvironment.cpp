/*
 * Works out and holds where the print calls read their files, keep their settings and write their
 * log. taxPrintFolders starts out built on the library's own folder; usrResolveTaxPrintFolders,
 * run at the start of each side, rebuilds it from the root recorded in the registry, creates the
 * data folder, and then chooses the reports folder, first from the documents folder and then from
 * the settings file. The preview settings for a side are read in the same step and written back by
 * usrWriteTaxPrintPreview. usrTaxPrintLog appends to the log in whichever data folder
 * taxPrintFolders holds at that moment.
 */
#include "TaxPrintEnvironment.h"

#include "Dates.h"
#include "Folders.h"
#include "IniFile.h"
#include "Messenger.h"
#include "PellError.h"
#include "Registry.h"
#include "Texts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace taxprint {

namespace {

// The machine-wide key that holds the tax utility's recorded root.
const QString kSuiteKey = QStringLiteral("\\SOFTWARE\\Quarrin\\Pellmark");
// Per-user key whose Personal value gives the documents folder used for the default reports
// folder.
const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// mkpath also creates missing parents and succeeds when the folder exists. A failure throws, which
// ends the whole side call.
void makeFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw PellError(QStringLiteral("Cannot create folder \"%1\"").arg(QDir::toNativeSeparators(folder)));
}

// The root the tax utility recorded, or the library's own folder when the
// value is absent. A store that cannot be read is a failure of the call.
QString programRoot()
{
    const RegistryLookup lookup = regReadKeyValue({}, RegistryRoot::LocalMachine, kSuiteKey, reg::kTaxUtilityRoot);
    if (!lookup.ok)
        throw PellError(QStringLiteral("[usrRegReadString] ") + lookup.error);
    // An empty value falls back to the library's folder instead of failing.
    return lookup.value.isEmpty() ? usrLibraryFolder() : usrAddSlash(lookup.value);
}

}  // namespace

// Built from the library folder on the first call; usrResolveTaxPrintFolders replaces it at the
// start of each side.
TaxPrintFolders& taxPrintFolders()
{
    static TaxPrintFolders folders = usrFoldersForRoot(usrLibraryFolder());
    return folders;
}

PreviewSettings& taxPrintPreviewSettings()
{
    // Defaults until a side's section has been read; both the reader and the writer below replace
    // it as a whole.
    static PreviewSettings settings;
    return settings;
}

QString usrLibraryFolder()
{
    // dladdr on this function's own address finds the file of the shared object that holds it. If
    // that fails, the current directory is used.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&usrLibraryFolder), &info) == 0 || !info.dli_fname)
        return usrAddSlash(QDir::currentPath());
    return usrAddSlash(QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath());
}

// Every path is the root plus a fixed name, so the root is passed through usrAddSlash first.
TaxPrintFolders usrFoldersForRoot(const QString& root)
{
    TaxPrintFolders f;
    f.root = usrAddSlash(root);
    f.data = f.root + QStringLiteral("Data/");
    f.logFile = f.data + QStringLiteral("Pell32.log");
    f.settingsFile = f.data + QStringLiteral("Pell32.ini");
    f.reports = f.root + QStringLiteral("Reports/");
    f.memberFile = f.root + QStringLiteral("tax_member.txt");
    f.gainsFile = f.root + QStringLiteral("tax_CG.txt");
    return f;
}

QString usrPreviewSection(int side)
{
    // Side 2 maps to its own section; any other value, 0 or 3 included, shares side 1's section.
    return side == 2 ? QStringLiteral("PREVIEW_DLL_2") : QStringLiteral("PREVIEW_DLL_1");
}

void usrResolveTaxPrintFolders(int side)
{
    TaxPrintFolders f = usrFoldersForRoot(programRoot());
    // The data folder is made and stored before the reports folder is chosen. The log lines below,
    // and any failure after this point, then go to the new data folder.
    makeFolder(f.data);
    // The library's copy of the common code logs and reads settings here.
    folders().data = f.data;
    taxPrintFolders() = f;

    const RegistryLookup documents = regReadKeyValue({}, RegistryRoot::CurrentUser, kShellFolders,
                                                     QStringLiteral("Personal"));
    // The documents-based reports folder replaces the root-based one only when the lookup
    // succeeds; otherwise the root's Reports folder stays and the lookup error is logged.
    if (documents.ok) {
        f.reports = usrAddSlash(documents.value) + QStringLiteral("Pellmark/Reports/");
    } else {
        usrTaxPrintLog(kLogTagTax,
                       QStringLiteral("Error reading 'My Documents' dir name from registry. ") + documents.error);
    }

    // The settings file can override the reports folder. If it cannot be read, the folder chosen
    // so far is kept and the error is logged.
    try {
        const IniFile ini(f.settingsFile);
        taxPrintPreviewSettings() = usrReadPreviewSection(ini, usrPreviewSection(side));
        f.reports = usrAddSlash(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("Reports"), f.reports));
    } catch (const PellError& e) {
        usrTaxPrintLog(kLogTagTax, QStringLiteral("Error reading preview settings: %1").arg(e.message()));
    }
    // If this throws, taxPrintFolders keeps the copy stored above, which still has the root-based
    // reports folder.
    makeFolder(f.reports);
    taxPrintFolders() = f;
}

void usrWriteTaxPrintPreview(int side, const PreviewSettings& settings)
{
    // Stored in memory first, so the settings hold for this process even when writing them to the
    // file fails.
    taxPrintPreviewSettings() = settings;
    try {
        IniFile ini(taxPrintFolders().settingsFile);
        usrWritePreviewSection(ini, usrPreviewSection(side), settings);
    } catch (const PellError& e) {
        usrTaxPrintLog(kLogTagTax, QStringLiteral("Error writing preview settings: %1").arg(e.message()));
    }
}

void usrTaxPrintLog(const QString& tag, const QString& text)
{
    const QString path = taxPrintFolders().logFile;
    // Before a call has found its data folder (its root could not be read)
    // there is no log to write to; the failure is still shown.
    if (!QFileInfo(path).dir().exists())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // Each line holds the date, the time, the tag, the version and the text.
    const QString line = QStringLiteral("%1, %2 : %3 %4 %5")
                             .arg(usrShortDate(now.date()), usrLongTime(now.time()), tag, kVersionText, text);
    QFile file(path);
    const bool isNew = !file.exists();
    QByteArray bytes;
    // A new file starts with a heading line; later calls only append.
    if (isNew)
        bytes += QByteArrayLiteral("[Pellmark Error/Action Log]\r\n");
    bytes += line.toUtf8() + "\r\n";
    // A failed open or a short write is shown as a warning with the path, the text and the file
    // error; nothing is thrown.
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size()) {
        usrShowWarning(QStringLiteral("Error writing to log file : \"%1\"%2\"%3\"%4\"%5\"")
                           .arg(QDir::toNativeSeparators(path), pell::kLineBreak, text, pell::kLineBreak,
                                file.errorString()));
    }
}

}  // namespace taxprint
