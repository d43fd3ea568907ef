#pragma once
// The marker each program of the suite holds while it runs: "PellOpen" for
// the main program, "PellTaxOpen" for the tax utility.
//
// A marker is an flock on a file of that name in a folder that belongs to the
// user alone: the runtime folder ($XDG_RUNTIME_DIR) when it is his, otherwise
// a folder of his own below the temporary folder ("pellmark-<uid>", made
// 0700). Never a folder shared with other users: a lock file left there by
// someone else would lock everyone else out. The kernel drops the lock when
// the program ends, however it ends, so a crash never locks the treasurer
// out of his own accounts.
//
// Not being able to open the marker file is a failure of its own, reported
// with its reason; it never means that another copy is running.

#include <QString>

class InstanceLock {
public:
    enum class Outcome {
        Acquired,       // this object holds the marker
        HeldElsewhere,  // another program holds it
        CannotOpen,     // the marker file could not be opened: see reason
    };
    struct Attempt {
        Outcome outcome;
        QString reason;  // why the marker could not be opened; empty otherwise
    };

    explicit InstanceLock(QString name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the marker and says what happened.
    Attempt tryAcquire();
    // Takes the marker; true when this object holds it (also when it already
    // did). False otherwise, whichever way tryAcquire() would explain it.
    bool acquire() { return tryAcquire().outcome == Outcome::Acquired; }
    void release();
    bool isAcquired() const { return m_fd >= 0; }

    // Whether some program holds the marker, without taking it. A marker
    // file that does not exist or cannot be found is not held.
    static bool isHeld(const QString& name);

    // The marker's file. Raises PellError when the user has no folder of his
    // own to keep it in (the fallback folder belongs to someone else).
    static QString lockFilePath(const QString& name);

private:
    QString m_name;
    int m_fd = -1;
};
