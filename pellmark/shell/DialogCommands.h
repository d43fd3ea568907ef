#pragma once
// The Utilities menu's option commands: "&Club Brokerage", "&Mid-Price
// Adjustment" and "&Aggregate Subscriptions" open the options dialog on their
// page; once it is confirmed, the in-memory copy of Globals is re-read and
// every open window refreshed, so that all of them work with the new rates.

class TfrmMain;

// The options dialog on a page (40, 41, 42); true when it was confirmed.
bool usrOptions(TfrmMain& mainWindow, int pageCode);

void usrRegisterDialogs(TfrmMain& mainWindow);
