/*
 * Reads and writes per-record tax details kept in the club's ini file beside the tables. These are
 * a dividend status per share-history record; an interest rate, tax-deduction text and gross flag
 * per ledger record; and free member tax details per member. Keys and member sections are built
 * from the record ids. Reads take an IniFile the caller has open, while writes go through
 * clubIniFile() each time.
 */
#include "TaxSideData.h"

#include "ErrorLog.h"
#include "IniFile.h"
#include "PellError.h"
#include "SideData.h"

using namespace pell::taxkeys;

QString iniDividendKey(qint64 shareHistoryId)
{
    return QStringLiteral("SHRHIST_%1").arg(shareHistoryId);
}

QString iniInterestKey(qint64 ledgerId)
{
    return QStringLiteral("HKPACCT_%1").arg(ledgerId);
}

QString iniMemberSection(qint64 memberId)
{
    return QStringLiteral("MEMBER_%1").arg(memberId);
}

int iniReadDividendStatus(const IniFile& ini, qint64 shareHistoryId)
{
    return ini.readInteger(kDividends, iniDividendKey(shareHistoryId), 0);
}

void iniWriteDividendStatus(qint64 shareHistoryId, int status)
{
    clubIniFile().writeInteger(kDividends, iniDividendKey(shareHistoryId), status);
}

InterestEntryKeys iniReadInterestKeys(const IniFile& ini, qint64 ledgerId)
{
    const QString key = iniInterestKey(ledgerId);
    InterestEntryKeys keys;
    // An entry with nothing stored reads as rate 0, tax text "0.00" and not gross.
    keys.rate = ini.readInteger(kInterestType, key, 0);
    keys.taxText = ini.readString(kInterestDeduction, key, QStringLiteral("0.00"));
    keys.gross = ini.readBool(kInterestGross, key, false);
    return keys;
}

void iniWriteInterestRate(qint64 ledgerId, int rate)
{
    clubIniFile().writeInteger(kInterestType, iniInterestKey(ledgerId), rate);
}

void iniWriteInterestTaxText(qint64 ledgerId, const QString& text)
{
    clubIniFile().writeString(kInterestDeduction, iniInterestKey(ledgerId), text);
}

void iniWriteInterestGross(qint64 ledgerId, bool gross)
{
    clubIniFile().writeString(kInterestGross, iniInterestKey(ledgerId), gross ? QStringLiteral("1") : QStringLiteral("0"));
}

void iniWriteMemberTaxDetail(qint64 memberId, const QString& key, const QString& value)
{
    clubIniFile().writeString(iniMemberSection(memberId), key, value);
}

bool appIniRemoveInterestKeys(qint64 ledgerId)
{
    try {
        IniFile ini = clubIniFile();
        // Each of the three sections loses this entry's key only where the key is present. A
        // PellError from any of them is logged with the ledger id and reported as false.
        for (const QString& section : {kInterestType, kInterestDeduction, kInterestGross}) {
            if (ini.valueExists(section, iniInterestKey(ledgerId)))
                ini.deleteKey(section, iniInterestKey(ledgerId));
        }
        return true;
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("appIniRemoveInterestKeys (%1) : %2").arg(ledgerId).arg(e.message()));
        return false;
    }
}
