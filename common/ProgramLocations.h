#pragma once
// Where a program of the suite runs from, and where its club lives.

#include <QString>

// The program's two folders. Both end in "/".
struct ProgramLocations {
    QString program;  // the executable's folder
    QString club;     // the folder below which a new club's folders are made
};

// The club's folders are kept out of the program's own folder, which may be
// a build tree or an installation that a clean-up deletes whole: they go
// below the user's application data folder, unless a file named "portable"
// stands beside the executable (a program carried on a stick keeps its club
// beside it).
ProgramLocations usrProgramLocations(const QString& executableFolder);
