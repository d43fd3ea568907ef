#pragma once
// The club the Print Forms tests print for, written straight into the tables
// and the settings file: the year 6 April 2007 to 5 April 2008, Bob Brown
// 40 % and Ann Smith 60 % in the print members view, Carl Zed 0 % outside
// it; UK dividends of 1,000.05 with a 111.12 credit; a printable gain of
// 1,000.00 on Acme plc and a 500.00 gain on Bolt Ltd not to be printed.

#include "AppliedApportionment.h"
#include "ClubDatabase.h"
#include "Dates.h"
#include "MemberTaxDetails.h"
#include "Table.h"
#include "TaxFixtures.h"

#include <QDate>

namespace formclub {

inline const TaxPeriod kYear{QDate(2007, 4, 6), QDate(2008, 4, 5)};

inline void setMember(ClubDatabase& db, int id, const QString& last, const QString& first, double percent,
                      const QDate& joined, const QString& address)
{
    // Tax units in the proportion of the percentages, so applying the year
    // ("Current Tax Year") gives the same percentages again.
    addTaxMember(db, {id, joined, false, 10, percent, percent});
    Table members(db, QStringLiteral("Members"));
    members.findKey({id});
    members.edit();
    members.setValue("MEM_L_NAME", last);
    members.setValue("MEM_F_NAME", first);
    members.setValue("MEM_ADDRESS", address);
    members.post();
}

inline void addGain(ClubDatabase& db, int id, const QString& share, double gain, bool print)
{
    Table gains(db, QStringLiteral("Gains"));
    gains.insert();
    gains.setValue("GAINS_ID", id);
    gains.setValue("GAINS_DATE_SOLD", QDate(2007, 10, 1));
    gains.setValue("GAINS_DATE_BOUGHT", QDate(1997, 5, 1));
    gains.setValue("GAINS_NUM_SHARES", 100);
    gains.setValue("GAINS_SHARE_NAME", share);
    gains.setValue("GAINS_SHARE_DESC", QStringLiteral("Ord"));
    gains.setValue("GAINS_NETT", gain + 2000);
    gains.setValue("GAINS_GAIN", gain);
    gains.setValue("GAINS_LOSS", 0.0);
    gains.setValue("GAINS_PRINT", print);
    gains.post();
}

inline void build(ClubDatabase& db, bool withGains = true)
{
    Table globals(db, QStringLiteral("Globals"));
    if (globals.first())
        globals.edit();
    else
        globals.insert();
    globals.setValue("G_CLUB_NAME", QStringLiteral("Ashby Investors"));
    globals.post();
    setMember(db, 1, QStringLiteral("Smith"), QStringLiteral("Ann"), 60, QDate(1995, 3, 1),
              QStringLiteral("1 High Street\r\nAshby\r\nAB1 2CD"));
    setMember(db, 2, QStringLiteral("Brown"), QStringLiteral("Bob"), 40, QDate(2001, 1, 1),
              QStringLiteral("Flat 2\r\nMill Lane, LE65 1AB"));
    setMember(db, 3, QStringLiteral("Zed"), QStringLiteral("Carl"), 0, QDate(2001, 1, 1), QString());
    aceMemberDetailSave(1, MemberDetail::TaxOffice, QStringLiteral("Leicester"));
    aceMemberDetailSave(1, MemberDetail::TaxRef, QStringLiteral("123/45678"));
    aceMemberDetailSave(1, MemberDetail::NINumber, QStringLiteral("AB 12 34 56 C"));
    Table history(db, QStringLiteral("ShrHist"));
    history.insert();
    history.setValue("SHH_SHARE_ID", 1);
    history.setValue("SHH_TRANS_DATE", QDate(2007, 6, 1));
    history.setValue("SHH_TRANS_TYPE", QStringLiteral("D"));
    history.setValue("SHH_DIVIDEND_AMOUNT", 1000.05);
    history.setValue("SHH_DIV_TAX_CREDIT", 111.12);
    history.post();
    if (withGains) {
        addGain(db, 1, QStringLiteral("Acme plc"), 1000, true);
        addGain(db, 2, QStringLiteral("Bolt Ltd"), 500, false);
    }
}

// The percentages as the fixture stored them, as applying the year would
// hold them.
inline AppliedApportionment storedApportionment(ClubDatabase& db)
{
    std::vector<std::pair<qint64, double>> percents;
    Table members(db, QStringLiteral("Members"));
    for (bool ok = members.first(); ok; ok = members.next())
        percents.emplace_back(members.asInt("MEMBER_ID"), members.asFloat("MEM_TAX_LIAB_PERCENT"));
    AppliedApportionment applied;
    applied.setPercentages(percents);
    return applied;
}

}  // namespace formclub
