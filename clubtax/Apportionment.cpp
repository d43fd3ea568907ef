/*
 * Saves the members' tax percentages under a name and builds the name a year-end auto-save uses.
 * Saving runs in three steps: usrStoreTaxPercentages recomputes and commits the percentages in a
 * Members transaction, a fresh table reads each member's figure back rounded to two places, and
 * the nonzero ones replace the named section of the settings file. Any PellError raised on the way
 * is shown, logged and turned into false.
 */
#include "Apportionment.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "LocaleFormats.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "SideData.h"
#include "Table.h"
#include "TaxUnits.h"
#include "Texts.h"

#include <utility>
#include <vector>

bool appApportionmentSave(ClubDatabase& database, const QString& name)
{
    try {
        // Declared outside both blocks so the figures read in the second block survive to build
        // the keys.
        std::vector<std::pair<int, double>> percentages;  // member id, per cent
        {
            // The block ends the transaction after its commit, before the read-back table is
            // opened on the database.
            TableTransaction transaction(database, {QStringLiteral("Members")});
            usrStoreTaxPercentages(transaction);
            transaction.commit();
        }
        {
            Table members(database, QStringLiteral("Members"));
            for (bool ok = members.first(); ok; ok = members.next())
                percentages.emplace_back(static_cast<int>(members.asInt("MEMBER_ID")),
                                         round2(members.asFloat("MEM_TAX_LIAB_PERCENT")));
        }
        QList<QPair<QString, QString>> keys;
        for (const auto& [memberId, percent] : percentages) {
            // Zero and negative percentages get no key, so a member without one reads as holding
            // none.
            if (percent > 0)
                keys.append({QStringLiteral("MEMBER_%1").arg(memberId), QString::number(percent, 'f', 2)});
        }
        clubIniFile().replaceSection(QStringLiteral("TAX_APPORTIONMENT_") + name, keys);
        return true;
    } catch (const PellError& e) {
        usrShowWarning(QStringLiteral("Error saving apportionment") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("appApportionmentSave ") + e.message());
        return false;
    }
}

QString usrApportionmentAutoSaveName(const QDate& periodEnd)
{
    const QChar separator = pell::dateSeparator();
    // With '/' as the separator, 31 December 2010 gives "31/12/10": day and month padded to two
    // digits, year taken modulo 100 and padded.
    const QString date = QStringLiteral("%1%2%3%4%5")
                             .arg(periodEnd.day(), 2, 10, QLatin1Char('0'))
                             .arg(separator)
                             .arg(periodEnd.month(), 2, 10, QLatin1Char('0'))
                             .arg(separator)
                             .arg(periodEnd.year() % 100, 2, 10, QLatin1Char('0'));
    return QStringLiteral("Year End %1 Auto-Save").arg(date);
}
