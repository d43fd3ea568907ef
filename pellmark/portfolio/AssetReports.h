#pragma once
// The portfolio reports laid out as pages, in the club's page frame:
//   - "Club Assets": every share (or those held now), one row each, A4
//     upright, no totals;
//   - "Single Asset": one share's status block on top of every page, its
//     transactions with their long type labels and ratios, then its notes,
//     A4 across;
//   - "Club Dealings from .. to ..": the period's sales, purchases (rights
//     issues among them) and dividends with their totals, ruled under every
//     fifth row of a page, then the count of each list. A4 upright.
// The layouts only place what the readers give them; they read no table.

#include "ReportModel.h"
#include "portfolio/AssetReportData.h"

#include <QDate>

pell::report::ReportDocument usrLayoutAllAssets(const AllAssetsData& data, const QDate& printed = QDate::currentDate());
pell::report::ReportDocument usrLayoutSingleAsset(const SingleAssetData& data,
                                                  const QDate& printed = QDate::currentDate());
pell::report::ReportDocument usrLayoutClubDealings(const DealingsData& data,
                                                   const QDate& printed = QDate::currentDate());
