#include "Startup.h"

#include "Aliases.h"
#include "ClubDatabase.h"
#include "CrashLeftovers.h"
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
#include "Table.h"
#include "TableOps.h"
#include "Texts.h"
#include "Version.h"
#include "utilities/RestoreSwap.h"
#include "utilities/Upgrades.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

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

// The reports folder is first read from the settings file in the provisional
// data folder; the club's own settings file, once its folder is known, has
// the folder the treasurer last used, which shutdown writes back.
void rereadReportsFolder()
{
    const QString reports = iniReadString(QStringLiteral("GENERAL"), QStringLiteral("Reports"));
    if (reports.isEmpty())
        return;
    folders().reportsUser = reports;
    programSettings().reportsFolder = reports;
}

// A configured data folder that is missing is usually a stick or share that
// is not connected: starting an empty club in its place would hide the real
// one, so the treasurer decides.
bool askToStartNewClub(const QString& dataFolder)
{
    return usrConfirm(QStringLiteral("The club's data folder \"%1\" cannot be found.\r\n"
                                     "If it is on a drive or share that is not connected, answer No, "
                                     "connect it and start the program again.\r\n\r\n"
                                     "Start a new, empty club in this folder?")
                          .arg(dataFolder));
}

void logNewInstallationRefused(const QString& dataFolder)
{
    usrWriteToLog(QStringLiteral("New installation step not run: the data folder \"%1\" already holds the club's records")
                      .arg(dataFolder));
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

PrepareResult usrPrepareProgram(const ProgramLocations& locations, DataModule& dataModule, const QDate& today)
{
    StartupState& state = startupState();
    state.programFolder = usrAddSlash(locations.program);
    state.clubFolder = usrAddSlash(locations.club);
    state.createdDataFolder = false;
    Folders& f = folders();
    f.program = state.programFolder;
    const QString provisionalData = state.clubFolder + QStringLiteral("Data/");  // until the alias is read
    f.data = provisionalData;
    f.structure.clear();
    f.reports = state.clubFolder + QStringLiteral("Reports/");
    f.backup = state.clubFolder + QStringLiteral("Backup/");
    // Until the data folder is known the log has no home.
    usrHoldLogLines();
    try {
        readDocumentsFolder();
        chooseReportsFolder();
        if (today < QDate(1990, 1, 1))
            usrShowWarning(QStringLiteral("Warning : computer date is before 1990.\r\nTo set date select \"Settings | "
                                          "Control Panel\" from Start Menu\r\nand double-click on \"Date/Time\" icon."));

        const AliasCheck aliases = usrCheckAliases(state.clubFolder);
        const QString data = usrTranslateAlias(kAliasData);
        if (!data.isEmpty())
            f.data = data;
        bool created = aliases.dataFolderCreated;
        if (!QFileInfo(f.data).isDir()) {
            if (!askToStartNewClub(f.data)) {
                usrDropHeldLogLines();
                return PrepareResult::EndProgram;
            }
            // The folder may have appeared while the question was up.
            created = !QFileInfo(f.data).isDir();
            if (!QDir().mkpath(f.data))
                throw PellError(QStringLiteral("Cannot create the data folder \"%1\"").arg(f.data));
            if (created)
                usrWriteToLog(QStringLiteral("Data folder \"%1\" created for a new club").arg(f.data));
        }
        usrWriteHeldLogLines();
        // Before anything of the club is opened (Globals, the settings file):
        // a restore or import killed half-way is finished or thrown away, so
        // this session reads one whole club.
        const PendingRestore pending = usrSettlePendingRestore(f.data);
        if (pending == PendingRestore::Refused)
            return PrepareResult::EndProgram;
        if (f.data != provisionalData || pending == PendingRestore::Settled)
            rereadReportsFolder();

        f.structure = usrTranslateAlias(kAliasStructure);
        if (f.structure.isEmpty())
            f.structure = state.clubFolder + QStringLiteral("Struc/");
        dataModule.open(f.data, f.structure);

        regUpdateVersion();
        iniWriteString(QStringLiteral("GENERAL"), QStringLiteral("VersionCurrent"), pell::kVersionKey);
        usrReadPreviewSettings();
        usrReadPrinterSettings();
        // Tables written by an earlier release are brought up to this
        // program's structure (after a backup) before anything reads them; a
        // copy of the program already running has seen to that itself.
        if (!InstanceLock::isHeld(QStringLiteral("PellOpen")))
            usrUpgrade(dataModule.database());
        usrReadGlobals(dataModule.database());
        usrSetLedgerDates(today);
        // Only a start that went through every step counts as new.
        state.createdDataFolder = created;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Startup errror : ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(text);
    }
    usrWriteHeldLogLines();
    if (!dataModule.isOpen()) {
        if (f.structure.isEmpty())
            f.structure = state.clubFolder + QStringLiteral("Struc/");
        dataModule.open(f.data, f.structure);
    }
    return PrepareResult::Ready;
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
    usrShowText(TextWindowKind::Reading, usrDateAdviceLines(),
                QStringLiteral("System Date Configuration - Please Read Carefully"));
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

bool usrIsFirstStart()
{
    return !regValueExists(reg::kNewInst);
}


bool usrClubHoldsNoRecords(ClubDatabase& database)
{
    for (const QString& name : usrTableList()) {
        if (findFileNoCase(database.dataFolder(), usrTableFileName(name)).isEmpty())
            continue;
        Table table(database, name);
        if (!table.first())
            continue;
        if (name != QLatin1String("Globals"))
            return false;
        // The one Globals row an empty club is given: unit value 100 and
        // nothing else.
        for (int i = 0; i < static_cast<int>(table.def().fields.size()); ++i) {
            const QString field = table.def().fields[static_cast<size_t>(i)].name;
            if (field == QLatin1String("G_UNIT_VALUE") ? table.asFloat("G_UNIT_VALUE") != 100.0 : !table.isNullAt(i))
                return false;
        }
        if (table.next())
            return false;
    }
    return true;
}

namespace {

// The new-installation step empties every table: it runs only for a data
// folder this start made, on the first start for this user, or when an
// installation flagged it on purpose, and only when the tables, looked at
// again now, hold nothing to lose.
void runNewInstallationWhenDue(ClubDatabase& database)
{
    StartupState& state = startupState();
    const bool created = std::exchange(state.createdDataFolder, false);
    const bool firstStart = usrIsFirstStart();
    if (firstStart) {
        // Written at once: the tax utility stays out until the step is done.
        registryValues().newInst = true;
        regWriteBool(true, reg::kNewInst);
    }
    const bool flagged = registryValues().newInst;
    if (!created && !flagged)
        return;
    if (!usrClubHoldsNoRecords(database)) {
        logNewInstallationRefused(database.dataFolder());
        if (flagged) {
            registryValues().newInst = false;
            regWriteBool(false, reg::kNewInst);
        }
        return;
    }
    usrNewInstallation(database);
    usrWriteToLog(QStringLiteral("New installation: tables emptied and Globals reset in \"%1\"").arg(database.dataFolder()));
    state.offerClubSetUp = true;  // the club's set-up is offered once the main window shows
}

}  // namespace

MainStartResult usrMainWindowStartup(ClubDatabase& database, InstanceLock& lock)
{
    BusyCursor busy;
    usrWriteToLog(QStringLiteral("%1 startup, ver. %2").arg(pell::kProductTitle, pell::kVersionText));
    // Only a marker held by another copy means "already open"; a marker
    // file that cannot be opened is told as what it is.
    const InstanceLock::Attempt marker = lock.tryAcquire();
    if (marker.outcome == InstanceLock::Outcome::HeldElsewhere) {
        usrShowWarning(QStringLiteral("Pellmark already open"));
        usrWriteToLog(QStringLiteral("%1 shutdown, second instance").arg(pell::kProductTitle));
        return MainStartResult::SecondInstance;
    }
    if (marker.outcome == InstanceLock::Outcome::CannotOpen) {
        const QString text = QStringLiteral("Cannot check whether %1 is already open:").arg(pell::kProductTitle);
        usrShowWarning(text + pell::kLineBreak + marker.reason);
        usrWriteToLog(text + QLatin1Char(' ') + marker.reason);
        usrWriteToLog(QStringLiteral("%1 shutdown, instance marker not opened").arg(pell::kProductTitle));
        return MainStartResult::MarkerUnusable;
    }
    try {
        // With the club to ourselves, what a killed write left behind can go.
        if (!InstanceLock::isHeld(QStringLiteral("PellTaxOpen")))
            usrRemoveCrashLeftovers(database);
        runNewInstallationWhenDue(database);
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
