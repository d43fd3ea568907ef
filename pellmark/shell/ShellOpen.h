#pragma once
// Opening a file with the desktop's own program for its type: help pages,
// exported reports. Never a command line: the path goes to the desktop as a
// file address. Tests replace the opener to see what would be opened.

#include <QString>
#include <functional>

using ShellOpener = std::function<bool(const QString& path)>;

// Opens the file; false when the desktop could not.
bool usrShellOpen(const QString& path);
void setShellOpener(ShellOpener opener);  // empty restores the desktop's

class QWidget;

// The help page "Pell32Help.htm": in the program folder, else beside the
// executable.
QString usrHelpFile();
// Shows the help page in the program's own help window, on the topic (a
// section's anchor; the top for none).
void usrShowHelp(const QString& topic = {}, QWidget* owner = nullptr);
