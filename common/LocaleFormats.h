#pragma once
// The user's date conventions, read from the system locale.
//
// The club's programs always show dates day first ("dd/mm/yyyy"), but take the
// separator from the system locale so that the treasurer sees the separator he
// is used to. Under a locale whose short date has no numeric separator (for
// example "d MMM yyyy" under LANG=C) the separator is "/".

#include <QChar>
#include <QString>

namespace pell {

// The separator between day, month and year in the system's short date.
QChar dateSeparator();

// The separator between hours, minutes and seconds in the system's time format.
QChar timeSeparator();

// True when the system locale's short date puts the day before the month.
bool systemShortDateIsDayFirst();

// Overrides for tests and for a treasurer's explicit choice; an empty QChar
// returns to the locale's separator.
void setDateSeparatorOverride(QChar separator);
void setTimeSeparatorOverride(QChar separator);

}  // namespace pell
