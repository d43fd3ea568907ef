#pragma once
// Restores killed part-way: a child process restores a zip of the "New"
// club over the "Old" one and is killed at a chosen moment; what a start of
// the program would then do (finish or discard the swap) is done, and the
// club is read back. Used by tst_restorekill (a few trials) and by
// bench/bench_restore_kill (a hundred and more).

#include <QString>

class RestoreKillTrials {
public:
    // Builds both clubs in the test environment's folders (folders() must be
    // set): `shareHistoryRows` rows of share history make a restore long
    // enough to be killed in the middle. The zip is made by a real backup.
    RestoreKillTrials(const QString& childProgram, int shareHistoryRows);

    // Puts the "Old" club back, runs the child and kills it `killAfterUs`
    // microseconds after it starts restoring (never, when negative). Returns
    // "Old" or "New" when every table is sound and all hold the same set,
    // otherwise a description of what is wrong.
    QString run(qint64 killAfterUs);

    // How long an unkilled restore takes in the child, in microseconds.
    qint64 restoreDurationUs() const { return m_durationUs; }

private:
    void putOldClubBack();
    QString readBack();

    QString m_child;
    QString m_zip;
    QString m_oldCopy;
    qint64 m_durationUs = 0;
};
