#pragma once
// The marker each program of the suite holds while it runs: "PellOpen" for
// the main program, "PellTaxOpen" for the tax utility.
//
// A marker is an flock on a file of that name in the user's runtime folder
// ($XDG_RUNTIME_DIR, the temporary folder when unset). The kernel drops the
// lock when the program ends, however it ends, so a crash never locks the
// treasurer out of his own accounts.

#include <QString>

class InstanceLock {
public:
    explicit InstanceLock(QString name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the marker; false when another program holds it.
    bool acquire();
    void release();
    bool isAcquired() const { return m_fd >= 0; }

    // Whether some program holds the marker, without taking it.
    static bool isHeld(const QString& name);

    static QString lockFilePath(const QString& name);

private:
    QString m_name;
    int m_fd = -1;
};
