#include "IncomeEntries.h"

#include "ErrorLog.h"
#include "Messenger.h"
#include "PellError.h"
#include "TaxSideData.h"
#include "Texts.h"

namespace {

// Runs one write; on failure the warning (+ line break + message) and the
// log line (prefix + message).
template <typename Write>
bool store(Write write, const QString& warning, const QString& logPrefix)
{
    try {
        write();
        return true;
    } catch (const PellError& e) {
        usrShowWarning(warning + pell::kLineBreak + e.message());
        usrWriteToLog(logPrefix + e.message());
        return false;
    }
}

}  // namespace

bool aceDivSetStatus(qint64 shareHistoryId, bool overseas)
{
    return store([&] { iniWriteDividendStatus(shareHistoryId, overseas ? 1 : 0); },
                 QStringLiteral("Error setting dividend status - "),
                 overseas ? QStringLiteral("aceDivSetOS: ") : QStringLiteral("aceDivSetUK: "));
}

bool aceInterestTaxRateSet(qint64 ledgerId, int rate)
{
    static const QString logPrefixes[] = {QStringLiteral("aceInterestTaxRateSetZero "),
                                          QStringLiteral("aceInterestTaxRateSetBasic "),
                                          QStringLiteral("aceInterestTaxRateSetInv ")};
    return store([&] { iniWriteInterestRate(ledgerId, rate); },
                 QStringLiteral("Error writing interest tax rate to inifile - "), logPrefixes[qBound(0, rate, 2)]);
}

bool aceInterestTaxSave(qint64 ledgerId, const QString& text)
{
    return store([&] { iniWriteInterestTaxText(ledgerId, text); },
                 QStringLiteral("Error writing interest tax amount to inifile - "),
                 QStringLiteral("aceInterestTaxSave: "));
}

bool aceInterestIsGrossClick(qint64 ledgerId, bool gross)
{
    const QString value = gross ? QStringLiteral("1") : QStringLiteral("0");
    return store([&] { iniWriteInterestGross(ledgerId, gross); },
                 QStringLiteral("Error writing gross/net status (%1) to inifile - ").arg(value),
                 QStringLiteral("aceInterestIsGrossClick "));
}
