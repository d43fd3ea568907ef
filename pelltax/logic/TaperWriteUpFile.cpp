/*
 * Builds one member's taper relief write-up. acmTaperRelief reads the member's names, join date
 * and liability percentage from Members, then collects every Gains row in display order. It hands
 * both to usrTaperReliefWriteUp and saves the resulting lines as RTF at the path
 * usrTaperWriteUpPath builds from the folder, the year label and the two names.
 */
#include "TaperWriteUpFile.h"

#include "PellError.h"
#include "Table.h"
#include "TaperRelief.h"
#include "WriteUpRtf.h"

bool usrTaperReliefApplies(const TaxPeriod& year)
{
    // The comparison is strict: a period ending 31 December 2008 qualifies, while one ending on 1
    // January 2009 or later does not.
    return year.end < QDate(2009, 1, 1);
}

QString usrTaperWriteUpPath(const QString& taperFolder, const TaxPeriod& year, const QString& lastName,
                            const QString& firstName)
{
    return QStringLiteral("%1Taper-%2-%3-%4.rtf")
        .arg(taperFolder, usrReportYearLabel(year.start, year.end), usrWriteUpFileNamePart(lastName),
             usrWriteUpFileNamePart(firstName));
}

QString acmTaperRelief(ClubDatabase& database, int memberId, const TaxPeriod& year, const QString& taperFolder,
                       std::optional<double> liabilityPercent)
{
    TaperMember member;
    {
        // Each Table lives in its own block, so it is destroyed at the end of that block, before
        // the write-up is built and the file is written.
        Table members(database, QStringLiteral("Members"));
        members.setFilter(Field("MEMBER_ID") == memberId);
        if (!members.first())
            throw PellError(QStringLiteral("Member %1 not found").arg(memberId));
        member.lastName = members.asString("MEM_L_NAME");
        member.firstName = members.asString("MEM_F_NAME");
        member.joined = members.asDate("MEM_DATE_JOINED");
        // A percentage handed in wins over the stored one, even when it is 0. MEM_TAX_LIAB_PERCENT
        // is read only when none is given.
        member.liabilityPercent = liabilityPercent.value_or(members.asFloat("MEM_TAX_LIAB_PERCENT"));
    }
    std::vector<TaperGain> rows;
    {
        Table gains(database, QStringLiteral("Gains"));
        gains.setOrder(QStringLiteral("IDX_DISPLAY_ORDER"));
        for (bool ok = gains.first(); ok; ok = gains.next()) {
            rows.push_back(TaperGain{gains.asString("GAINS_SHARE_NAME"), gains.asDate("GAINS_DATE_BOUGHT"),
                                     gains.asDate("GAINS_DATE_SOLD"), gains.asFloat("GAINS_GAIN"),
                                     gains.asFloat("GAINS_LOSS")});
        }
    }
    const TaperWriteUp writeUp = usrTaperReliefWriteUp(member, rows);
    const QString path = usrTaperWriteUpPath(taperFolder, year, member.lastName, member.firstName);
    usrSaveWriteUpRtf(usrRtfLines(writeUp.lines), path);
    return path;
}
