#include "ClubBusy.h"

#include "Folders.h"

#include <QFileInfo>

QString usrRestoreSwapFolderName()
{
    return QStringLiteral("~Restore");
}

bool usrRestoreSwapPending(const QString& dataFolder)
{
    return QFileInfo(usrAddSlash(dataFolder) + usrRestoreSwapFolderName()).isDir();
}
