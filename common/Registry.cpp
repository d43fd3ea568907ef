/*
 * Keeps the suite's installation values in "registry.ini" through IniFile, which opens a new
 * object on the file path for each call. The public reg* calls catch PellError, log it, and return
 * the default or false. regReadAll fills registryValues() in a single assignment. regUpdateVersion
 * calls it first and then writes version keys straight to the file, so memory keeps the values
 * from before the update. regReadKeyValue answers a narrow set of registry lookups: the shell
 * folders come from QStandardPaths and the suite key comes from this same file.
 * usrWriteRegistryLog writes the in-memory values, plus two upgrade keys read afresh, to a log in
 * the data folder.
 */
#include "Registry.h"

#include "ConfigFolder.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "IniFile.h"
#include "PellError.h"
#include "Version.h"
#include "WholeFile.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The one section of "registry.ini": the old registry key.
const QString kSection = QStringLiteral("Pellmark");

// Compared through sameKey, so a leading or trailing backslash and letter case do not matter.
const QString kSuiteKey = QStringLiteral("SOFTWARE\\Quarrin\\Pellmark");
const QString kShellFoldersKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// A new IniFile on the current path each time, so nothing is cached between calls.
IniFile store()
{
    return IniFile(registryFilePath());
}

// The raising forms, for the operations that report failures themselves.
QString readValue(const QString& name, const QString& defaultValue = {})
{
    return store().readString(kSection, name, defaultValue);
}

void writeValue(const QString& name, const QString& value)
{
    // The configuration folder is made before the write, so the first write on a new machine can
    // create the file.
    pell::makeConfigFolder();
    store().writeString(kSection, name, value);
}

// Key paths are written with or without the leading backslash, in any case.
bool sameKey(QString path, const QString& key)
{
    // "\SOFTWARE\Quarrin\Pellmark\" is trimmed to "SOFTWARE\Quarrin\Pellmark", which then equals
    // kSuiteKey whatever the case.
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return QString::compare(path, key, Qt::CaseInsensitive) == 0;
}

QString shellFolder(const QString& valueName)
{
    // Only these two value names map to a folder; any other name gives an empty text and no error.
    if (QString::compare(valueName, QStringLiteral("Personal"), Qt::CaseInsensitive) == 0)
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QString::compare(valueName, QStringLiteral("Desktop"), Qt::CaseInsensitive) == 0)
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The registry reader gives an empty text for a value the key lacks.
    return {};
}

