#pragma once
// The tax utility's folders, and the start-up steps that come before its
// window is usable: the environment, the new-installation and second-copy
// refusals, and what every start records.

#include "ProgramLocations.h"

#include <QDate>
#include <QString>

class ClubDatabase;
class InstanceLock;

// Resolved once, before the main window is created. All end in "/".
struct TaxFolders {
    QString program;    // the executable's folder: help page, form files
    QString data;       // alias PellData: tables, "Pell32.ini", "Pell32.log"
    QString structure;  // alias PellStruc
    QString reports;    // "Pellmark/Reports/" in the documents folder; settings may replace it
    QString taper;      // reports folder as first found + "Taper/"
    QString cg;         // reports folder as first found + "CG/"
    QString help;       // program folder + "PellTaxHelp.htm"
};
TaxFolders& taxFolders();

// Environment initialisation: log entries tagged as this program's, the
// aliases checked as the main program checks them, the folders above found
// and the data, structure, taper and CG folders created when missing.
// Failures are shown as "Initialisation error, ..." and logged. Without
// createClub (the windowed program on a club the main program has not set
// up, usrTaxClubSetUp) nothing is created: no alias, no folder, and no log
// file where there is no data folder yet.
void usrTaxInitEnvironment(const ProgramLocations& locations, bool createClub = true);

// Whether the main program has set the club up for this user: the per-user
// registry file holds "NewInst" and it is not "1". An installation writes
// nothing there, so a missing value means the main program never ran.
bool usrTaxClubSetUp();

enum class TaxStartResult {
    Running,          // go on with the window's start-up
    NewInstallation,  // the main program has not run since installation
    SecondInstance,   // another copy holds "PellTaxOpen"
    MarkerUnusable,   // the marker file could not be opened
};

// The refusals that come before any table opens: a club the main program has
// not yet set up (a new installation, or no "NewInst" at all), and a second
// copy. Each warns and logs why the program ends (the log only where the
// data folder already exists).
TaxStartResult usrTaxCheckStart(InstanceLock& lock);

// The club must be whole and nobody replacing it before the tax utility
// opens a table: an operation holding the club busy marker (a restore, an
// import: ClubBusy.h), or a restore or import left half done (only the main
// program finishes it), ends the start with a warning naming it and a log
// line. False then. Called once the "PellTaxOpen" marker is held, so that an
// operation starting meanwhile sees this program.
bool usrTaxCheckClubAvailable(const QString& dataFolder);

// What every start records: this version's start date under "TAX_VERSION"
// (acmVersionSave) and the program folder as "TaxUtilityRoot" for the form
// printer.
void acmVersionSave(const QDate& today = QDate::currentDate());
void usrWriteTaxUtilityRoot();

// Opens each table the pages use once, so that a missing one is created from
// its template before any page reads it. Raises "[acmTablesOpen] ...".
void acmTablesOpen(ClubDatabase& database);
