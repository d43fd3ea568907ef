#pragma once
// Starting the portfolio reports: the asset window's "Report" (the selected
// share's "Single Asset" on the single-share page, "Club Assets" with the
// window's "Current"/"All Assets" choice on the list page) and the main
// menu's "Club Dealings Report", asked for its period first. Each report is
// read, laid out and shown in the program's preview window.

#include <QDate>

class ClubDatabase;
class QWidget;

void usrShowSingleAssetReport(ClubDatabase& database, int shareId, QWidget* parent);
void usrShowAllAssetsReport(ClubDatabase& database, bool currentOnly, QWidget* parent);

// Asks for the period in the date range dialog, offered from the same day a
// year before today to today; nothing is made when the club has no share
// transactions at all ("No entries for period.").
void usrClubDealingsReport(ClubDatabase& database, QWidget* parent, const QDate& today = QDate::currentDate());
