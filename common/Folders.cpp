/*
 * Holds the single Folders record, built on first call, and two path helpers that work on its
 * paths.
 */
#include "Folders.h"

Folders& folders()
{
    static Folders instance;
    return instance;
}

QString usrAddSlash(const QString& folder)
{
    // Empty stays empty, so it never turns into the root "/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString usrDisplayPath(const QString& path)
{
    const QString documents = folders().documents;
    if (documents.isEmpty())
        return path;
    QString prefix = documents;
    // Trailing slashes are trimmed; the test below then requires "/" after the prefix, so
    // "Documents2" is not shown as "My Documents".
    while (prefix.size() > 1 && prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    if (path == prefix || path.startsWith(prefix + QLatin1Char('/')))
        return QStringLiteral("My Documents") + path.mid(prefix.size());
    return path;
}
