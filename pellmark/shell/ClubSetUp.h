#pragma once
// The club's set-up: what a new club needs before its first month, gathered
// in one place and offered once, on the first start of a new installation
// (File > "Club Set-Up..." shows it again at any time).
//
// Each value is written by the operation its own window uses: the name and
// the rates as the Options dialog sets them, the brokerage flag as its
// check box, the tax period as "Adjust Tax Period" saves it, the start
// balances as the ledger windows enter them, and the backup folder as the
// backup window remembers its last file. So the set-up never knows more
// about the tables than the windows do. The tables are written in one
// TableTransaction and the settings file's value is put back when it fails:
// the set-up is kept whole or not at all.
//
// A value that is already the club's own is shown and left alone: the
// starting unit value once members hold units, and a ledger's start balance
// once the ledger has one (it is changed in the ledger window).

#include <QDate>
#include <QString>

class ClubDatabase;

struct ClubSetUpValues {
    QString clubName;
    QDate taxYearStart;
    QDate taxYearEnd;
    double unitValuePence = 100.0;
    double dealingStartPounds = 0.0;
    QDate dealingStartDate;
    double adminStartPounds = 0.0;
    QDate adminStartDate;
    double buyRatePercent = 0.0;
    double sellRatePercent = 0.0;
    bool brokerageToAdmin = true;
    QString backupFolder;  // ends in "/"
};

class ClubSetUpSession {
public:
    explicit ClubSetUpSession(ClubDatabase& database);

    // The club's values as they stand, with a new club's defaults where it
    // has none: a unit value of 100 pence, the tax period in Globals, start
    // balances of nothing dated the start of the tax period, the backup
    // folder the backup window would offer. Raises PellError.
    ClubSetUpValues current();

    // Whether the value can still be set here (see above).
    bool unitValueOpen() const { return m_unitValueOpen; }
    bool dealingStartOpen() const { return m_dealingStartOpen; }
    bool adminStartOpen() const { return m_adminStartOpen; }

    // Why the values cannot be taken, or empty.
    QString refusal(const ClubSetUpValues& values) const;

    // Writes the values, all or none; a refusal or a failure is shown (and a
    // failure logged), and false returned. Globals is read again afterwards.
    bool apply(const ClubSetUpValues& values);

private:
    ClubDatabase& m_database;
    bool m_unitValueOpen = true;
    bool m_dealingStartOpen = true;
    bool m_adminStartOpen = true;
};
