#pragma once
// The club's side data in the settings file "Pell32.ini" in the data folder:
// values the tables have no field for (an asset's 1982 rebase value, the
// ratio of a reorganisation, the tax treatment of dividends and interest, a
// member's tax references) and the append-only history of saved valuations,
// allocations and repayments.
//
// The tax utility reads and writes the same file, so every accessor opens the
// file for its one operation and closes it again (see IniFile.h). A reader or
// writer that fails tells the treasurer with an error box and writes the
// log; a history save that fails only writes the log, since the allocation it
// records has already been stored in the tables.

#include "IniFile.h"

#include <QDateTime>
#include <QString>
#include <optional>

// "Pell32.ini" in the data folder, and the store over it.
QString iniFilePath();
IniFile clubIniFile();

// The asset's 1982 rebase value in pence per share; 0 when none is set or the
// file cannot be read.
double appRebaseRead(int shareId);
bool appRebaseWrite(int shareId, double value);

// The multiplier and divisor of a reorganisation ("C", "R", "B"), keyed by
// the transaction's unique id as text; 1 each when not set.
struct ShareRatio {
    double multiplier = 1;
    double divisor = 1;
};
ShareRatio appRatioRead(const QString& transactionId);
bool appRatioWrite(const QString& transactionId, double multiplier, double divisor);
// The two keys of a ratio for a reorganisation being stored with its row:
// raises PellError and shows nothing, so that the caller can give up the row
// too. The ratio as it stood before (nothing when it had no keys) is what
// appRatioPutBack takes to undo the write when the row is not stored after
// all; a failure to put it back is only logged.
std::optional<ShareRatio> appRatioStored(const QString& transactionId);
void appRatioStore(const QString& transactionId, double multiplier, double divisor);
void appRatioPutBack(const QString& transactionId, const std::optional<ShareRatio>& before);

// A member's tax references from the section "MEMBER_" + id (the caller
// builds the section name); empty texts where none is set. Nothing when the
// file could not be read (already reported).
struct MemberTaxInfo {
    QString taxOffice;
    QString taxRef;
    QString employerRef;
    QString niNumber;
};
std::optional<MemberTaxInfo> appIniReadMember(const QString& section);

// The tax treatment of an interest entry, keyed "HKPACCT_" + id: its rate
// ("Zero", "Basic" or "Inv"), "Gross" or "Net", and the tax deducted in
// pounds. Nothing when the file could not be read or the rate is not one of
// the three (already reported).
struct InterestTaxInfo {
    QString rate;
    QString gross;
    double taxDeducted = 0;
};
std::optional<InterestTaxInfo> appIniReadInterest(const QString& key);

// "Yes" when the dividend, keyed "SHRHIST_" + id, is a UK dividend (flag 0
// or absent), "No" when not; empty when the file could not be read (already
// reported).
QString appDividendIsUK(const QString& key);

// History saves. The key of each is a time stamp (below); a second save with
// the same key replaces the first. appSaveAssetValues raises PellError for
// its caller, the valuation, to report; the others write the log and return
// false.
void appSaveAssetValues(const QString& timeStamp, const QString& history);
bool appSaveMemberInfo(const QString& timeStamp, const QString& history);
bool appSaveSubs(const QString& timeStamp, const QString& history);
bool appSaveWithdrawalsAllocation(const QString& timeStamp, const QString& history);
bool appSaveWithdrawalRepayment(const QString& key, const QString& history);

// The key of a history save: "yyyy-mm-dd-hh:mm:ss", the same whatever the
// user's date and time settings.
QString appHistoryTimeStamp(const QDateTime& when = QDateTime::currentDateTime());
// The key of a repayment: the short date and the long time in the user's
// settings, separated by a space ("05/04/2007 14:03:09").
QString appRepaymentKey(const QDateTime& when = QDateTime::currentDateTime());

// Side data of an id that is being given out again must not carry over from
// the member or share that had it before: these remove the member's section
// and the share's rebase value. Failures write the log and return false.
bool appIniRemoveMemberSection(int memberId);
bool appIniRemoveShareRebase(int shareId);
