/*
 * Converts between the entry dialog's six modes and their ledger and kind, and builds each mode's
 * caption, type list and messages. usrHkpMode builds a mode from a ledger and kind, and
 * usrHkpLedger and usrHkpKind split it apart again. The text and list functions go through those
 * two switches to get a mode's ledger and kind.
 */
#include "ledgers/HkpEntryModes.h"

HkpMode usrHkpMode(Ledger ledger, HkpKind kind)
{
    // Any ledger other than Admin gives a Dealing mode.
    const bool admin = ledger == Ledger::Admin;
    switch (kind) {
    case HkpKind::Income:
        return admin ? HkpMode::AdminIncome : HkpMode::DealingIncome;
    case HkpKind::Expenditure:
        return admin ? HkpMode::AdminExpenditure : HkpMode::DealingExpenditure;
    case HkpKind::StartBalance:
        // Breaking out of the switch leads to the start balance return below. A kind outside the
        // enum also ends up there.
        break;
    }
    return admin ? HkpMode::AdminStartBalance : HkpMode::DealingStartBalance;
}

Ledger usrHkpLedger(HkpMode mode)
{
    switch (mode) {
    case HkpMode::AdminIncome:
    case HkpMode::AdminExpenditure:
    case HkpMode::AdminStartBalance:
        return Ledger::Admin;
    // Every Dealing mode, and any value outside the enum, comes here.
    default:
        return Ledger::Dealing;
    }
}

HkpKind usrHkpKind(HkpMode mode)
{
    switch (mode) {
    case HkpMode::DealingIncome:
    case HkpMode::AdminIncome:
        return HkpKind::Income;
    case HkpMode::DealingExpenditure:
    case HkpMode::AdminExpenditure:
        return HkpKind::Expenditure;
    default:
        return HkpKind::StartBalance;
    }
}

QString usrHkpCaption(HkpMode mode, bool editing)
{
    const QString ledger = QLatin1String(ledgerDef(usrHkpLedger(mode)).name);
    switch (usrHkpKind(mode)) {
    case HkpKind::Income:
        return ledger + QStringLiteral(" Income");
    case HkpKind::Expenditure:
        return ledger + QStringLiteral(" Expenditure");
    case HkpKind::StartBalance:
        break;
    }
    // The "Enter " prefix appears only when a start balance is not being edited. For example,
    // DealingStartBalance with editing false gives "Enter Dealing Start Balance".
    return (editing ? QString() : QStringLiteral("Enter ")) + ledger + QStringLiteral(" Start Balance");
}

QString usrHkpTypeListCaption(HkpMode mode)
{
    switch (usrHkpKind(mode)) {
    case HkpKind::Income:
        return QStringLiteral("Income Type");
    case HkpKind::Expenditure:
        return QStringLiteral("Expenditure Type");
    case HkpKind::StartBalance:
        break;
    }
    // A start balance has no type list, so its caption is empty.
    return {};
}

std::vector<HkpTypeItem> usrHkpTypeItems(HkpMode mode)
{
    const HkpKind kind = usrHkpKind(mode);
    std::vector<HkpTypeItem> items;
    if (kind == HkpKind::StartBalance)
        return items;
    // The entry types are listed in the dialog's order; the start balance
    // has no label and is never offered.
    const Ledger ledger = usrHkpLedger(mode);
    for (const LedgerEntryType& type : ledgerEntryTypes())
        if (type.ledger == ledger && type.expenditure == (kind == HkpKind::Expenditure) && *type.label)
            items.push_back({QString::fromLatin1(type.label), QString::fromLatin1(type.typeCode)});
    return items;
}

QString usrHkpNoTypeMessage(HkpMode mode)
{
    // Every mode that is not expenditure, start balance included, gets the income message.
    return usrHkpKind(mode) == HkpKind::Expenditure ? QStringLiteral("Select an expenditure type.")
                                                     : QStringLiteral("Select an income type.");
}

QString usrHkpStartBalanceCode(HkpMode mode)
{
    return QString::fromLatin1(ledgerDef(usrHkpLedger(mode)).startBalanceCode);
}
