#include "ledgers/LedgerPostings.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "Table.h"
#include "TaxSideData.h"
#include "Texts.h"

namespace {

using pell::kLineBreak;

const LedgerDef& dealingDef()
{
    return ledgerDef(Ledger::Dealing);
}

// A title as the ledger stores it: cut to the size of the title field.
QString storedTitle(const Table& table, const QString& title)
{
    const int size = table.def().fields[table.fieldIndex(ledgerDef(Ledger::Dealing).titleField)].size;
    return size > 0 ? title.left(size) : title;
}

void reportPostingFailure(const LedgerDef& ledger, const QString& error)
{
    const QString name = QLatin1String(ledger.name);
    usrShowWarning(pell::usrFormat(
        u"An error occured whilst updating the %s Ledger.%sPlease check that your ledger is correct.%sError - %s.",
        {name, kLineBreak, kLineBreak, error}));
    usrWriteToLog(pell::usrFormat(u"usrAccountingLedgerEntry : Error creating %s ledger entry - %s.", {name, error}));
}

// A new row: the date, title, type, and the amount both in the type's column
// and in the amount field; every other column stays empty. The id is left to
// the table, which gives the largest id + 1 inside the insert's own write.
bool postEntry(ClubDatabase& database, const LedgerEntryType& type, const QString& title, const QDate& date,
               double amount)
{
    const LedgerDef& def = ledgerDef(type.ledger);
    try {
        Table ledger(database, QString::fromLatin1(def.tableName));
        ledger.insert();
        ledger.setValue(def.dateField, date);
        ledger.setValue(def.titleField, title);
        ledger.setValue(def.typeField, QString::fromLatin1(type.typeCode));
        ledger.setValue(type.columnField, amount);
        ledger.setValue(def.amountField, amount);
        ledger.post();
        // The table gives the largest id + 1, so an id freed by deleting the
        // last entry comes round again: the tax utility's interest keys of
        // the deleted entry must not pass to this one. Only logged when they
        // cannot be removed: the entry itself is stored.
        if (type.ledger == Ledger::Dealing)
            appIniRemoveInterestKeys(ledger.asInt(def.idField));
        return true;
    } catch (const PellError& e) {
        reportPostingFailure(def, e.message());
        return false;
    }
}

bool changeDealingEntry(ClubDatabase& database, const LedgerEntryType& newType, const LedgerEntryType* oldType,
                        const QString& newTitle, const QDate& newDate, double newAmount, const QString& oldTitle,
                        const QDate& oldDate, double oldAmount, bool remove)
{
    const LedgerDef& def = dealingDef();
    try {
        Table dealing(database, QString::fromLatin1(def.tableName));
        // An old kind that is no ledger entry names no entry.
        if (!oldType || oldType->ledger != Ledger::Dealing)
            return false;
        if (!usrFindDealingEntry(dealing, oldTitle, QString::fromLatin1(oldType->typeCode), oldDate, oldAmount))
            return false;
        if (remove) {
            // The question waits for the treasurer with no read held on the
            // ledger (the messenger makes the table let go), and the entry is
            // looked for again afterwards: the tax utility may have changed
            // the ledger while the question was open.
            if (!usrConfirm(QStringLiteral("Delete corresponding Dealing Ledger entry ?")))
                return true;
            if (!usrFindDealingEntry(dealing, oldTitle, QString::fromLatin1(oldType->typeCode), oldDate, oldAmount))
                return false;
            try {
                dealing.deleteRecord();
            } catch (const PellError& e) {
                usrShowWarning(pell::usrFormat(
                    u"An error occurred updating the Dealing Account :%s%s%sPlease ensure your ledger is correct.",
                    {kLineBreak, e.message(), kLineBreak}));
                usrWriteToLog(QStringLiteral("usrAccountingLedgerEntry (modifing entry) - ") + e.message());
            }
            return true;
        }
        return usrModifyDealingEntry(dealing, newTitle, QString::fromLatin1(newType.typeCode), newDate, newAmount,
                                     QString::fromLatin1(newType.columnField));
    } catch (const PellError& e) {
        reportPostingFailure(def, e.message());
        return false;
    }
}

}  // namespace

