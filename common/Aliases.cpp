/*
 * Reads and writes the alias file in the configuration folder through IniFile, one section per
 * alias holding its PATH and three driver keys. usrCheckAliases calls usrTranslateAlias to find an
 * alias whose PATH reads empty, and only then calls usrDefineAlias to write it. A read failure is
 * logged and gives an empty path, which usrCheckAliases then treats as an undefined alias. A
 * define failure is shown, logged and gives false.
 */
#include "Aliases.h"

#include "ConfigFolder.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "IniFile.h"
#include "Messenger.h"
#include "PellError.h"
#include "Texts.h"

#include <QDir>
#include <QFileInfo>

QString aliasFilePath()
{
    return pell::configFolder() + QStringLiteral("aliases.ini");
}

QString usrTranslateAlias(const QString& alias)
{
    try {
        const IniFile file(aliasFilePath());
        const QString path = file.readString(alias, QStringLiteral("PATH"));
        // An empty PATH is returned as it is, without usrAddSlash, so that isEmpty() keeps meaning
        // the alias is undefined.
        return path.isEmpty() ? QString() : usrAddSlash(path);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("Error translating alias \"%1\"%2%3").arg(alias, pell::kLineBreak, e.message()));
        return {};
    }
}

bool usrDefineAlias(const QString& alias, const QString& folder)
{
    // The stored PATH already carries its trailing slash, and the log line shows that same text.
    const QString path = usrAddSlash(folder);
    try {
        // On a first run the configuration folder may not exist yet. makeConfigFolder raises
        // PellError when it cannot make it, and that ends in the catch below.
        pell::makeConfigFolder();
        IniFile file(aliasFilePath());
        file.writeString(alias, QStringLiteral("PATH"), path);
        file.writeString(alias, QStringLiteral("DEFAULT DRIVER"), QStringLiteral("PARADOX"));
        file.writeString(alias, QStringLiteral("ENABLE BCD"), QStringLiteral("FALSE"));
        file.writeString(alias, QStringLiteral("DRIVER"), QStringLiteral("STANDARD"));
        usrWriteToLog(QStringLiteral("Alias defined \"%1\" = \"%2\"").arg(alias, path));
        return true;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error defining alias \"%1\" - %2.").arg(alias, e.message());
        usrShowWarning(text);
        usrWriteToLog(text);
        return false;
    }
}

AliasCheck usrCheckAliases(const QString& clubFolder)
{
    AliasCheck result;
    try {
        if (usrTranslateAlias(kAliasData).isEmpty()) {
            const QString data = usrAddSlash(clubFolder) + QStringLiteral("Data/");
            // This is checked before mkpath because mkpath also succeeds on a folder that already
            // exists. dataFolderCreated is set only when the folder was absent beforehand.
            const bool existed = QFileInfo(data).isDir();
            if (!QDir().mkpath(data))
                throw PellError(QStringLiteral("Cannot create folder \"%1\"").arg(data));
            result.dataFolderCreated = !existed;
            // The define call comes before the ||, so it always runs. A failed define leaves
            // defined as it was.
            result.defined = usrDefineAlias(kAliasData, data) || result.defined;
        }
        // The Struc folder is only recorded here, never created. ClubDatabase makes its structure
        // folder itself when it first needs a template.
        if (usrTranslateAlias(kAliasStructure).isEmpty())
            result.defined =
                usrDefineAlias(kAliasStructure, usrAddSlash(clubFolder) + QStringLiteral("Struc/")) || result.defined;
        if (result.defined) {
            // Only logged: a new treasurer has nothing to do about it.
            usrWriteToLog(QStringLiteral("BDE alias checking complete, alias redefined."));
        }
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error checking BDE aliases : ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(text);
    }
    return result;
}
