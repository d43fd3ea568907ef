#pragma once
// The club's tax state as the windows show it, and the day the tax rules
// take as "today".
//
// The state itself (period set, start, end, end month and year, whether an
// allocation is recorded and which month) is the in-memory copy of Globals
// (clubGlobals()). Every tax operation re-reads Globals before it works, since
// the tax utility may have changed the period meanwhile, and again after it
// has written. The three texts below are built from that copy each time they
// are asked for, so they always follow the latest change.

#include <QDate>
#include <QString>
#include <functional>

// "dd.MM.yyyy to dd.MM.yyyy", or "None set" when no period is set.
QString usrTaxPeriodText();
// The end month's name, ", " and the end year ("April, 2005"), or "None set".
QString usrTaxPeriodEndText();
// The last allocation's month name, ", " and year, or "None".
QString usrTaxLastAllocationText();

// Today's date for the tax rules: the month before it stands in for a last
// allocation that was never recorded, and its tax year is proposed when no
// period is set. Tests set a fixed day; an empty function goes back to the
// system clock.
QDate usrTaxToday();
void usrSetTaxClock(std::function<QDate()> today);
