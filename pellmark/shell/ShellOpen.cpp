#include "ShellOpen.h"

#include "Folders.h"

#include <QDesktopServices>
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

void usrShowHelp()
{
    usrShellOpen(usrAddSlash(folders().program) + QStringLiteral("Pell32Help.htm"));
}
