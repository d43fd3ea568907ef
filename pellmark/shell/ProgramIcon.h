#pragma once
// The programs' own icon: a navy tile with three gold columns rising to the
// right, in the splash window's colours. It is drawn in code rather than
// read from a file, so showing it loads no image reader; without it the
// window system and the child windows would show the toolkit's logo.

#include <QIcon>
#include <QImage>

// The icon drawn at one size in pixels (square).
QImage usrPaintProgramIcon(int size);

// The icon at the sizes title bars, task bars and menus ask for.
QIcon usrProgramIcon();

// Makes the icon the application's: every window without an icon of its
// own, child windows and dialogs included, shows it.
void usrInstallProgramIcon();
