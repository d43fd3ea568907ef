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
qint64 insertEntry(Table& ledger, const LedgerEntryType& type, const QString& title, const QDate& date,
                   double amount)
{
    const LedgerDef& def = ledgerDef(type.ledger);
    ledger.insert();
    ledger.setValue(def.dateField, date);
    ledger.setValue(def.titleField, title);
    ledger.setValue(def.typeField, QString::fromLatin1(type.typeCode));
    ledger.setValue(type.columnField, amount);
    ledger.setValue(def.amountField, amount);
    ledger.post();
    return ledger.asInt(def.idField);
}

// usrFindDealingEntry without its message: a ledger that cannot be read is
// raised.
bool findDealingEntry(Table& dealing, const QString& title, const QString& typeCode, const QDate& date,
                      double amount)
{
    const LedgerDef& def = dealingDef();
    const QString wantedTitle = storedTitle(dealing, title);
    const double wantedAmount = round2(amount);
    try {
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
    } catch (const PellError&) {
        dealing.cancelRange();
        throw;
    }
}

// usrModifyDealingEntry without its log line: a failure is raised, and the
// entry being edited is given up.
void rewriteDealingEntry(Table& dealing, const QString& title, const QString& typeCode, const QDate& date,
                         double amount, const QString& columnField)
{
    const LedgerDef& def = dealingDef();
    if (dealing.eof())
        throw PellError(QStringLiteral("No Dealing Ledger entry to change"));
    // Only a column may take the amount: any other field named here would
    // overwrite the entry's id, date or title.
    if (!def.columnFields.contains(columnField, Qt::CaseInsensitive))
        throw PellError(QStringLiteral("\"%1\" is not a column of the Dealing ledger").arg(columnField));
    try {
        dealing.edit();
        for (const QString& column : def.columnFields)
            dealing.clear(column);
        dealing.setValue(def.dateField, date);
        dealing.setValue(def.titleField, title);
        dealing.setValue(def.typeField, typeCode);
        dealing.setValue(columnField, round2(amount));
        dealing.setValue(def.amountField, round2(amount));
        dealing.post();
    } catch (const PellError&) {
        try {
            dealing.cancel();
        } catch (const PellError&) {
            // The failure being raised is the one that matters.
        }
        throw;
    }
}

// The deletion asked for through the database entry point: the treasurer is
// asked first, with no read held on the ledger (the messenger makes the
// table let go), and the entry is looked for again afterwards, since the
// tax utility may have changed the ledger while the question was open.
bool deleteDealingEntryAsking(ClubDatabase& database, const LedgerEntryType* oldType, const QString& oldTitle,
                              const QDate& oldDate, double oldAmount)
{
    const LedgerDef& def = dealingDef();
    try {
        // An old kind that is no ledger entry names no entry.
        if (!oldType || oldType->ledger != Ledger::Dealing)
            return false;
        const QString typeCode = QString::fromLatin1(oldType->typeCode);
        {
            Table dealing(database, QString::fromLatin1(def.tableName));
            if (!usrFindDealingEntry(dealing, oldTitle, typeCode, oldDate, oldAmount))
                return false;
        }
        if (!usrConfirm(QStringLiteral("Delete corresponding Dealing Ledger entry ?")))
            return true;
        try {
            TableTransaction transaction(database, {QString::fromLatin1(def.tableName)});
            Table dealing(transaction, QString::fromLatin1(def.tableName));
            if (!findDealingEntry(dealing, oldTitle, typeCode, oldDate, oldAmount))
                return false;
            dealing.deleteRecord();
            transaction.commit();
        } catch (const PellError& e) {
            usrShowWarning(pell::usrFormat(
                u"An error occurred updating the Dealing Account :%s%s%sPlease ensure your ledger is correct.",
                {kLineBreak, e.message(), kLineBreak}));
            usrWriteToLog(QStringLiteral("usrAccountingLedgerEntry (modifing entry) - ") + e.message());
        }
        return true;
    } catch (const PellError& e) {
        reportPostingFailure(def, e.message());
        return false;
    }
}

}  // namespace

