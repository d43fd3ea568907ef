#pragma once
// Checks on what the treasurer typed into an edit box. Each returns true when
// the entry is acceptable; otherwise it says what is wrong, puts the focus
// back in the box and returns false.

#include <QDate>
#include <QString>

class QWidget;

// The text without surrounding blanks; empty gives "Please enter a value."
bool usrCheckEditText(QWidget* box, QString& text);
// A number; otherwise "\"...\" is not a valid number."
bool usrCheckEditFloat(QWidget* box, double& value);
// A whole number; the same message.
bool usrCheckEditInteger(QWidget* box, qint64& value);
// A number of shares: a whole number that the tables' 32-bit share counts
// can hold; otherwise the message of usrCheckEditInteger, or
// "\"...\" is out of range: a number of shares must lie between
// -2,147,483,648 and 2,147,483,647."
bool usrCheckEditShareCount(QWidget* box, qint64& value);
// An amount of money or a price: a number within plus or minus a million
// million (10^12), far beyond any club's figures yet well inside what sums of
// them can add up to exactly; otherwise the message of usrCheckEditFloat, or
// "\"...\" is out of range: an amount must lie between -1,000,000,000,000
// and 1,000,000,000,000."
bool usrCheckEditMoney(QWidget* box, double& value);
// A date in the short date format, from a plain edit box or a date box;
// otherwise "\"...\" is not a valid date."
bool usrCheckEditDate(QWidget* box, QDate& date);
