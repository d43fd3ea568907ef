#pragma once
// What keeps a program from opening the club's tables at start-up.
//
// An operation that replaces the club's tables (a restore, an old-club
// import) holds the "club busy" marker from its first question to the end of
// its swap, with its name beside it: the tax utility refuses to start while
// it is held, naming the operation, rather than showing and printing a club
// that is about to be replaced under it. The marker is an flock like the
// programs' own (InstanceLock.h), so a killed operation never leaves the
// club marked busy.
//
// A restore or an old-club import puts the new tables in place through a
// swap folder inside the data folder (pellmark/utilities/RestoreSwap.h). A
// program killed part-way leaves that folder behind; until the main program
// has finished it (or thrown it away), the folder's presence means the data
// folder may hold some tables of one club and some of another, and no table
// may be opened.

#include "InstanceLock.h"

#include <QString>

class ClubBusyMarker {
public:
    // operation: how the refusal names it, e.g. "Restore".
    explicit ClubBusyMarker(QString operation);
    ~ClubBusyMarker();
    ClubBusyMarker(const ClubBusyMarker&) = delete;
    ClubBusyMarker& operator=(const ClubBusyMarker&) = delete;

    // Takes the marker. False when another operation holds it or the marker
    // file cannot be opened; busyReason() then says which.
    bool acquire();
    const QString& busyReason() const { return m_reason; }
    void release();

private:
    QString m_operation;
    QString m_reason;
    InstanceLock m_lock;
};

// The operation that holds the marker now, or empty when none does.
QString usrClubBusyOperation();

// The swap folder's name inside the data folder.
QString usrRestoreSwapFolderName();

// Whether a restore or import left its swap folder in this data folder.
bool usrRestoreSwapPending(const QString& dataFolder);
