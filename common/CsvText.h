#pragma once
// Text bound for a spreadsheet through a CSV file (a report's CSV copy, the
// Data Export lists).
//
// A spreadsheet takes a cell that begins with "=", "+", "-" or "@" (or a tab
// or carriage return before one) as a formula and runs it. A member's name
// or a note typed as "=HYPERLINK(...)" must arrive as the text it is, so such
// a text is opened with an apostrophe, which spreadsheets read as "this is
// text" and do not show. Signed figures ("-1,234.56", "+12.5%", "£-3.00")
// stay numbers.

#include <QString>

QString usrCsvTextGuardedAgainstFormula(const QString& text);
