#pragma once
// Pieces of text that the club's messages and stored texts share.

#include <QString>

namespace pell {

// The line break joined into messages, log entries and the texts the
// program stores (an asset's notes, for one): carriage return and line
// feed, as the club's files have always held them. A message box leaves
// the carriage return out on screen only.
inline const QString kLineBreak = QStringLiteral("\r\n");

}  // namespace pell
