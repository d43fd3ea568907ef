#pragma once
// What keeps a program from opening the club's tables at start-up.
//
// A restore or an old-club import puts the new tables in place through a
// swap folder inside the data folder (pellmark/utilities/RestoreSwap.h). A
// program killed part-way leaves that folder behind; until the main program
// has finished it (or thrown it away), the folder's presence means the data
// folder may hold some tables of one club and some of another, and no table
// may be opened.

#include <QString>

// The swap folder's name inside the data folder.
QString usrRestoreSwapFolderName();

// Whether a restore or import left its swap folder in this data folder.
bool usrRestoreSwapPending(const QString& dataFolder);
