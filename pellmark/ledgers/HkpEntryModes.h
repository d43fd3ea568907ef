#pragma once
// The entry dialog's six modes: the income, the expenditure and the start
// balance of each ledger, with what each shows (caption, type list, texts)
// and the message when no type is chosen. Kept apart from the dialog so that
// the ledger window's logic asks for an entry in a mode without a widget.

#include "ledgers/LedgerEntries.h"

#include <QString>
#include <vector>

enum class HkpMode {
    DealingIncome,
    DealingExpenditure,
    DealingStartBalance,
    AdminIncome,
    AdminExpenditure,
    AdminStartBalance,
};

enum class HkpKind { Income, Expenditure, StartBalance };

HkpMode usrHkpMode(Ledger ledger, HkpKind kind);
Ledger usrHkpLedger(HkpMode mode);
HkpKind usrHkpKind(HkpMode mode);

// The dialog's caption: "Dealing Income", "Admin Expenditure", "Enter
// Dealing Start Balance", and when a start balance is edited "Dealing Start
// Balance".
QString usrHkpCaption(HkpMode mode, bool editing);

// The type list: its caption ("Income Type", "Expenditure Type") and items
// in order, each a label and its type code. A start balance has none.
struct HkpTypeItem {
    QString label;
    QString code;
};
QString usrHkpTypeListCaption(HkpMode mode);
std::vector<HkpTypeItem> usrHkpTypeItems(HkpMode mode);

// "Select an income type." or "Select an expenditure type."
QString usrHkpNoTypeMessage(HkpMode mode);

// The start balance's type code of the mode's ledger ("SB", "BS").
QString usrHkpStartBalanceCode(HkpMode mode);
