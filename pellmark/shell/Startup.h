#pragma once
// What the main program does before its windows appear, when its main window
// starts, and when it closes: folders, aliases, registry and settings values,
// the in-memory Globals, the single-instance marker and the new-installation
// step. No windows here; the program calls these in order.

#include <functional>
#include "ProgramLocations.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class ClubDatabase;
class InstanceLock;

// The data module: the program's one database, "HOBB", on the data folder.
class DataModule {
public:
    DataModule();
    ~DataModule();
    void open(const QString& dataFolder, const QString& structureFolder);
    bool isOpen() const { return m_database != nullptr; }
    ClubDatabase& database() const { return *m_database; }

private:
    std::unique_ptr<ClubDatabase> m_database;
};

struct StartupState {
    QString programFolder;  // the executable's folder: help pages and other read-only files
    QString clubFolder;     // where a new club's "Data", "Struc", "Reports" and "Backup" go
    // This start made the data folder itself, and every step after that went
    // well: a new installation, whose tables can be emptied and whose Globals
    // can be reset without losing anything.
    bool createdDataFolder = false;
    // The new-installation step ran: the club's set-up is offered once the
    // main window shows.
    bool offerClubSetUp = false;
    // The first "from" and "to" dates the two ledger windows offer.
    QDate ledgerFromDate;
    QDate ledgerToDate;
};

StartupState& startupState();


enum class PrepareResult { Ready, EndProgram };

// Program-wide preparation (folders, documents folder, reports folder, date
// check, aliases, data folder, version values, settings, Globals, ledger
// dates). Never stops on a failure: it is shown and logged as "Startup errror : ...".
// The data module is opened on the data folder (on the provisional one when
// an earlier step failed). When the configured data folder is missing, the
// treasurer is asked whether to start a new club there; EndProgram means he
// chose to end instead (nothing has been created then). Once the data folder
// is known and before anything in it is opened, a restore or import that was
// killed half-way is finished or thrown away (usrSettlePendingRestore); a
// start that cannot settle it (the tax utility is open, a rename fails) says
// why and returns EndProgram.
PrepareResult usrPrepareProgram(const ProgramLocations& locations, DataModule& dataModule,
                                const QDate& today = QDate::currentDate());

// MarkerUnusable: the "PellOpen" marker file could not be opened, so the
// program cannot tell whether another copy runs; it ends, having said why.
enum class MainStartResult { Running, SecondInstance, MarkerUnusable };

// The main window's own start-up: log the start, take the "PellOpen" marker
// (a second copy warns, logs and must end), remove what a crash left in the
// data folder (only while the tax utility is not running), run the
// new-installation step when due, create the reports and backup folders.
MainStartResult usrMainWindowStartup(ClubDatabase& database, InstanceLock& lock);

// True when no table holds a record beyond the default Globals row a start
// writes into an empty club: emptying such a club loses nothing.
bool usrClubHoldsNoRecords(ClubDatabase& database);

// Empties every table, resets Globals and clears the registry's new-installation
// flag, then checks the date format.
void usrNewInstallation(ClubDatabase& database);

// Whether this is the program's first start for this user: the per-user
// registry file holds no "NewInst" yet. An installation writes nothing there,
// so a missing value (not a "0") is what marks a club nobody has set up; the
// tax utility refuses to start on it.
bool usrIsFirstStart();


// The thirteen lines of advice shown when the system's short date does not
// put the day first.
const QStringList& usrDateAdviceLines();
// Shows the advice when the date format is not day first; true when it is.
bool usrCheckDateFormat();

// Shutdown: reports folder, preview settings, ledger options and the
// program printer saved, then "Pellmark shutdown" logged.
void usrProgramShutdown();

// The ledger windows' first dates: the start of the tax period, or one year
// before today (with a warning) when the period starts in the future.
void usrSetLedgerDates(const QDate& today);
