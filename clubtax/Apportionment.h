#pragma once
// Saved apportionments: the members' percentages kept by name in the settings
// file, section "TAX_APPORTIONMENT_" + name, key "MEMBER_" + id, value "0.00".
// The tax utility reads them to share out the year's tax.

#include <QDate>
#include <QString>

class ClubDatabase;

// Recomputes the percentages from the tax units and saves them under the
// name, replacing any section of that name; members at 0.00 get no key. A
// failure is shown and logged; true when the apportionment was saved.
bool appApportionmentSave(ClubDatabase& database, const QString& name);

// The name a new tax year saves the ending period's apportionment under:
// "Year End 05/04/04 Auto-Save" for a period ending 5 April 2004. The date
// is day, month and two-digit year joined by the program's date separator,
// the one every other date the program shows uses (usrShortDate), so the
// treasurer finds the name written as he writes dates.
QString usrApportionmentAutoSaveName(const QDate& periodEnd);
