#pragma once
// How a field of the form files becomes what the certificate prints: the
// choice of layout by year, the character boxes of the 2009 side 1 (tax and
// employer references, dates), the name split, the side 2 dates and the
// figure pictures. Pure functions, so each rule is tested as a table.

#include <QString>
#include <QStringList>

#include <utility>

namespace taxprint {

// True when the year text (STATIC_YEAR of the first member line) asks for
// the forms used up to 2008. Compared as text, as the forms always were:
// for four-digit years it is the numeric comparison.
bool usrUsesOldLayouts(const QString& yearText);

// Ten boxes of the taxpayer's reference: capitals, spaces removed, padded
// with spaces; characters beyond the tenth are not printed.
QStringList usrTaxRefBoxes(const QString& taxRef);

// Thirteen boxes of the employer PAYE reference: capitals, spaces removed,
// the slash dropped when it is the fourth character (the form prints its own
// between the third and fourth boxes), padded with spaces.
QStringList usrEmployerRefBoxes(const QString& employerRef);

// A name in capitals split at its last space into first names and surname;
// a name without a space is all surname.
std::pair<QString, QString> usrSplitFormName(const QString& name);

// Eight boxes of a date written "dd mm yyyy" with any spaces: the spaces
// removed and the characters one per box; all empty when nothing remains.
QStringList usrDateBoxes(const QString& spacedDate);

// A side 2 date on the 2009 form: spaces removed, then "/" after the second
// and fourth characters ("14    03    2009" -> "14/03/2009"); empty stays empty.
QString usrGainsDateText(const QString& spacedDate);

// The percentage as "#0.00 %"; nothing for an empty field or a single space.
QString usrPercentText(const QString& percentField);

// "#,##0.00" (side 1) and "#,0.00" (side 2) write the same: grouped
// thousands, two decimals, "-" in front of a negative amount.
QString usrFormFigure(double pounds);

}  // namespace taxprint
