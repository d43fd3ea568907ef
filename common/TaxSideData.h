#pragma once
// The tax utility's side data in the club's settings file, read by the main
// program too (its export, its ledger): how each dividend and interest entry
// is taxed, and each member's tax references. Both programs go through these
// accessors, so the section and key names are written once. Each call is one
// open-read(-write)-close of the file under its lock (IniFile.h), so a value
// written by one program is seen by the other at once and neither loses the
// other's writes. Failures raise PellError for the caller to report.

#include <QString>

class IniFile;

namespace pell::taxkeys {
inline const QString kDividends = QStringLiteral("TAX_DIVIDENDS");
inline const QString kInterestType = QStringLiteral("TAX_INTEREST_TYPE");
inline const QString kInterestDeduction = QStringLiteral("TAX_INTEREST_TAX_DEDUCTION");
inline const QString kInterestGross = QStringLiteral("TAX_INTEREST_GROSS");
inline const QString kTaxOffice = QStringLiteral("TaxOffice");
inline const QString kTaxRef = QStringLiteral("TaxRef");
inline const QString kEmployerRef = QStringLiteral("EmployerRef");
inline const QString kNINumber = QStringLiteral("NINumber");
}  // namespace pell::taxkeys

// "SHRHIST_" + the dividend's SHH_UNIQUE_ID; "HKPACCT_" + the entry's HKP_ID;
// "MEMBER_" + MEMBER_ID.
QString iniDividendKey(qint64 shareHistoryId);
QString iniInterestKey(qint64 ledgerId);
QString iniMemberSection(qint64 memberId);

// A dividend's status: 0 UK, anything else overseas; 0 when absent.
int iniReadDividendStatus(const IniFile& ini, qint64 shareHistoryId);
void iniWriteDividendStatus(qint64 shareHistoryId, int status);

// How an interest entry was taxed, as stored. The tax deducted is kept as the
// treasurer typed it, so that what he sees is what he wrote; it is read as a
// number only where it is used.
struct InterestEntryKeys {
    int rate = 0;                        // 0 zero, 1 basic, 2 investment rate
    QString taxText = QStringLiteral("0.00");
    bool gross = false;                  // the ledger amount still holds the tax
};
InterestEntryKeys iniReadInterestKeys(const IniFile& ini, qint64 ledgerId);
void iniWriteInterestRate(qint64 ledgerId, int rate);
void iniWriteInterestTaxText(qint64 ledgerId, const QString& text);
void iniWriteInterestGross(qint64 ledgerId, bool gross);

// One of the member's tax references (pell::taxkeys::kTaxOffice ...).
void iniWriteMemberTaxDetail(qint64 memberId, const QString& key, const QString& value);

// A ledger id given to a new dealing entry may have belonged to an interest
// entry deleted earlier: its rate, tax and gross flag must not pass to the
// new entry. Removes the three keys; a failure writes the log and returns
// false.
bool appIniRemoveInterestKeys(qint64 ledgerId);
