/*
 * Reads and writes the club's side data in the settings file, opening one IniFile per call through
 * clubIniFile. Keys are built from ids by small helpers, under fixed section names. Readers and
 * most writers turn a PellError into an error box and a log line through reportFailure and return
 * a neutral value; the history saves go through saveHistory, which only logs. appRatioStored,
 * appRatioStore and appSaveAssetValues catch nothing, so their PellError reaches the caller.
 */
#include "SideData.h"

#include "Dates.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "Messenger.h"
#include "PellError.h"
#include "Texts.h"

namespace {

using pell::kLineBreak;

// Section names; the keys under them are built by the helpers below or passed in whole by the
// caller.
const QString kRebaseSection = QStringLiteral("TAX_REBASE");
const QString kRatioMulSection = QStringLiteral("RATIO_MUL");
const QString kRatioDivSection = QStringLiteral("RATIO_DIV");
const QString kDividendSection = QStringLiteral("TAX_DIVIDENDS");
const QString kInterestTypeSection = QStringLiteral("TAX_INTEREST_TYPE");
const QString kInterestDeductionSection = QStringLiteral("TAX_INTEREST_TAX_DEDUCTION");
const QString kInterestGrossSection = QStringLiteral("TAX_INTEREST_GROSS");

// Share 5 is stored under the key SHR_5.
QString rebaseKey(int shareId)
{
    return QStringLiteral("SHR_%1").arg(shareId);
}

// The id is used as text: "42" gives SHRHIST_42, the same key in both ratio sections.
QString ratioKey(const QString& transactionId)
{
    return QStringLiteral("SHRHIST_") + transactionId;
}

// The treasurer sees the failure in an error box; the log gets the routine's
// name and what went wrong.
void reportFailure(const QString& message, const QString& logLine)
{
    usrShowError(message);
    usrWriteToLog(logLine);
}

// Saves one history line. The allocation it records is already in the
// tables, so a failure here only goes to the log.
bool saveHistory(const QString& section, const QString& key, const QString& history, const QString& logPrefix)
{
    // Only PellError is caught; false tells the caller the line was not saved, and nothing is
    // shown.
    try {
        clubIniFile().writeString(section, key, history);
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(logPrefix + e.message());
        return false;
    }
}

}  // namespace

// Built again on every call from the data folder as it is at that moment.
QString iniFilePath()
{
    return usrAddSlash(folders().data) + QStringLiteral("Pell32.ini");
}

// Returned by value, so each accessor holds its own store for the length of its one operation.
IniFile clubIniFile()
{
    return IniFile(iniFilePath());
}

// A failed read gives 0, the same as a share with no rebase value, so the result alone cannot tell
// the two apart; the error box has already been shown.
double appRebaseRead(int shareId)
{
    try {
        return clubIniFile().readFloat(kRebaseSection, rebaseKey(shareId), 0);
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error reading rebase value for Share ID %1%2%3").arg(shareId).arg(kLineBreak, e.message()),
                      QStringLiteral("appRebaseRead (%1) : %2").arg(shareId).arg(e.message()));
        return 0;
    }
}

bool appRebaseWrite(int shareId, double value)
{
    try {
        clubIniFile().writeFloat(kRebaseSection, rebaseKey(shareId), value);
        return true;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error writing rebase value for Share ID %1%2%3").arg(shareId).arg(kLineBreak, e.message()),
                      QStringLiteral("appRebaseWrite (%1) : %2").arg(shareId).arg(e.message()));
        return false;
    }
}

// Starts at 1 and 1 and reads both through one store. If the second read raises, the multiplier
// already read stays and the divisor stays 1.
ShareRatio appRatioRead(const QString& transactionId)
{
    ShareRatio ratio;
    try {
        const IniFile ini = clubIniFile();
        ratio.multiplier = ini.readFloat(kRatioMulSection, ratioKey(transactionId), 1);
        ratio.divisor = ini.readFloat(kRatioDivSection, ratioKey(transactionId), 1);
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error reading ratio for Share ID %1%2%3").arg(transactionId, kLineBreak, e.message()),
                      QStringLiteral("appRatioRead (%1) : %2").arg(transactionId, e.message()));
    }
    return ratio;
}

// Writes the multiplier and then the divisor under the same key in their two sections; true only
// when neither write raised.
bool appRatioWrite(const QString& transactionId, double multiplier, double divisor)
{
    try {
        IniFile ini = clubIniFile();
        ini.writeFloat(kRatioMulSection, ratioKey(transactionId), multiplier);
        ini.writeFloat(kRatioDivSection, ratioKey(transactionId), divisor);
        return true;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error writing ratio for Share ID %1%2%3").arg(transactionId, kLineBreak, e.message()),
                      QStringLiteral("appRatioWrite (%1) : %2").arg(transactionId, e.message()));
        return false;
    }
}

// Nothing only when both keys are missing; when one exists, the other reads as its default 1. A
// PellError is not caught here.
std::optional<ShareRatio> appRatioStored(const QString& transactionId)
{
    const IniFile ini = clubIniFile();
    if (!ini.valueExists(kRatioMulSection, ratioKey(transactionId))
        && !ini.valueExists(kRatioDivSection, ratioKey(transactionId)))
        return std::nullopt;
    return ShareRatio{ini.readFloat(kRatioMulSection, ratioKey(transactionId), 1),
                      ini.readFloat(kRatioDivSection, ratioKey(transactionId), 1)};
}

// No catch: a PellError from either write goes straight to the caller.
void appRatioStore(const QString& transactionId, double multiplier, double divisor)
{
    IniFile ini = clubIniFile();
    ini.writeFloat(kRatioMulSection, ratioKey(transactionId), multiplier);
    ini.writeFloat(kRatioDivSection, ratioKey(transactionId), divisor);
}

