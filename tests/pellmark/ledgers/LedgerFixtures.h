#pragma once
// Small ledgers for the ledger window and report tests, written straight
// into the tables rather than through the code under test.

#include "ClubDatabase.h"
#include "ledgers/LedgerTypes.h"

#include <QDate>
#include <QVariantMap>

// An entry with its amount in the amount field and, for a type of the
// ledger, in its column too. Returns its id.
qint64 addLedgerEntry(ClubDatabase& db, Ledger ledger, const QDate& date, const QString& title, const QString& type,
                      double amount);

// Every field of the entry that is not empty, by name; empty when the entry
// does not exist.
QVariantMap storedLedgerFields(ClubDatabase& db, Ledger ledger, qint64 id);

// The ids of the ledger, in id order.
QList<qint64> ledgerIds(ClubDatabase& db, Ledger ledger);
