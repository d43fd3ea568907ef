#pragma once
// How names appear in messages, lists and ledger titles.

#include <QString>

// The text in double quotes: messages name members, assets and values this way.
QString usrQuote(const QString& text);

// "Surname, First" or the surname alone when there is no first name.
QString usrFullName(const QString& firstName, const QString& surname);

// "J.Smith": the first name's initial in upper case, ".", and the surname;
// the surname alone when the first name is empty or blank.
QString usrInitialAndSurname(const QString& firstName, const QString& surname);

// Equal without regard to case.
bool usrSameText(const QString& a, const QString& b);
