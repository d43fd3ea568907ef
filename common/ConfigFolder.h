#pragma once
// The suite's configuration folder, where the registry stand-in
// "registry.ini" (and the database alias file) live:
// $XDG_CONFIG_HOME/Pellmark/, or ~/.config/Pellmark/ when XDG_CONFIG_HOME is
// not set. The path ends in "/".

#include <QString>

namespace pell {

QString configFolder();

// Creates the folder when it is missing; raises PellError when it cannot.
void makeConfigFolder();

}  // namespace pell
