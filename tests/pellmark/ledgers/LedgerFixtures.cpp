/*
 * Writes and reads ledger rows directly through Table, so tests can seed a ledger and check what
 * was stored without going through the register. Each function opens the ledger's table by the
 * name in its ledger definition and uses that definition's field names.
 */
#include "LedgerFixtures.h"

#include "Table.h"

qint64 addLedgerEntry(ClubDatabase& db, Ledger ledger, const QDate& date, const QString& title, const QString& type,
                      double amount)
{
    const LedgerDef& def = ledgerDef(ledger);
    Table table(db, QString::fromLatin1(def.tableName));
    table.insert();
    table.setValue(def.dateField, date);
    table.setValue(def.titleField, title);
    table.setValue(def.typeField, type);
    table.setValue(def.amountField, amount);
    // Only a type code belonging to this ledger gets a column as well; an unknown code such as XX
    // keeps the amount in the amount field alone.
    for (const LedgerEntryType& entryType : ledgerEntryTypes())
        if (entryType.ledger == ledger && type == QLatin1String(entryType.typeCode))
            table.setValue(entryType.columnField, amount);
    table.post();
    return table.asInt(def.idField);
}

QVariantMap storedLedgerFields(ClubDatabase& db, Ledger ledger, qint64 id)
{
    Table table(db, QString::fromLatin1(ledgerDef(ledger).tableName));
    QVariantMap fields;
    if (!table.findKey({id}))
        return fields;
    for (const FieldDef& field : table.def().fields)
        if (!table.isNull(field.name))
            fields.insert(field.name, table.value(field.name));
    return fields;
}

QList<qint64> ledgerIds(ClubDatabase& db, Ledger ledger)
{
    Table table(db, QString::fromLatin1(ledgerDef(ledger).tableName));
    QList<qint64> ids;
    for (bool ok = table.first(); ok; ok = table.next())
        ids << table.asInt(ledgerDef(ledger).idField);
    return ids;
}
