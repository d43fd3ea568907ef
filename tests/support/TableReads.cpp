/*
 * Walks the table from first to last, collecting each record's MEM_L_NAME.
 */
#include "TableReads.h"

#include "Table.h"

QStringList surnames(Table& members)
{
    QStringList names;
    for (bool ok = members.first(); ok; ok = members.next())
        names << members.asString("MEM_L_NAME");
    return names;
}
