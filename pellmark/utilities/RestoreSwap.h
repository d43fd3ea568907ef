#pragma once
// Puts a restore's tables in place all together or not at all.
//
// The new tables are extracted and checked in a swap folder inside the data
// folder (a rename is only atomic within one file system, and the program's
// own "Backup" folder may be on another disk than a club kept on a stick).
// Once every one is there and sound, a list of the renames is written and
// renamed to "READY": that rename is the moment the restore happens. The
// tables are then renamed over the old ones one by one. A program killed
// before "READY" leaves the old tables untouched and the swap folder is
// thrown away; killed after it, the remaining renames are finished at the
// next start (usrFinishInterruptedRestore), so the club never keeps some
// tables of one set and some of the other.

#include "ClubBusy.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class RestoreSwap {
public:
    // The swap folder below dataFolder, emptied and made afresh. Raises PellError.
    explicit RestoreSwap(const QString& dataFolder);
    // Throws the swap folder away unless commit() finished.
    ~RestoreSwap();
    RestoreSwap(const RestoreSwap&) = delete;
    RestoreSwap& operator=(const RestoreSwap&) = delete;

    // Where a staged file of this bare name is written.
    QString stagedPath(const QString& fileName) const;

    // Renames each staged file (first) over its file in the data folder
    // (second, a bare name), after recording the list as described above.
    // Raises PellError when the list cannot be recorded (nothing replaced);
    // a rename failing after that is finished at the next start.
    void commit(const std::vector<std::pair<QString, QString>>& renames);

    static QString folderName() { return usrRestoreSwapFolderName(); }

    // Called once the list is committed with 0, then after each rename with
    // the number done: the kill trials stop a restore at each of these
    // points. Nothing is called when it is empty (the program's own case).
    static void setStepHook(std::function<void(int renamesDone)> hook);

private:
    QString m_dataFolder;
    QString m_folder;
    bool m_committed = false;
};

// Finishes or throws away a swap that a killed or failed restore left in the
// data folder (see above), logging what it did. Only to be run while no
// program has the club's tables open. Returns true when a committed swap
// was finished.
bool usrFinishInterruptedRestore(const QString& dataFolder);

// What a program's start found of a swap left in the data folder.
enum class PendingRestore {
    None,            // no swap folder, or one that another running copy owns
    Settled,         // a swap was finished or thrown away
    Refused,         // a swap is there and could not be finished: the start ends
};

// The first thing the main program does with a data folder, before any
// table (Globals included) or the settings file is opened: a swap left by a
// killed restore or import is finished or thrown away, so that the session
// reads one whole club. A swap is left alone while another copy of the
// program runs or an operation holds the club busy marker (it is theirs,
// and this start ends as a second copy). While the tax utility is open it cannot be finished (the utility
// would go on with the replaced tables) nor left for later (this session
// would work on the old set that a later start then replaces): the start is
// refused with a warning, and the swap waits. So is a start whose swap
// could not be finished (a rename failed): the club would be a mix.
PendingRestore usrSettlePendingRestore(const QString& dataFolder);
