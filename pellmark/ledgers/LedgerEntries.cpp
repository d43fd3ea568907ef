#include "ledgers/LedgerEntries.h"

#include "ClubDatabase.h"
#include "Dates.h"
#include "PellError.h"
#include "Rounding.h"
#include "Table.h"
#include "TaxSideData.h"

namespace {

QString tableOf(Ledger ledger)
{
    return QString::fromLatin1(ledgerDef(ledger).tableName);
}

QVariantList asValues(const QStringList& codes)
{
    QVariantList values;
    for (const QString& code : codes)
        values << code;
    return values;
}

}  // namespace

QStringList usrLedgerColumns(Ledger ledger, EntrySide side)
{
    // The screens and reports show the columns in this order, which is not
    // the order of the table's fields.
    if (ledger == Ledger::Dealing)
        return side == EntrySide::Income
                   ? QStringList{"HKP_INC_SALE", "HKP_INC_DIVIDEND", "HKP_INC_INTEREST", "HKP_INC_SUBSCRIPTION",
                                 "HKP_INC_OTHER"}
                   : QStringList{"HKP_EXP_PURCHASE", "HKP_EXP_REPAYMENT", "HKP_EXP_OTHER"};
    return side == EntrySide::Income ? QStringList{"HKAD_INC_MEMBER", "HKAD_INC_BANK", "HKAD_INC_OTHER"}
                                      : QStringList{"HKAD_EXP_POSTPHONE", "HKAD_EXP_STATPRINT", "HKAD_EXP_OTHER"};
}

Filter usrLedgerWindowFilter(Ledger ledger, EntrySide side)
{
    // As the report: an entry with an empty or unknown code counts as income
    // in the summary, so it is listed there too, where the treasurer can see
    // it and put it right.
    return usrLedgerReportFilter(ledger, side);
}

Filter usrLedgerReportFilter(Ledger ledger, EntrySide side)
{
    // The expenditure codes exactly, and everything else as income: the
    // summary counts an unknown or empty code as income, so the report's
    // income list must hold it too.
    const LedgerDef& def = ledgerDef(ledger);
    const Filter expenditure = Filter::oneOf(QString::fromLatin1(def.typeField), asValues(def.expenditureCodes));
    return side == EntrySide::Expenditure ? expenditure : !expenditure;
}

std::vector<LedgerEntry> usrReadLedgerEntries(ClubDatabase& database, Ledger ledger, EntrySide side,
                                              const Filter& filter, const QDate& from, const QDate& to)
{
    const LedgerDef& def = ledgerDef(ledger);
    Table table(database, tableOf(ledger));
    table.setOrder(QString::fromLatin1(def.dateIndex));
    table.setRange({from}, {to});
    table.setFilter(filter);

    const int idField = table.fieldIndex(def.idField);
    const int dateField = table.fieldIndex(def.dateField);
    const int titleField = table.fieldIndex(def.titleField);
    const int typeField = table.fieldIndex(def.typeField);
    const int amountField = table.fieldIndex(def.amountField);
    std::vector<int> columnFields;
    for (const QString& column : usrLedgerColumns(ledger, side))
        columnFields.push_back(table.fieldIndex(column));

    std::vector<LedgerEntry> entries;
    for (bool ok = table.first(); ok; ok = table.next()) {
        LedgerEntry entry;
        entry.id = table.intAt(idField);
        entry.date = table.dateAt(dateField);
        entry.title = table.textAt(titleField);
        entry.type = table.textAt(typeField);
        entry.amount = table.floatAt(amountField);
        entry.columns.reserve(columnFields.size());
        for (int field : columnFields)
            entry.columns.push_back(table.isNullAt(field) ? std::nullopt : std::optional<double>(table.floatAt(field)));
        entries.push_back(std::move(entry));
    }
    return entries;
}

const LedgerEntryType* usrLedgerEntryTypeOfCode(Ledger ledger, const QString& typeCode)
{
    for (const LedgerEntryType& type : ledgerEntryTypes())
        if (type.ledger == ledger && typeCode == QLatin1String(type.typeCode))
            return &type;
    return nullptr;
}

qint64 usrStoreLedgerEntry(ClubDatabase& database, Ledger ledger, std::optional<qint64> id,
                           const LedgerEntryValues& values)
{
    Table table(database, tableOf(ledger));
    return usrStoreLedgerEntry(table, ledger, id, values);
}

qint64 usrStoreLedgerEntry(Table& table, Ledger ledger, std::optional<qint64> id, const LedgerEntryValues& values)
{
    const LedgerDef& def = ledgerDef(ledger);
    const LedgerEntryType* type = usrLedgerEntryTypeOfCode(ledger, values.type);
    if (!type)
        throw PellError(QStringLiteral("\"%1\" is not a type of the %2 ledger").arg(values.type, QLatin1String(def.name)));
    const double amount = round2(values.amount);

    if (id) {
        if (!table.findKey({*id}))
            throw PellError(QStringLiteral("The entry has been deleted meanwhile"));
        table.edit();
        for (const QString& column : def.columnFields)
            table.clear(column);
    } else {
        // The id is left to the table: the largest id + 1, inside the write.
        table.insert();
    }
    table.setValue(def.dateField, values.date);
    table.setValue(def.titleField, values.title);
    table.setValue(def.typeField, values.type);
    table.setValue(def.amountField, amount);
    table.setValue(type->columnField, amount);
    try {
        table.post();
    } catch (const PellError&) {
        table.cancel();
        throw;
    }
    // A new dealing entry may take the id of one deleted earlier: that
    // entry's interest keys (rate, tax, gross flag) are not the new one's.
    if (!id && ledger == Ledger::Dealing)
        appIniRemoveInterestKeys(table.asInt(def.idField));
    return table.asInt(def.idField);
}

void usrDeleteLedgerEntry(ClubDatabase& database, Ledger ledger, qint64 id)
{
    Table table(database, tableOf(ledger));
    if (table.findKey({id}))
        table.deleteRecord();
}

std::optional<QDate> usrStartBalanceDate(ClubDatabase& database, Ledger ledger)
{
    const LedgerDef& def = ledgerDef(ledger);
    Table table(database, tableOf(ledger));
    table.setOrder(QString::fromLatin1(def.dateIndex));
    table.setFilter(Field(def.typeField) == QString::fromLatin1(def.startBalanceCode));
    if (!table.first())
        return std::nullopt;
    // An entry without a date counts as dated day zero, as in the summary.
    const QDate date = table.asDate(def.dateField);
    return date.isValid() ? date : usrDateZero();
}
