/*
 * Prefixes an apostrophe to CSV text that a spreadsheet would run as a formula, leaving plain
 * figures as they are.
 */
#include "CsvText.h"

#include <QRegularExpression>

namespace {

// A figure as the program writes it: "-1,234.56", "+12.5%", "£-3.00", "-0.5".
bool isFigure(const QString& text)
{
    // The sign and the pound sign may come in either order, and commas may follow only the first
    // digit.
    static const QRegularExpression figure(QStringLiteral("^[-+]?\u00A3?[-+]?[0-9][0-9,]*(\\.[0-9]+)?%?$"));
    return figure.match(text).hasMatch();
}

}  // namespace

QString usrCsvTextGuardedAgainstFormula(const QString& text)
{
    static const QString starters = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !starters.contains(text.front()) || isFigure(text))
        return text;
    return QLatin1Char('\'') + text;
}
