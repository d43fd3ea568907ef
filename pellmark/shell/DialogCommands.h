#pragma once
// The Utilities menu's option commands: "&Club Brokerage", "&Mid-Price
// Adjustment" and "&Aggregate Subscriptions" open the options dialog on their
// page; once it is confirmed, the in-memory copy of Globals is re-read and
// every open window refreshed, so that all of them work with the new rates.

#include "DialogModes.h"

class TfrmMain;

// The options dialog on a page; true when it was confirmed.
bool usrOptions(TfrmMain& mainWindow, OptionsPage page);

void usrRegisterDialogs(TfrmMain& mainWindow);

// Offers the club's set-up (File > "Club Set-Up...") when this start ran the
// new-installation step; called once the main window shows.
void usrOfferClubSetUp(TfrmMain& mainWindow);
