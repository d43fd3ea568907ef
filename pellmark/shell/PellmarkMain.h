#pragma once
// The whole run of the main program: preparation, the main window's start-up,
// the message loop and shutdown. quitWhenShown ends the run as soon as the
// main window is on screen (used to measure start-up).

int usrRunPellmark(int argc, char** argv, bool quitWhenShown = false);