LedgerEntryOutcome usrAccountingLedgerEntry(TableTransaction& transaction, LedgerEntryKind newKind,
                                            LedgerEntryKind oldKind, const QString& newTitle, const QDate& newDate,
                                            const QDate& oldDate, const QString& oldTitle, double newAmount,
                                            double oldAmount, bool modify, bool remove)
{
    newAmount = round2(newAmount);
    oldAmount = round2(oldAmount);
    LedgerEntryOutcome outcome;
    if (isNoCashKind(newKind))
        return outcome;
    const LedgerEntryType* newType = ledgerEntryType(newKind);
    if (!newType)
        throw PellError(QStringLiteral("Failed to add entry - unknown specifier."));
    if (modify && newType->ledger == Ledger::Dealing) {
        const LedgerEntryType* oldType = ledgerEntryType(oldKind);
        Table dealing(transaction, QString::fromLatin1(dealingDef().tableName));
        // An old kind that is no ledger entry names no entry.
        if (!oldType || oldType->ledger != Ledger::Dealing
            || !findDealingEntry(dealing, oldTitle, QString::fromLatin1(oldType->typeCode), oldDate, oldAmount)) {
            outcome.found = false;
            return outcome;
        }
        if (remove)
            dealing.deleteRecord();
        else
            rewriteDealingEntry(dealing, newTitle, QString::fromLatin1(newType->typeCode), newDate, newAmount,
                                QString::fromLatin1(newType->columnField));
        return outcome;
    }
    Table ledger(transaction, QString::fromLatin1(ledgerDef(newType->ledger).tableName));
    const qint64 id = insertEntry(ledger, *newType, newTitle, newDate, newAmount);
    if (newType->ledger == Ledger::Dealing)
        outcome.postedDealingId = id;
    return outcome;
}

bool usrAccountingLedgerEntry(ClubDatabase& database, LedgerEntryKind newKind, LedgerEntryKind oldKind,
                              const QString& newTitle, const QDate& newDate, const QDate& oldDate,
                              const QString& oldTitle, double newAmount, double oldAmount, bool modify, bool remove)
{
    if (isNoCashKind(newKind))
        return true;
    const LedgerEntryType* newType = ledgerEntryType(newKind);
    if (!newType) {
        usrShowWarning(QStringLiteral("Failed to add entry - unknown specifier."));
        return false;
    }
    const bool changesDealing = modify && newType->ledger == Ledger::Dealing;
    if (changesDealing && remove)
        return deleteDealingEntryAsking(database, ledgerEntryType(oldKind), oldTitle, oldDate, round2(oldAmount));
    const LedgerDef& def = ledgerDef(newType->ledger);
    try {
        TableTransaction transaction(database, {QString::fromLatin1(def.tableName)});
        const LedgerEntryOutcome outcome = usrAccountingLedgerEntry(
            transaction, newKind, oldKind, newTitle, newDate, oldDate, oldTitle, newAmount, oldAmount, modify, remove);
        if (!outcome.found)
            return false;
        transaction.commit();
        // The table gives the largest id + 1, so an id freed by deleting the
        // last entry comes round again: the tax utility's interest keys of
        // the deleted entry must not pass to this one. Only logged when they
        // cannot be removed: the entry itself is stored.
        if (outcome.postedDealingId != 0)
            appIniRemoveInterestKeys(outcome.postedDealingId);
        return true;
    } catch (const PellError& e) {
        reportPostingFailure(def, e.message());
        return false;
    }
}

bool usrFindDealingEntry(Table& dealing, const QString& title, const QString& typeCode, const QDate& date,
                         double amount)
{
    try {
        return findDealingEntry(dealing, title, typeCode, date, amount);
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error finding dealing entry - ") + e.message());
        usrWriteToLog(QStringLiteral("usrFindDealingEntry"));
        return false;
    }
}

bool usrModifyDealingEntry(Table& dealing, const QString& title, const QString& typeCode, const QDate& date,
                           double amount, const QString& columnField)
{
    if (dealing.eof())
        return false;
    try {
        rewriteDealingEntry(dealing, title, typeCode, date, amount, columnField);
        return true;
    } catch (const PellError& e) {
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
