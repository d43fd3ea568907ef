#pragma once
// Small clubs for the asset tests, written straight into the tables (not
// through the code under test).
//
// A history is written as text, one row per ";", each row a type letter and
// its figures in the order the treasurer types them:
//
//   "P 1000 2500; P 500 1500; S 600 2000; D 50 5"
//
//   P, R  number bought, gross cost (pounds), price (pence, optional)
//   S     number sold, net return, price (optional)
//   D     dividend, tax credit
//   C, B  change in the holding
//
// A row may start with a date ("2024-03-01 S 600 2000"); otherwise rows are
// one day apart from 1 January 2024, in the order written.

#include "portfolio/AssetTransactions.h"
#include "portfolio/AssetsRegister.h"
#include "portfolio/ShareTransaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class ClubDatabase;

std::vector<ShareTransaction> parseHistory(const QString& text, int shareId = 1);

// Stores a share with the given id and name (and price now, in pence).
void addShare(ClubDatabase& database, int id, const QString& name, double price = 0, const QString& notes = {});

// Stores the rows; returns their ids in the order given.
QList<qint64> addHistory(ClubDatabase& database, int shareId, const QString& text);

// A trigger that makes every insert, update or delete ("INSERT", "UPDATE",
// "DELETE") on the table fail, as a full disk or a damaged file would.
void failWrites(ClubDatabase& database, const QString& table, const QString& operation);

// What the treasurer types into the share transaction dialog for a share:
// a purchase or sale of a number of shares at a price (pence) for a gross
// cost or net return (pounds)...
AssetTransValues entered(int shareId, const QString& name, qint64 number, double sharePricePence,
                         double amountPounds, const QDate& date, bool ledger = true);
// ...or a dividend (pounds) with its tax credit (pounds).
AssetTransValues enteredDividend(int shareId, const QString& name, double dividendPounds, double taxCreditPounds,
                                 const QDate& date, bool ledger = true);

// A club of three shares, their status worked out: Acme (id 1, price 300p,
// notes "Bought on a tip") bought 1,000, a dividend, 100 sold, so 900 held;
// Brill (2) sold out; Crane (3, 120p) 2,000 held.
void threeShares(ClubDatabase& database);

// The share transaction dialog as the treasurer answers it: records how it
// was asked and answers with the figures (keeping the share and row it was
// given), or cancels when there is no answer.
struct ScriptedDialog {
    QList<AssetTransMode> modes;
    QList<AssetTransValues> shown;
    std::optional<AssetTransValues> answer;  // nothing: Cancel
    std::function<void()> whileOpen;

    AssetsRegister::TransactionDialog function();
};
