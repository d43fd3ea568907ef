#include "ShellOpen.h"

#include "Folders.h"
#include "HelpWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
ShellOpener g_opener;
}

bool usrShellOpen(const QString& path)
{
    if (g_opener)
        return g_opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setShellOpener(ShellOpener opener)
{
    g_opener = std::move(opener);
}

QString usrHelpFile()
{
    const QString name = QStringLiteral("Pell32Help.htm");
    QString path = usrAddSlash(folders().program) + name;
    // Installed where the program cannot write, the program folder is the
    // user's data folder; the help page still lies beside the program.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path) && QFileInfo::exists(beside))
        path = beside;
    return path;
}

void usrShowHelp(const QString& topic, QWidget* owner)
{
    usrShowHelpWindow(usrHelpFile(), topic, owner);
}
