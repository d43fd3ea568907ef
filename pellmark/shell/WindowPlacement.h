#pragma once
// The main window's size and place, kept in the settings file (section
// "WINDOWS") when the program ends and given back at the next start. The
// child windows fill the main window's frame, so they follow it.

class QWidget;

// Gives the window its remembered size, place and maximised state; false
// (and the window left as it is) when none is remembered.
bool usrRestoreWindowPlacement(QWidget& window, const char* key);
// Remembers them; a failure to write is logged by the settings file.
void usrSaveWindowPlacement(const QWidget& window, const char* key);
