#pragma once
// The folders the main program works in, set once at start-up.
//
// Paths keep their case and end in "/": the club's data folder on Linux is
// case-sensitive, and code that appends a file name relies on the separator.

#include <QString>

struct Folders {
    QString program;     // the program folder (or its stand-in when not writable)
    QString data;        // alias PellData: tables, "Pell32.ini", logs
    QString structure;   // alias PellStruc: empty template tables
    QString reports;     // current reports folder: "Reports" below the program folder
    QString backup;      // "Backup" below the program folder
    QString documents;   // the user's documents folder, empty when unknown
    QString reportsUser; // the folder report file dialogs start in
};

Folders& folders();

// The folder with exactly one trailing "/".
QString usrAddSlash(const QString& folder);

// The path with the documents folder at its start shown as "My Documents".
QString usrDisplayPath(const QString& path);
