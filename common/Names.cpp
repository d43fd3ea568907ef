/*
 * Formats names for messages, lists and ledger titles from the texts passed in, with no state kept
 * between calls.
 */
#include "Names.h"

QString usrQuote(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString usrFullName(const QString& firstName, const QString& surname)
{
    if (firstName.isEmpty())
        return surname;
    return surname + QStringLiteral(", ") + firstName;
}

QString usrInitialAndSurname(const QString& firstName, const QString& surname)
{
    if (firstName.trimmed().isEmpty())
        return surname;
    // "john" and "Smith" give "J.Smith": only the first character is taken and upper-cased, and
    // the rest of the first name is dropped.
    return QStringLiteral("%1.%2").arg(firstName.left(1).toUpper(), surname);
}

bool usrSameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
