#pragma once
// The whole run of the main program: preparation, the main window's start-up,
// the message loop and shutdown.

int usrRunPellmark(int argc, char** argv);

// Names the application. No display name is set: on some platforms Qt adds
// it to every window title (" — Pellmark"), and the program's captions are
// its own texts, shown as they are.
void usrNameApplication();
