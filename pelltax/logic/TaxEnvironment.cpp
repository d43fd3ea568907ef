/*
 * Sets up the tax utility's environment and its start-up checks. taxFolders holds one shared
 * TaxFolders record. usrTaxInitEnvironment fills it from the program and club locations, the
 * aliases and the user's documents folder, and copies the paths into the shared folders() record.
 * Log lines are held until the data folder is known. The start checks refuse to run in three
 * cases: before the main program has set the club up, when another copy holds the lock, or while
 * the club is busy or a restore is unfinished. The remaining functions record each start and open
 * every table once.
 */
#include "TaxEnvironment.h"

#include "Aliases.h"
#include "ClubBusy.h"
#include "ClubDatabase.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "Registry.h"
#include "Table.h"
#include "TaxUtility.h"

#include <QDir>
#include <QFileInfo>

using namespace pelltax;

TaxFolders& taxFolders()
{
    // This function-local static is built on the first call and shared by every caller for the
    // rest of the run.
    static TaxFolders f;
    return f;
}

namespace {

QString documentsFolder()
{
    const RegistryLookup personal =
        regReadKeyValue(QString(), RegistryRoot::CurrentUser,
                        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("Personal"));
    // A failed registry lookup gives empty text, and the caller then falls back to the club's own
    // "Reports/" folder.
    return personal.ok ? usrAddSlash(personal.value) : QString();
}

void makeFolder(const QString& folder)
{
    // mkpath also creates any missing parent folders and returns true when the folder already
    // exists, so only a real failure to create it throws.
    if (!QDir().mkpath(folder))
        throw PellError(QStringLiteral("Cannot create folder \"%1\"").arg(folder));
}

}  // namespace

void usrTaxInitEnvironment(const ProgramLocations& locations, bool createClub)
{
    usrSetLogProgram(kLogTag, kVersion);
    TaxFolders& f = taxFolders();
    f.program = usrAddSlash(locations.program);
    f.help = f.program + kHelpFile;
    // The log's home is the data folder; until it is known, entries wait.
    usrHoldLogLines();
    folders().program = f.program;
    // This is a first value for the data folder; the alias translation below replaces it once the
    // try block gets that far.
    folders().data = usrAddSlash(locations.club) + QStringLiteral("Data/");
    const bool setUp = createClub;
    try {
        if (setUp)
            usrCheckAliases(locations.club);
        // An alias that translates to empty text falls back to a folder under the club location:
        // "Data/" here and "Struc/" for the structure.
        f.data = usrTranslateAlias(kAliasData);
        if (f.data.isEmpty())
            f.data = usrAddSlash(locations.club) + QStringLiteral("Data/");
        f.structure = usrTranslateAlias(kAliasStructure);
        if (f.structure.isEmpty())
            f.structure = usrAddSlash(locations.club) + QStringLiteral("Struc/");
        folders().data = f.data;
        folders().structure = f.structure;

        const QString documents = documentsFolder();
        f.reports = documents.isEmpty() ? usrAddSlash(locations.club) + QStringLiteral("Reports/")
                                        : documents + QStringLiteral("Pellmark/Reports/");
        f.taper = f.reports + QStringLiteral("Taper/");
        f.cg = f.reports + QStringLiteral("CG/");
        folders().reports = f.reports;
        folders().reportsUser = f.reports;
        // Folders are created only when setting up. The reports folder is not in the list, but
        // mkpath creates it anyway as the parent of the taper and CG folders.
        if (setUp) {
            for (const QString& folder : {f.data, f.structure, f.taper, f.cg})
                makeFolder(folder);
        }
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Initialisation error, ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(text);
    }
    // Without a data folder the lines stay held: writing them would create
    // the club's folder.
    if (setUp || QFileInfo::exists(taxFolders().data))
        usrWriteHeldLogLines();
}

bool usrTaxClubSetUp()
{
    // A missing value and a value of "1" both count as not set up.
    return regValueExists(reg::kNewInst) && regReadString(reg::kNewInst) != QStringLiteral("1");
}

TaxStartResult usrTaxCheckStart(InstanceLock& lock)
{
    if (!usrTaxClubSetUp()) {
        // Logged before the box goes up: the reason is on record even when
        // the box is never answered.
        usrWriteToLog(QStringLiteral("auto-shutdown, NewInst"));
        usrShowWarning(QStringLiteral("After a new installation, please open Pellmark before the Tax Utility"));
        return TaxStartResult::NewInstallation;
    }
    // The lock is tried only once the club is set up. Acquired goes on, HeldElsewhere refuses, and
    // CannotOpen falls out of the switch to the marker refusal below.
    const InstanceLock::Attempt attempt = lock.tryAcquire();
    switch (attempt.outcome) {
    case InstanceLock::Outcome::Acquired:
        return TaxStartResult::Running;
    case InstanceLock::Outcome::HeldElsewhere:
        usrWriteToLog(QStringLiteral("auto-shutdown, second instance"));
        usrShowWarning(QStringLiteral("Tax Utility already open"));
        return TaxStartResult::SecondInstance;
    case InstanceLock::Outcome::CannotOpen:
        break;
    }
    // Without the marker the program cannot tell whether another copy runs,
    // nor can the main program see this one before a backup.
    usrWriteToLog(QStringLiteral("auto-shutdown, ") + attempt.reason);
    usrShowWarning(QStringLiteral("Tax Utility cannot start: ") + attempt.reason);
    return TaxStartResult::MarkerUnusable;
}

bool usrTaxCheckClubAvailable(const QString& dataFolder)
{
    // Empty text means no operation holds the busy marker.
    const QString operation = usrClubBusyOperation();
    if (!operation.isEmpty()) {
        usrWriteToLog(QStringLiteral("auto-shutdown, club busy with \"%1\"").arg(operation));
        usrShowWarning(QStringLiteral("Pellmark is busy with \"%1\".\r\nPlease start the Tax Utility when it has finished.")
                           .arg(operation));
        return false;
    }
    // This is checked after the busy marker, so a running operation is named rather than the
    // unfinished restore it may leave.
    if (usrRestoreSwapPending(dataFolder)) {
        usrWriteToLog(QStringLiteral("auto-shutdown, unfinished restore"));
        usrShowWarning(QStringLiteral("A restore of the club's data has not been finished.\r\n"
                                      "Please open Pellmark to finish it before the Tax Utility."));
        return false;
    }
    return true;
}

void acmVersionSave(const QDate& today)
{
    // The key is this version and the value today's short date, so each start overwrites the entry
    // for the same version.
    iniWriteString(kSectionVersion, kVersion, usrShortDate(today));
}

void usrWriteTaxUtilityRoot()
{
    regWriteString(taxFolders().program, reg::kTaxUtilityRoot);
}

void acmTablesOpen(ClubDatabase& database)
{
    try {
        // The tables are opened in turn: each has its first row read, its read released, and is
        // destroyed at the end of the pass. The first table that fails stops the loop, and its
        // message is rethrown with the function's tag in front.
        for (const char* name : {"Globals", "Members", "ShrHist", "HkpAcct", "Gains"}) {
            Table table(database, QString::fromLatin1(name));
            table.first();
            table.releaseRead();
        }
    } catch (const PellError& e) {
        throw PellError(QStringLiteral("[acmTablesOpen] ") + e.message());
    }
}
