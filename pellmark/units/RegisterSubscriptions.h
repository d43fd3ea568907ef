#pragma once
class TfrmMain;

// Hands the Subscriptions window to the frame.
void usrRegisterSubscriptionsWindow(TfrmMain& mainWindow);
