#pragma once
// Bringing a club's tables written by an earlier release up to date.
//
// usrUpgrade is the check start-up runs: it runs none of the numbered
// upgrades, and when a table file is of an older structure than this
// program writes (TableStructure.h) it backs the club up and then replaces
// those tables in place. usrUpgrade4 and usrUpgrade9 are the numbered
// upgrades of the Debug menu's "Upgrade Functions"; each records the day it
// ran in the registry and the settings file, once it has succeeded.

#include "Dates.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class ClubDatabase;

// Makes the backup taken before tables are replaced; false (after saying
// why) when none could be made, and then nothing is replaced.
using UpgradeBackup = std::function<bool(ClubDatabase&)>;

// The backup the start-up check takes: a zip of the club among the kept
// zips (KeptBackups.h) named "PellData-yyyy-mm-dd-hhmmss-upgrade.zip".
bool usrBackupBeforeUpgrade(ClubDatabase& database);

// The start-up check. True when every table is of the current structure
// afterwards (or was already).
bool usrUpgrade(ClubDatabase& database, const UpgradeBackup& backup = usrBackupBeforeUpgrade);

// The club's tax period derived from the month and year of the last
// allocation kept by older releases: ending on 5 April of that year after an
// allocation in March or April, otherwise on the first day of the month
// after it, and starting one year and a day before. Without both values, or
// when they make no date (logged), the current tax year from today.
TaxPeriod usrUpgr4InferTaxPeriod(std::optional<int> month, std::optional<int> year,
                                 const QDate& today = QDate::currentDate());

// Upgrade 4: ShrHist, Globals and WizGlo replaced by their current structure
// (records kept in the data folder, the templates rewritten), the tax period
// derived and the two old allocation fields cleared.
void usrUpgrade4(ClubDatabase& database, const QDate& today = QDate::currentDate());

// Upgrade 4's index clean-up. The old tables could be left with a second
// pair of index files beside the first; SQLite keeps each named order as one
// index inside the table's file, so there is nothing to rename or remove and
// the clean-up only says so in the log.
void usrUpgr4RenameAndDeDupIndices(ClubDatabase& database);

// Upgrade 9: each asset's last purchase date from its transactions, and the
// year digit of subscription titles written 2001-2009.
void usrUpgrade9(ClubDatabase& database, const QDate& today = QDate::currentDate());

// The subscription title with its year digit put right for an entry of that
// year and ledger code ("IU", "EO" or "MI"), or the title unchanged when it
// is not of one of the three shapes (too short to hold the digit included).
QString usrUpgr9CorrectTitle(const QString& title, const QString& code, int year);
