#include "Startup.h"

#include "Aliases.h"
#include "ClubDatabase.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Globals.h"
#include "InstanceLock.h"
#include "LocaleFormats.h"
#include "Messenger.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Registry.h"
#include "TableOps.h"
#include "Version.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

DataModule::DataModule() = default;

DataModule::~DataModule()
{
    if (m_database)
        setHobb(nullptr);
}

void DataModule::open(const QString& dataFolder, const QString& structureFolder)
{
    m_database = std::make_unique<ClubDatabase>(QStringLiteral("HOBB"), dataFolder, structureFolder);
    setHobb(m_database.get());
}

StartupState& startupState()
{
    static StartupState state;
    return state;
}

QString usrProgramFolder(const QString& executableFolder)
{
    const QFileInfo info(executableFolder);
    if (info.isDir() && info.isWritable())
        return usrAddSlash(info.absoluteFilePath());
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(appData);
    return usrAddSlash(appData);
}

namespace {

void readDocumentsFolder()
{
    const RegistryLookup personal =
        regReadKeyValue(QString(), RegistryRoot::CurrentUser,
                        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("Personal"));
    if (personal.ok) {
        folders().documents = usrAddSlash(personal.value);
    } else {
        folders().documents.clear();
        usrWriteToLog(QStringLiteral("Error reading 'My Documents' dir name from registry - ") + personal.error);
    }
}

void chooseReportsFolder()
{
    QString reports = iniReadString(QStringLiteral("GENERAL"), QStringLiteral("Reports"));
    if (reports.isEmpty()) {
        if (!folders().documents.isEmpty()) {
            reports = folders().documents + QStringLiteral("Pellmark/Reports/");
            QDir().mkpath(reports);
        } else {
            reports = folders().reports;
        }
    }
    folders().reportsUser = reports;
    programSettings().reportsFolder = reports;
}

}  // namespace

void usrSetLedgerDates(const QDate& today)
{
    StartupState& state = startupState();
    const ClubGlobals& g = clubGlobals();
    state.ledgerToDate = today;
    if (g.taxPeriodSet && today >= g.taxYearStart) {
        state.ledgerFromDate = g.taxYearStart;
        return;
    }
    // A club without a tax period simply starts a year back; a period set in
    // the future is worth a warning.
    if (g.taxPeriodSet)
        usrShowWarning(QStringLiteral("Your Tax Year is set in the future"));
    state.ledgerFromDate = usrOneYearEarlier(today);
}

void usrPrepareProgram(const QString& programFolder, DataModule& dataModule, const QDate& today)
{
    StartupState& state = startupState();
    state.programFolder = usrAddSlash(programFolder);
    Folders& f = folders();
    f.program = state.programFolder;
    f.data = state.programFolder + QStringLiteral("Data/");  // provisional, until the alias is read
    f.reports = state.programFolder + QStringLiteral("Reports/");
    f.backup = state.programFolder + QStringLiteral("Backup/");
    try {
        readDocumentsFolder();
        chooseReportsFolder();
        if (today < QDate(1990, 1, 1))
            usrShowWarning(QStringLiteral("Warning : computer date is before 1990.\r\nTo set date select \"Settings | "
                                          "Control Panel\" from Start Menu\r\nand double-click on \"Date/Time\" icon."));

        const QString knownData = usrTranslateAlias(kAliasData);
        state.dataFolderWasMissing = !QFileInfo(knownData.isEmpty() ? f.data : knownData).isDir();
        usrCheckAliases(state.programFolder);

        const QString data = usrTranslateAlias(kAliasData);
        if (!data.isEmpty())
            f.data = data;
        if (!QDir().mkpath(f.data))
            throw PellError(QStringLiteral("Cannot create the data folder \"%1\"").arg(f.data));
        f.structure = usrTranslateAlias(kAliasStructure);
        if (f.structure.isEmpty())
            f.structure = state.programFolder + QStringLiteral("Struc/");
        dataModule.open(f.data, f.structure);

        regUpdateVersion();
        iniWriteString(QStringLiteral("GENERAL"), QStringLiteral("VersionCurrent"), pell::kVersionKey);
        usrReadPreviewSettings();
        usrReadPrinterSettings();
        usrReadGlobals(dataModule.database());
        usrSetLedgerDates(today);
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Startup errror : ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(text);
    }
    if (!dataModule.isOpen()) {
        if (f.structure.isEmpty())
            f.structure = state.programFolder + QStringLiteral("Struc/");
        dataModule.open(f.data, f.structure);
    }
}

const QStringList& usrDateAdviceLines()
{
    static const QStringList lines = {
        QStringLiteral("Your system configuration shows an incompatible date format setting."),
        QStringLiteral("We recommend you do the following to rectify the situation:\r\n"),
        QStringLiteral("[1]\tOpen Control Panel (Start | Settings | Control Panel)."),
        QStringLiteral("[2]\tDouble click the Regional Settings icon then select the Date tab."),
        QStringLiteral("[3]\tEnsure that your Short Date is set to UK format (e.g. "),
        QStringLiteral("\tdd/MM/yyyy or similar), if it is not then change it so that it is."),
        QStringLiteral("[4]\tSelect the main Regional Settings tab."),
        QStringLiteral("[5]\tChange the country to one that does not use the UK date format (e.g. Indonesian)."),
        QStringLiteral("[6]\tClick Ok and restart your machine."),
        QStringLiteral("[7]\tOpen Control Panel again and double click Regional Settings."),
        QStringLiteral("[8]\tReset the country to UK (i.e. English (British))."),
        QStringLiteral("[9]\tClick Ok and restart your machine.\r\n"),
        QStringLiteral("You have now reset the incompatible date format setting."),
    };
    return lines;
}

bool usrCheckDateFormat()
{
    if (pell::systemShortDateIsDayFirst())
        return true;
    usrShowText(20, usrDateAdviceLines(), QStringLiteral("System Date Configuration - Please Read Carefully"));
    return false;
}

void usrNewInstallation(ClubDatabase& database)
{
    registryValues().newInst = false;
    regWriteBool(false, reg::kNewInst);
    for (const QString& name : usrTableList())
        usrEmptyTable(database, name);
    usrInitGlobalsTable(database);
    usrCheckDateFormat();
}

MainStartResult usrMainWindowStartup(ClubDatabase& database, InstanceLock& lock)
{
    BusyCursor busy;
    usrWriteToLog(QStringLiteral("%1 startup, ver. %2").arg(pell::kProductTitle, pell::kVersionText));
    if (!lock.acquire()) {
        usrShowWarning(QStringLiteral("Pellmark already open"));
        usrWriteToLog(QStringLiteral("%1 shutdown, second instance").arg(pell::kProductTitle));
        return MainStartResult::SecondInstance;
    }
    try {
        if (registryValues().newInst || startupState().dataFolderWasMissing) {
            usrNewInstallation(database);
            startupState().dataFolderWasMissing = false;
        }
        QDir().mkpath(folders().reports);
        QDir().mkpath(folders().backup);
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Program startup error : ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(text);
    }
    return MainStartResult::Running;
}

void usrProgramShutdown()
{
    try {
        if (!iniWriteString(QStringLiteral("GENERAL"), QStringLiteral("Reports"), programSettings().reportsFolder))
            throw PellError(QStringLiteral("Cannot write the reports folder"));
        usrWritePreviewSettings();
        usrWritePrinterSettings();
        usrWriteToLog(QStringLiteral("%1 shutdown").arg(pell::kProductTitle));
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Program shutdown error : ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(text);
    }
}
