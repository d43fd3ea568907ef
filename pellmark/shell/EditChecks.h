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
// A date in the short date format, from a plain edit box or a date box;
// otherwise "\"...\" is not a valid date."
bool usrCheckEditDate(QWidget* box, QDate& date);