// The value of the suite's own key; raises when the key is not there.
QString suiteValue(const QString& keyPath, const QString& valueName)
{
    const IniFile ini = store();
    // A missing section is treated like a missing registry key and raises; a value the section
    // lacks reads as empty.
    if (!ini.sectionExists(kSection))
        throw PellError(QStringLiteral("Cannot open registry key \"%1\"").arg(keyPath));
    return ini.readString(kSection, valueName);
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

RegistryValues& registryValues()
{
    static RegistryValues values;
    return values;
}

QString registryFilePath()
{
    return pell::configFolder() + QStringLiteral("registry.ini");
}

QString regReadString(const QString& name, const QString& defaultValue)
{
    try {
        return readValue(name, defaultValue);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Failed to read key : ") + e.message());
        return defaultValue;
    }
}

// The value comes before the name in this call, the reverse of regReadString's order.
bool regWriteString(const QString& value, const QString& name)
{
    try {
        writeValue(name, value);
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Failed to write key : ") + e.message());
        return false;
    }
}

bool regReadBool(const QString& name, bool defaultValue)
{
    try {
        return store().readBool(kSection, name, defaultValue);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Failed to read boolean value : ") + e.message());
        return defaultValue;
    }
}

bool regWriteBool(bool value, const QString& name)
{
    try {
        pell::makeConfigFolder();
        store().writeBool(kSection, name, value);
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Failed to write boolean value : ") + e.message());
        return false;
    }
}

// The failure here is swallowed without a log entry; false then means either absent or unreadable.
bool regValueExists(const QString& name)
{
    try {
        return store().valueExists(kSection, name);
    } catch (const PellError&) {
        return false;
    }
}

void regReadAll()
{
    // Every read goes into a local; if any throws, the shared copy is not touched, because
    // assigning it is the last step.
    const IniFile ini = store();
    RegistryValues read;
    // An absent NewInst reads as false, so a lost file never looks like a fresh installation.
    read.newInst = ini.readBool(kSection, reg::kNewInst, false);
    read.fullInstall = ini.readBool(kSection, reg::kFullInstall, false);
    read.fullInstallDate = ini.readString(kSection, reg::kFullInstallDate);
    read.lastInstallDate = ini.readString(kSection, reg::kLastInstallDate);
    read.versionCurrent = ini.readString(kSection, reg::kVersionCurrent);
    read.versionLast = ini.readString(kSection, reg::kVersionLast);
    read.versionOriginal = ini.readString(kSection, reg::kVersionOriginal);
    registryValues() = read;
}

void regUpdateVersion()
{
    try {
        regReadAll();
    } catch (const PellError& e) {
        // Without the old values the update would write wrong ones; leave
        // the store alone until it can be read again.
        usrWriteToLog(QStringLiteral("Error %1 reg values - %2").arg(QStringLiteral("reading"), e.message()));
        return;
    }
    try {
        const RegistryValues& values = registryValues();
        // With a stored current "old" and a running "new", VersionCurrent becomes "new" and
        // VersionLast becomes "old"; with the same version nothing is written.
        if (values.versionCurrent != pell::kVersionKey) {
            writeValue(reg::kVersionCurrent, pell::kVersionKey);
            // This uses the value read before the write above; registryValues() is not refreshed,
            // so memory still holds "old".
            writeValue(reg::kVersionLast, values.versionCurrent);
        }
        // On a first start, with nothing stored, this leaves Current and Original at this version
        // and Last empty. A throw from an earlier write skips this step.
        if (values.versionOriginal.isEmpty())
            writeValue(reg::kVersionOriginal, pell::kVersionKey);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error %1 reg values - %2").arg(QStringLiteral("updating"), e.message()));
    }
}

RegistryLookup regReadKeyValue(const QString& computerName, RegistryRoot root, const QString& keyPath,
                               const QString& valueName)
{
    RegistryLookup result;
    // Built before the try, so every failure message starts with the query that was asked.
    const QString errorText =
        QStringLiteral("Error reading registry \"%1\" \"%2\" \"%3\"").arg(computerName, keyPath, valueName);
    try {
        // Any non-empty computer name fails; the root check only chooses which message is given.
        if (!computerName.isEmpty()) {
            if (root != RegistryRoot::LocalMachine && root != RegistryRoot::Users)
                throw PellError(QStringLiteral("Incompatible root key for non-local computer \"%1\"").arg(computerName));
            // There is no other computer's registry to reach here.
            throw PellError(QStringLiteral("Cannot connect to registry on \"%1\"").arg(computerName));
        }
        // shellFolder never raises, so an unknown value name under this key gives ok true with an
        // empty value.
        if (root == RegistryRoot::CurrentUser && sameKey(keyPath, kShellFoldersKey))
            result.value = shellFolder(valueName);
        else if (root == RegistryRoot::LocalMachine && sameKey(keyPath, kSuiteKey))
            result.value = suiteValue(keyPath, valueName);
        else
            throw PellError(QStringLiteral("Cannot open registry key \"%1\"").arg(keyPath));
        result.ok = true;
    } catch (const PellError& e) {
        // Cleared so that a failure never carries a value that was partly set.
        result.value.clear();
        // The text of the query, followed by the reason raised.
        result.error = errorText + e.message();
    }
    return result;
}

QString usrRegistryLogPath()
{
    return usrAddSlash(folders().data) + QStringLiteral("Pell32_Registry.log");
}

bool usrWriteRegistryLog()
{
    const RegistryValues& v = registryValues();
    // The seven values in memory are only as current as the last regReadAll; the two upgrade dates
    // are read from the file at this moment.
    const QList<std::pair<const char*, QString>> lines = {
        {"gsRegVersion", v.versionCurrent},
        {"gsRegLastVersion", v.versionLast},
        {"gsRegOrigVersion", v.versionOriginal},
        {"gbRegNewInstallation", flagText(v.newInst)},
        {"gbRegFullInstallation", flagText(v.fullInstall)},
        {"gsRegFullInstallDate", v.fullInstallDate},
        {"gsRegLastInstallDate", v.lastInstallDate},
        {"Upgrade1Date", regReadString(reg::kUpgrade1)},
        {"Upgrade4Date", regReadString(reg::kUpgrade4)},
    };
    QByteArray text;
    for (const auto& [label, value] : lines)
        text += QStringLiteral("%1= \"%2\"\r\n").arg(QString::fromLatin1(label).leftJustified(24), value).toUtf8();

    const QString path = usrRegistryLogPath();
    // The snapshot before this one is kept, as the logs keep theirs; when it
    // cannot be moved aside the new snapshot replaces it.
    if (QFileInfo::exists(path))
        usrMoveAside(path);
    try {
        // Raises PellError on failure, which is logged below and gives false; true is returned
        // only after a complete write.
        pell::writeWholeFile(path, text);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error writing registry to log file \"%1\" - %2")
                          .arg(QStringLiteral("Pell32_Registry.log"), e.message()));
        return false;
    }
    return true;
}