bool usrAccountingLedgerEntry(ClubDatabase& database, LedgerEntryKind newKind, LedgerEntryKind oldKind,
                              const QString& newTitle, const QDate& newDate, const QDate& oldDate,
                              const QString& oldTitle, double newAmount, double oldAmount, bool modify, bool remove)
{
    newAmount = round2(newAmount);
    oldAmount = round2(oldAmount);
    if (isNoCashKind(newKind))
        return true;
    const LedgerEntryType* newType = ledgerEntryType(newKind);
    if (!newType) {
        usrShowWarning(QStringLiteral("Failed to add entry - unknown specifier."));
        return false;
    }
    if (modify && newType->ledger == Ledger::Dealing)
        return changeDealingEntry(database, *newType, ledgerEntryType(oldKind), newTitle, newDate, newAmount, oldTitle,
                                  oldDate, oldAmount, remove);
    return postEntry(database, *newType, newTitle, newDate, newAmount);
}

bool usrFindDealingEntry(Table& dealing, const QString& title, const QString& typeCode, const QDate& date,
                         double amount)
{
    const LedgerDef& def = dealingDef();
    try {
        const QString wantedTitle = storedTitle(dealing, title);
        const double wantedAmount = round2(amount);
        dealing.setOrder(QString::fromLatin1(def.dateIndex));
        dealing.setRange({date}, {date});
        bool found = false;
        for (bool ok = dealing.first(); ok; ok = dealing.next()) {
            if (dealing.asString(def.titleField) == wantedTitle && dealing.asString(def.typeField) == typeCode
                && round2(dealing.asFloat(def.amountField)) == wantedAmount) {
                found = true;
                break;
            }
        }
        // The whole ledger again, still standing on the entry found.
        dealing.cancelRange();
        if (found)
            dealing.refresh();
        return found;
    } catch (const PellError& e) {
        dealing.cancelRange();
        usrShowWarning(QStringLiteral("Error finding dealing entry - ") + e.message());
        usrWriteToLog(QStringLiteral("usrFindDealingEntry"));
        return false;
    }
}

bool usrModifyDealingEntry(Table& dealing, const QString& title, const QString& typeCode, const QDate& date,
                           double amount, const QString& columnField)
{
    const LedgerDef& def = dealingDef();
    if (dealing.eof())
        return false;
    try {
        // Only a column may take the amount: any other field named here
        // would overwrite the entry's id, date or title.
        if (!def.columnFields.contains(columnField, Qt::CaseInsensitive))
            throw PellError(QStringLiteral("\"%1\" is not a column of the Dealing ledger").arg(columnField));
        dealing.edit();
        for (const QString& column : def.columnFields)
            dealing.clear(column);
        dealing.setValue(def.dateField, date);
        dealing.setValue(def.titleField, title);
        dealing.setValue(def.typeField, typeCode);
        dealing.setValue(columnField, round2(amount));
        dealing.setValue(def.amountField, round2(amount));
        dealing.post();
        return true;
    } catch (const PellError& e) {
        try {
            dealing.cancel();
        } catch (const PellError&) {
            // The failure already logged below is the one that matters.
        }
        usrWriteToLog(QStringLiteral("usrModifyDealingEntry - Failed to modify Dealing Entry : ") + e.message());
        return false;
    }
}

int usrRetitleDealingEntries(Table& dealing, const QString& oldTitle, const QString& newTitle)
{
    const LedgerDef& def = dealingDef();
    const QString wanted = storedTitle(dealing, oldTitle).trimmed();
    int count = 0;
    dealing.resetView();
    for (bool ok = dealing.first(); ok; ok = dealing.next()) {
        if (dealing.asString(def.titleField).trimmed() != wanted)
            continue;
        dealing.edit();
        dealing.setValue(def.titleField, newTitle);
        dealing.post();
        ++count;
    }
    return count;
}

void usrReportRetitledDealingEntries(int count)
{
    if (count > 0)
        usrShowInfo(pell::usrFormat(u"%s Dealing Ledger entries modified.", {count}));
    else
        usrShowInfo(QStringLiteral("No Dealing Ledger entries found."));
}

void usrAmendDealingEntries(ClubDatabase& database, const QString& oldTitle, const QString& newTitle)
{
    int count = 0;
    try {
        Table dealing(database, QString::fromLatin1(dealingDef().tableName));
        count = usrRetitleDealingEntries(dealing, oldTitle, newTitle);
    } catch (const PellError& e) {
        // Entries already retitled stay so; each was stored on its own.
        usrShowWarning(pell::usrFormat(
            u"An error occured whilst updating the Dealing Ledger.%sPlease check that your ledger is correct.%sError - %s.",
            {kLineBreak, kLineBreak, e.message()}));
        usrWriteToLog(pell::usrFormat(u"usrAmendDealingEntries : Error modifying entries - %s", {e.message()}));
        return;
    }
    usrReportRetitledDealingEntries(count);
}
