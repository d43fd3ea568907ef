#pragma once
// Small share histories for the engine's tests, written the way a treasurer
// reads a contract note: purchase(id, date, shares, cost in pounds).

#include "ShareGains.h"

#include <QMetaType>

using History = std::vector<ShareTransaction>;

inline ShareTransaction gainsRow(int id, QDate date, char type, qint64 number, double amount)
{
    return ShareTransaction{id, date, type, number, amount, QStringLiteral("Acme Mining")};
}
inline ShareTransaction purchase(int id, QDate date, qint64 number, double cost)
{
    return gainsRow(id, date, 'P', number, cost);
}
inline ShareTransaction sale(int id, QDate date, qint64 number, double proceeds)
{
    return gainsRow(id, date, 'S', number, proceeds);
}
inline ShareTransaction bonus(int id, QDate date, qint64 number)
{
    return gainsRow(id, date, 'B', number, 0);
}
inline ShareTransaction split(int id, QDate date, qint64 number)
{
    return gainsRow(id, date, 'C', number, 0);
}
inline ShareTransaction rights(int id, QDate date, qint64 number, double cost)
{
    return gainsRow(id, date, 'R', number, cost);
}

inline TaxPeriod taxYear(int endYear)
{
    return TaxPeriod{QDate(endYear - 1, 4, 6), QDate(endYear, 4, 5)};
}

// A row as "sold bought number nett gain loss", figures to the penny.
inline QString rowText(const GainRow& r)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(r.dateSold.toString(Qt::ISODate), r.dateBought.toString(Qt::ISODate))
        .arg(r.number)
        .arg(r.nett, 0, 'f', 2)
        .arg(r.gain, 0, 'f', 2)
        .arg(r.loss, 0, 'f', 2);
}

inline QStringList rowTexts(const ShareGainsResult& result)
{
    QStringList out;
    for (const GainRow& r : result.rows)
        out << rowText(r);
    return out;
}

Q_DECLARE_METATYPE(History)
