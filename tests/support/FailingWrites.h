#pragma once
// Making one table refuse writes, as a full disk or a damaged file would,
// while it can still be read.

#include <QString>

class ClubDatabase;

// A trigger that makes every "INSERT", "UPDATE" or "DELETE" on the table
// fail; with a condition (SQL over NEW or OLD, say "NEW.HKP_TYPE = 'EO'")
// only the rows it holds for.
void refuseWrites(ClubDatabase& database, const QString& table, const QString& operation,
                  const QString& condition = QString());
