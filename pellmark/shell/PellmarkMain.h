#pragma once
// The whole run of the main program: preparation, the main window's start-up,
// the message loop and shutdown. quitWhenShown ends the run as soon as the
// main window is on screen (used to measure start-up).

int usrRunPellmark(int argc, char** argv, bool quitWhenShown = false);

// Names the application. No display name is set: on some platforms Qt adds
// it to every window title (" — Pellmark"), and the program's captions are
// its own texts, shown as they are.
void usrNameApplication();
