#pragma once
// The suite's installation values, kept where Windows kept them in the
// registry key "\SOFTWARE\Quarrin\Pellmark": here the file "registry.ini" in
// the configuration folder (ConfigFolder.h), one section, read and written
// through IniFile so that the main program and the tax utility share it the
// same way they share "Pell32.ini". Flags are stored "1" and "0".
//
// A missing or unreadable file reads as "nothing known": NewInst is false
// then, so losing the configuration never makes the program think it has
// just been installed (which would empty the club's tables).
//
// None of these operations stops the program: each writes its failure to the
// error/action log and the caller goes on with the default.

#include <QString>

namespace reg {
inline const QString kNewInst = QStringLiteral("NewInst");
inline const QString kFullInstall = QStringLiteral("FullInstall");
inline const QString kFullInstallDate = QStringLiteral("FullInstallDate");
inline const QString kLastInstallDate = QStringLiteral("LastInstallDate");
inline const QString kVersionCurrent = QStringLiteral("VersionCurrent");
inline const QString kVersionLast = QStringLiteral("VersionLast");
inline const QString kVersionOriginal = QStringLiteral("VersionOriginal");
inline const QString kUpgrade1 = QStringLiteral("Upgrade_10_08a");
inline const QString kUpgrade4 = QStringLiteral("Upgrade_10_09a");
inline const QString kTaxUtilityRoot = QStringLiteral("TaxUtilityRoot");
}  // namespace reg

// The registry values the program holds in memory, filled by regReadAll.
struct RegistryValues {
    bool newInst = false;
    bool fullInstall = false;
    QString fullInstallDate;
    QString lastInstallDate;
    QString versionCurrent;
    QString versionLast;
    QString versionOriginal;
};
RegistryValues& registryValues();

// "registry.ini" in the configuration folder.
QString registryFilePath();

// Reads a value; on failure logs "Failed to read key : " and the reason and
// gives the default.
QString regReadString(const QString& name, const QString& defaultValue = {});
// Writes a value, creating the configuration folder and file when needed; on
// failure logs "Failed to write key : " and the reason and returns false.
bool regWriteString(const QString& value, const QString& name);
// A flag, false unless told otherwise; failures logged as "Failed to read
// boolean value : " and "Failed to write boolean value : ".
bool regReadBool(const QString& name, bool defaultValue = false);
bool regWriteBool(bool value, const QString& name);
// False when the value is absent or the store cannot be read.
bool regValueExists(const QString& name);

// Fills registryValues() from the store, all or nothing: on failure the
// values stay as they were and PellError goes to the caller.
void regReadAll();

// The version bookkeeping of every start-up: when this program's version key
// is new, it becomes "VersionCurrent" and the one before "VersionLast";
// "VersionOriginal" is set once. Failures are logged. The values in memory
// are those read before the update.
void regUpdateVersion();

// Reads one text value of the Windows registry as the program knows it
// here: the user's "Personal" (documents) and "Desktop" folders under
// "Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders", and
// the suite's own key. Any other computer or key fails; the error text then
// says what was asked for and why it failed.
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };
struct RegistryLookup {
    bool ok = false;
    QString value;
    QString error;
};
RegistryLookup regReadKeyValue(const QString& computerName, RegistryRoot root, const QString& keyPath,
                               const QString& valueName);

// "Pell32_Registry.log" in the data folder.
QString usrRegistryLogPath();
// Writes the snapshot of the registry values to "Pell32_Registry.log",
// keeping the one before as "~Pell32_Registry.log". Failures are logged.
bool usrWriteRegistryLog();
