#pragma once
// Restores killed part-way: a child process restores a zip of the "New"
// club over the "Old" one and is killed at a chosen moment; the next
// session is then started through the program's own start-up (the session
// probe), which finishes or discards the swap, and works out its first
// figures. The club is read back. Used by tst_restorekill (a few trials)
// and by bench/bench_restore_kill (a hundred and more).

#include <QString>

class RestoreKillTrials {
public:
    // Builds both clubs in the test environment's folders (folders() must be
    // set): `shareHistoryRows` rows of share history make a restore long
    // enough to be killed in the middle. The zip is made by a real backup.
    // The two sets have different unit values, so that a session reading
    // one set's Globals beside the other's tables shows in its figures.
    RestoreKillTrials(const QString& childProgram, const QString& sessionProbe, int shareHistoryRows);

    // Puts the "Old" club back, runs the child and kills it `killAfterUs`
    // microseconds after it starts restoring (never, when negative), then
    // starts the next session. Returns "Old" or "New" when every table is
    // sound, all hold the same set and the session's figures are that set's
    // (its unit value, and the units 100 pounds buy at it); otherwise a
    // description of what is wrong.
    QString run(qint64 killAfterUs);
    // The same, with the child killed once the swap is committed and
    // `renamesDone` tables are in place.
    QString runKilledAtRename(int renamesDone);
    // The same, with the real program started afterwards instead of the
    // session probe (pellmark itself, as the treasurer starts it, closed as
    // through File > Exit once its window is up): the tables and the
    // settings file must then hold one whole set.
    QString runKilledAtRenameThenProgram(int renamesDone, const QString& program);
    // How many renames a restore's swap makes (the tables, the settings file).
    static int renameCount();

    // How long an unkilled restore takes in the child, in microseconds.
    qint64 restoreDurationUs() const { return m_durationUs; }

private:
    void putOldClubBack();
    QString startChild(const QStringList& arguments, qint64 killAfterUs);
    QString killChild(const QStringList& arguments, qint64 killAfterUs);
    QString readBack();

    QString m_child;
    QString m_probe;
    QString m_zip;
    QString m_oldCopy;
    qint64 m_durationUs = 0;
};