void appRatioPutBack(const QString& transactionId, const std::optional<ShareRatio>& before)
{
    try {
        IniFile ini = clubIniFile();
        // With a ratio from before, both keys get its values back; with none, both keys are
        // deleted, so the transaction reads as 1 and 1 again.
        if (before) {
            ini.writeFloat(kRatioMulSection, ratioKey(transactionId), before->multiplier);
            ini.writeFloat(kRatioDivSection, ratioKey(transactionId), before->divisor);
        } else {
            ini.deleteKey(kRatioMulSection, ratioKey(transactionId));
            ini.deleteKey(kRatioDivSection, ratioKey(transactionId));
        }
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("appRatioPutBack (%1) : %2").arg(transactionId, e.message()));
    }
}

// All four keys come from the one section; a PellError from any of the reads drops them all and
// gives nothing.
std::optional<MemberTaxInfo> appIniReadMember(const QString& section)
{
    try {
        const IniFile ini = clubIniFile();
        MemberTaxInfo info;
        info.taxOffice = ini.readString(section, QStringLiteral("TaxOffice"));
        info.taxRef = ini.readString(section, QStringLiteral("TaxRef"));
        info.employerRef = ini.readString(section, QStringLiteral("EmployerRef"));
        info.niNumber = ini.readString(section, QStringLiteral("NINumber"));
        return info;
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error reading member information for %1%2%3").arg(section, kLineBreak, e.message()),
                      QStringLiteral("appIniReadMember (%1) : %2").arg(section, e.message()));
        return std::nullopt;
    }
}

std::optional<InterestTaxInfo> appIniReadInterest(const QString& key)
{
    static const QStringList rates = {QStringLiteral("Zero"), QStringLiteral("Basic"), QStringLiteral("Inv")};
    try {
        const IniFile ini = clubIniFile();
        const int type = ini.readInteger(kInterestTypeSection, key, 0);
        const double deduction = ini.readFloat(kInterestDeductionSection, key, 0);
        const int gross = ini.readInteger(kInterestGrossSection, key, 0);
        if (type < 0 || type >= rates.size())
            throw PellError(QStringLiteral("Interest tax type %1 is out of range").arg(type));
        return InterestTaxInfo{rates[type], gross != 0 ? QStringLiteral("Gross") : QStringLiteral("Net"), deduction};
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error reading interest information for ID %1%2%3").arg(key, kLineBreak, e.message()),
                      QStringLiteral("appIniReadInterest (%1) : %2").arg(key, e.message()));
        return std::nullopt;
    }
}

QString appDividendIsUK(const QString& key)
{
    try {
        // Any stored value other than 0 gives No, 1 and 2 alike.
        return clubIniFile().readInteger(kDividendSection, key, 0) == 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    } catch (const PellError& e) {
        reportFailure(QStringLiteral("Error reading dividend information for ID %1%2%3").arg(key, kLineBreak, e.message()),
                      QStringLiteral("appDividendIsUK (%1) : %2").arg(key, e.message()));
        return {};
    }
}

// No catch: a PellError goes to the valuation to report.
void appSaveAssetValues(const QString& timeStamp, const QString& history)
{
    clubIniFile().writeString(QStringLiteral("ASSET_VALUES"), timeStamp, history);
}

// This log prefix names both the key and the line; the other saves log only the line.
bool appSaveMemberInfo(const QString& timeStamp, const QString& history)
{
    return saveHistory(QStringLiteral("MEMBER_INFO"), timeStamp, history,
                       QStringLiteral("appSaveMemberInfo (%1) (%2) : ").arg(timeStamp, history));
}

bool appSaveSubs(const QString& timeStamp, const QString& history)
{
    return saveHistory(QStringLiteral("SUBSCRIPTIONS"), timeStamp, history,
                       QStringLiteral("appSaveSubs (%1) : ").arg(history));
}

bool appSaveWithdrawalsAllocation(const QString& timeStamp, const QString& history)
{
    return saveHistory(QStringLiteral("WITHDRAWALS_ALLOCATED"), timeStamp, history,
                       QStringLiteral("appSaveWithdrawalsAllocation (%1) : ").arg(history));
}

bool appSaveWithdrawalRepayment(const QString& key, const QString& history)
{
    return saveHistory(QStringLiteral("WITHDRAWALS_REPAID"), key, history,
                       QStringLiteral("appSaveWithdrawalRepayment (%1) : ").arg(history));
}

QString appHistoryTimeStamp(const QDateTime& when)
{
    // Fixed separators, not the user's: these keys sort by time and must
    // read the same on any machine the file is copied to.
    return when.toString(QStringLiteral("yyyy-MM-dd-hh:mm:ss"));
}

// Built from the user's date and time settings, so unlike appHistoryTimeStamp its text can differ
// between machines.
QString appRepaymentKey(const QDateTime& when)
{
    return usrShortDate(when.date()) + QLatin1Char(' ') + usrLongTime(when.time());
}

// Member 17 loses the whole section MEMBER_17, every key in it.
bool appIniRemoveMemberSection(int memberId)
{
    try {
        clubIniFile().eraseSection(QStringLiteral("MEMBER_%1").arg(memberId));
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("appIniRemoveMemberSection (%1) : %2").arg(memberId).arg(e.message()));
        return false;
    }
}

// Removes only the key SHR_ plus the id in TAX_REBASE, so appRebaseRead then gives 0 for that id.
bool appIniRemoveShareRebase(int shareId)
{
    try {
        clubIniFile().deleteKey(kRebaseSection, rebaseKey(shareId));
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("appIniRemoveShareRebase (%1) : %2").arg(shareId).arg(e.message()));
        return false;
    }
}
