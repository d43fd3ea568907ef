#include "ProgramLocations.h"

#include "Folders.h"

#include <QFileInfo>
#include <QStandardPaths>

ProgramLocations usrProgramLocations(const QString& executableFolder)
{
    ProgramLocations locations;
    locations.program = usrAddSlash(QFileInfo(executableFolder).absoluteFilePath());
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without a home folder there is no user data folder: beside the program
    // is then the only place left.
    if (QFileInfo::exists(locations.program + QStringLiteral("portable")) || userData.isEmpty())
        locations.club = locations.program;
    else
        locations.club = usrAddSlash(userData);
    return locations;
}
