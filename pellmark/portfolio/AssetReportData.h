#pragma once
// What the three portfolio reports print, read from Shares and ShrHist as
// the asset register keeps them: the list of assets, one asset with its
// whole history, and the club's dealings for a period. The readers only
// pick rows and add up the dealings' columns; every figure is as stored.

#include "portfolio/ShareRecord.h"
#include "portfolio/ShareTransaction.h"

#include <QDate>
#include <QString>
#include <vector>

class ClubDatabase;

// A history row with the texts the long-form reports print for its kind.
struct AssetReportRow {
    ShareTransaction row;
    QString typeLabel;  // "Purchase", "Rights Issue", "Split", ...
    QString ratioText;  // "2 for 1" for C, R and B rows; empty otherwise
};

struct AllAssetsData {
    bool currentOnly = true;
    std::vector<ShareRecord> shares;  // name order
    QString clubName;
};

struct SingleAssetData {
    ShareRecord share;
    std::vector<AssetReportRow> rows;  // history order
    QString clubName;
};

struct DealingsData {
    QDate from;
    QDate to;
    std::vector<AssetReportRow> sales;      // S rows, date order
    std::vector<AssetReportRow> purchases;  // P and R rows
    std::vector<AssetReportRow> dividends;  // D rows
    // Column totals, pounds, each rounded to two decimals.
    double salesTotalCost = 0;
    double salesNetReturn = 0;
    double salesProfit = 0;
    double purchasesGrossCost = 0;
    double dividendsAmount = 0;
    double dividendsTaxCredit = 0;
    QString clubName;
};

// The long label of a type code: "Purchase", "Rights Issue", "Bonus Issue",
// "Sale", "Dividend"; a "C" row is a "Split" when the holding grows by its
// ratio (first number larger), otherwise a "Consolidation".
QString usrLongTypeLabel(const QString& type, double ratioMultiplier = 1, double ratioDivisor = 1);

// The label and ratio text of a row, its ratio read from the side data.
AssetReportRow usrAssetReportRow(const ShareTransaction& row);

// Raises PellError when the tables cannot be read.
AllAssetsData usrReadAllAssets(ClubDatabase& database, bool currentOnly);
// Raises PellError when the share has gone or cannot be read.
SingleAssetData usrReadSingleAsset(ClubDatabase& database, int shareId);

// True when ShrHist holds any row at all: with none the dealings report is
// not made ("No entries for period.").
bool usrHasShareTransactions(ClubDatabase& database);

// The sales, purchases (rights issues among them) and dividends dated from..to,
// both days included, in date order; bonus issues and splits are in none of
// them. The dates may come in either order. Raises PellError.
DealingsData usrReadClubDealings(ClubDatabase& database, const QDate& from, const QDate& to);

// The dealings report's period starts on the same day a year before today;
// from 29 February, on 28 February.
QDate usrDealingsPeriodStart(const QDate& today);

// "Club Dealings from 06.04.2023 to 05.04.2024".
QString usrDealingsTitle(const QDate& from, const QDate& to);
