/*
 * Values the competition's shares for the report month and makes the treasurer's changes to the
 * share list. Each operation opens its own Table on CompShr (or CompMem) for one read or change,
 * and the table closes when its scope ends. The report month lives in the shared CompetitionState.
 * usrCompMonthUtil sets or tests it from which months the first share in number order has priced,
 * and usrCompCalcShrRecord reads it to compare a share with the previous month's value or with the
 * stake. The changes catch PellError, show and log it through reportFailure, and return false or
 * nothing; scrip values the share again only after its restated figures are posted.
 */
#include "competition/CompetitionShares.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Messenger.h"
#include "Names.h"
#include "PellError.h"
#include "Rounding.h"
#include "Table.h"
#include "Texts.h"
#include "competition/CompetitionRules.h"
#include "competition/CompetitionState.h"

namespace {

// The two tables this file works on: the shares, and the competitors' entries that hold up to
// kCompSharesPerEntry share numbers each.
const QString kCompShr = QStringLiteral("CompShr");
const QString kCompMem = QStringLiteral("CompMem");

// Shows and logs a failure of an operation the treasurer started.
void reportFailure(const char* routine, const QString& text, bool asError = false)
{
    // A warning unless asError is passed; the log line carries the routine's name in front of the
    // same text.
    if (asError)
        usrShowError(text);
    else
        usrShowWarning(text);
    usrWriteToLog(QLatin1String(routine) + QLatin1Char(' ') + text);
}

bool findShare(Table& shares, int shareId)
{
    // Looks the share up by its number as the key, on the table's own order since no index is set
    // here; false when no share has that number.
    return shares.findKey({shareId});
}

// Which months the first share in number order has priced.
CompPricedMonths pricedMonthsOfReferenceShare(ClubDatabase& database)
{
    // All twelve months stay unpriced when the table has no shares.
    CompPricedMonths priced{};
    Table shares(database, kCompShr);
    if (!shares.first())
        return priced;
    for (int month = 1; month <= 12; ++month) {
        const QString field = usrCompMonthField("CS_PRICE_", month);
        // A month counts as priced when the reference share's price field for it is not blank; the
        // other shares are not looked at.
        priced[size_t(month - 1)] = !shares.isBlank(field);
    }
    return priced;
}

int calendarMonthBefore(const QDate& today)
{
    // Used only as the fallback when the reference share has no price in any month.
    return usrCompPreviousMonth(today.month());
}

QString duplicateNameText(const QString& name)
{
    // Two lines joined by the club's line break, shown for both a new share and an amended one.
    return QStringLiteral("Share name '%1' already in use.").arg(name) + pell::kLineBreak + QStringLiteral("Cannot create duplicate.");
}

// Another share than exceptId already called name (through the name order).
bool nameInUse(ClubDatabase& database, const QString& name, int exceptId)
{
    Table shares(database, kCompShr);
    // Walks the name index from the first match while the name still equals; stopping at the first
    // mismatch relies on equal names lying together in that order.
    shares.setOrder(QStringLiteral("IDX_SHR_NAME"));
    for (bool ok = shares.findKey({name}); ok && shares.asString("CS_SHR_NAME") == name; ok = shares.next())
        if (shares.asInt("CS_UNIQUE_ID") != exceptId)
            return true;
    return false;
}

// The lowest positive share number not yet used.
int lowestFreeShareId(ClubDatabase& database)
{
    Table shares(database, kCompShr);
    // Walks the shares in the table's order, counting up from 1 until a number is skipped. Numbers
    // 1, 2, 4 give 3; 1, 2, 3 give 4; an empty table gives 1.
    int expected = 1;
    for (bool ok = shares.first(); ok; ok = shares.next()) {
        if (shares.asInt("CS_UNIQUE_ID") != expected)
            break;
        ++expected;
    }
    return expected;
}

void setAllHoldings(Table& shares, double startNumber)
{
    // All twelve months get the same holding, so a later month's holding starts from the start
    // number until scrip restates it.
    for (int month = 1; month <= 12; ++month) {
        const QString field = usrCompMonthField("CS_NUM_HELD_", month);
        shares.setValue(field, startNumber);
    }
}

}  // namespace

bool usrCompMonthUtil(ClubDatabase& database, CompMonthQuery query, const QDate& today)
{
    CompetitionState& state = usrCompState();
    // Names the stage reached, for the message when the reference share cannot be read.
    QString step;
    // Only IsFirstMonth gives an answer; the other two queries set the month and return true.
    std::optional<bool> answer;
    try {
        switch (query) {
        case CompMonthQuery::IsFirstMonth: {
            step = QStringLiteral("checking if previous month has price");
            const std::optional<int> first = usrCompFirstMonth(pricedMonthsOfReferenceShare(database));
            // False when no month is priced at all, as there is then no first month to match.
            answer = first && *first == state.reportMonth;
            break;
        }
        case CompMonthQuery::MonthOfLastPrice: {
            step = QStringLiteral("seeking month of last entered price");
            const std::optional<int> last = usrCompLastPricedMonth(pricedMonthsOfReferenceShare(database));
            state.reportMonth = last ? *last : calendarMonthBefore(today);
            break;
        }
        case CompMonthQuery::MonthAfterLastPrice: {
            step = QStringLiteral("seeking month after last entered price");
            const std::optional<int> last = usrCompLastPricedMonth(pricedMonthsOfReferenceShare(database));
            state.reportMonth = last ? usrCompNextMonth(*last) : calendarMonthBefore(today);
            // Only this query marks the month as chosen; MonthOfLastPrice moves it without doing
            // so.
            state.reportMonthChosen = true;
            break;
        }
        }
    } catch (const PellError& e) {
        // Raised again with the stage named, for the caller to catch and report.
        throw PellError(QStringLiteral("usrCompMonthUtil (%1) - %2%3.").arg(step, pell::kLineBreak, e.message()));
    }
    // Checked after every query, IsFirstMonth included, so asking it while the report month is
    // still 0 also raises.
    if (state.reportMonth < 1 || state.reportMonth > 12)
        throw PellError(QStringLiteral("usrCompMonthUtil - Selected month outside expected range : %1.").arg(state.reportMonth));
    return answer.value_or(true);
}

bool usrCompCalcShrRecord(ClubDatabase& database, int shareId)
{
    try {
        Table shares(database, kCompShr);
        if (!findShare(shares, shareId))
            throw PellError(QStringLiteral("Share %1 not found.").arg(usrQuote(QString::number(shareId))));
        // Opens its own table on CompShr through the reference share while this one stays on the
        // share being valued.
        const bool firstMonth = usrCompMonthUtil(database, CompMonthQuery::IsFirstMonth);
        const int month = usrCompState().reportMonth;
        const QString priceField = usrCompMonthField("CS_PRICE_", month);
        // Editing starts before the blank test so that both branches post through the same record.
        shares.edit();
        if (shares.isBlank(priceField)) {
            // Not priced this month: no current figures, the month's own
            // value left as it was.
            shares.clear("CS_VALUE_CURRENT");
            shares.clear("CS_PRICE_CURRENT");
            shares.post();
            return true;
        }
        const QString heldField = usrCompMonthField("CS_NUM_HELD_", month);
        double held = shares.asFloat(heldField);
        // A holding never stored for the month is filled from the start number and kept, so the
        // next valuation finds it.
        if (shares.isNull(heldField)) {
            held = shares.asFloat("CS_SHR_START_NUM");
            shares.setValue(heldField, held);
        }
        // The first month is measured against the stake per share, each later month against the
        // value stored for the month before; a previous month never valued reads as whatever
        // asFloat gives for it.
        const double previousValue = firstMonth ? kCompStakePerShare
                                                : shares.asFloat(usrCompMonthField("CS_VALUE_", usrCompPreviousMonth(month)));
        const double price = shares.asFloat(priceField);
        // Value, change and percentages all come from usrCompShareFigures; only the rounding of
        // the price and holding is done here.
        const CompShareFigures f = usrCompShareFigures(price, held, previousValue);
        shares.setValue(usrCompMonthField("CS_VALUE_", month), f.value);
        shares.setValue("CS_VALUE_CURRENT", f.value);
        shares.setValue("CS_PRICE_CURRENT", round2(price));
        shares.setValue("CS_NUM_HELD_CURRENT", round2(held));
        shares.setValue("CS_VALUE_CHANGE", f.change);
        shares.setValue("CS_VALUE_CHANGE_PERCNT", f.changePercent);
        shares.setValue("CS_VAL_CHANGE_YEAR", f.changeSinceStart);
        shares.setValue("CS_VAL_CHANGE_YEAR_PERCNT", f.changeSinceStartPercent);
        shares.post();
        return true;
    } catch (const PellError& e) {
        reportFailure("usrCompCalcShrRecord", QStringLiteral("Error recalculating share values.") + pell::kLineBreak + e.message());
        return false;
    }
}

bool usrCompCalcShares(ClubDatabase& database, std::optional<int> shareId)
{
    // A message stage only for the single-share call, where one share is valued.
    const QString step = shareId ? QStringLiteral("Calculating share details.") : QString();
    try {
        if (shareId)
            return usrCompCalcShrRecord(database, *shareId);
        // The numbers are gathered and the table closed first, so no read on CompShr stays open
        // while each share is edited through its own table.
        std::vector<int> ids;
        {
            Table shares(database, kCompShr);
            for (bool ok = shares.first(); ok; ok = shares.next())
                ids.push_back(int(shares.asInt("CS_UNIQUE_ID")));
        }
        bool allValued = true;
        for (int id : ids)
            allValued = usrCompCalcShrRecord(database, id) && allValued;
        return allValued;
    } catch (const PellError& e) {
        reportFailure("usrCompCalcShares",
                      QStringLiteral("Error while updating share details.") + pell::kLineBreak + step + pell::kLineBreak + e.message());
        return false;
    }
}

std::optional<int> usrCompNewShare(ClubDatabase& database, const QString& name, double startPricePence)
{
    const QString trimmed = name.trimmed();
    QString step;
    try {
        // Rounded to two places before the start number is worked out and stored.
        const double price = round2(startPricePence);
        // A duplicate is refused with a warning only; it is not logged, since no PellError is
        // raised.
        if (nameInUse(database, trimmed, 0)) {
            usrShowWarning(duplicateNameText(trimmed));
            return std::nullopt;
        }
        const double startNumber = usrCompStartNumber(price);
        // The stage is set before each step that can fail, for the failure message.
        step = QStringLiteral("when setting share id.");
        const int id = lowestFreeShareId(database);
        step = QStringLiteral("when recording entry.");
        Table shares(database, kCompShr);
        shares.insert();
        shares.setValue("CS_UNIQUE_ID", id);
        shares.setValue("CS_SHR_NAME", trimmed);
        shares.setValue("CS_SHR_START_NUM", startNumber);
        shares.setValue("CS_PRICE_START", price);
        // The start number is written to all twelve monthly holdings as well as to the start
        // field.
        setAllHoldings(shares, startNumber);
        shares.post();
        return id;
    } catch (const PellError& e) {
        reportFailure("usrCompNewShare", QStringLiteral("Failed to enter new share - ") + step + pell::kLineBreak + e.message());
        return std::nullopt;
    }
}

bool usrCompAmendShare(ClubDatabase& database, int shareId, const QString& name, double startPricePence)
{
    const QString trimmed = name.trimmed();
    try {
        Table shares(database, kCompShr);
        if (!findShare(shares, shareId))
            throw PellError(QStringLiteral("Share %1 not found.").arg(usrQuote(QString::number(shareId))));
        const double price = round2(startPricePence);
        // Compares the trimmed name and rounded price with what is stored; when both match,
        // nothing is written and no duplicate check is made.
        if (shares.asString("CS_SHR_NAME") == trimmed && shares.asFloat("CS_PRICE_START") == price)
            return true;
        // The read on the found record is dropped before nameInUse opens a second table on
        // CompShr.
        shares.releaseRead();
        // Passing the share's own number lets it keep its name while any other share's use of it
        // is refused.
        if (nameInUse(database, trimmed, shareId)) {
            usrShowWarning(duplicateNameText(trimmed));
            return false;
        }
        const double startNumber = usrCompStartNumber(price);
        shares.edit();
        shares.setValue("CS_SHR_NAME", trimmed);
        shares.setValue("CS_SHR_START_NUM", startNumber);
        shares.setValue("CS_PRICE_START", price);
        // The holdings start again from the new price, scrip or not.
        setAllHoldings(shares, startNumber);
        shares.post();
        return true;
    } catch (const PellError& e) {
        reportFailure("usrCompAmendShare", QStringLiteral("Failed to edit share - ") + pell::kLineBreak + e.message());
        return false;
    }
}

bool usrCompDeleteShare(ClubDatabase& database, int shareId)
{
    try {
        QString name;
        {
            // Each block closes its table before the next opens, and both are closed before the
            // confirmation is asked, so no read is held while the treasurer answers.
            Table shares(database, kCompShr);
            if (!findShare(shares, shareId))
                return false;
            name = shares.asString("CS_SHR_NAME");
        }
        {
            Table entries(database, kCompMem);
            Filter holdsShare;
            // Builds CE_SHR1_ID == id || CE_SHR2_ID == id … over every slot; the first slot starts
            // the chain rather than being or-ed onto an empty Filter.
            for (int slot = 1; slot <= kCompSharesPerEntry; ++slot) {
                const Filter one = Field(QStringLiteral("CE_SHR%1_ID").arg(slot)) == shareId;
                holdsShare = slot == 1 ? one : (holdsShare || one);
            }
            entries.setFilter(holdsShare);
            if (!entries.isEmpty()) {
                usrShowWarning(QStringLiteral("Cannot delete - included in a competitor's entry"));
                return false;
            }
        }
        if (!usrConfirm(QStringLiteral("Delete %1 from competition ?").arg(usrQuote(name))))
            return false;
        // Found again after the answer, as the earlier table is closed; false if the share is gone
        // by then.
        Table shares(database, kCompShr);
        if (!findShare(shares, shareId))
            return false;
        shares.deleteRecord();
        return true;
    } catch (const PellError& e) {
        reportFailure("usrCompDeleteShare", QStringLiteral("Failed to delete share - ") + pell::kLineBreak + e.message());
        return false;
    }
}

bool usrCompScrip(ClubDatabase& database, int shareId, int newShares, int oldShares)
{
    try {
        // Both counts must be positive, which also keeps oldShares from dividing by zero; the
        // refusal goes through reportFailure as an error message.
        if (newShares <= 0 || oldShares <= 0)
            throw PellError(QStringLiteral("Zeros or negative values are not valid."));
        // For example, 1 new for every 2 old gives 0.5, which halves each holding's multiplier.
        const double ratio = double(newShares) / double(oldShares);
        const int reportMonth = usrCompState().reportMonth;
        Table shares(database, kCompShr);
        if (!findShare(shares, shareId))
            throw PellError(QStringLiteral("Share %1 not found.").arg(usrQuote(QString::number(shareId))));
        const QString name = shares.asString("CS_SHR_NAME");

        // Every month first: a ratio that leaves any holding at 0.00 would
        // give a restated price of no meaning (a division by nothing), so it
        // is refused before anything is written.
        std::array<CompScripMonth, 12> restated;
        for (int month = 1; month <= 12; ++month) {
            const double held = shares.asFloat(usrCompMonthField("CS_NUM_HELD_", month));
            // Each month's holding and stored value are restated by usrCompScripMonth with the
            // ratio; nothing is written until every month has passed.
            restated[size_t(month - 1)] = usrCompScripMonth(held, shares.asFloat(usrCompMonthField("CS_VALUE_", month)), ratio);
            if (restated[size_t(month - 1)].held == 0) {
                // The read is dropped before the warning is shown and the scrip is refused.
                shares.releaseRead();
                usrShowWarning(QStringLiteral("Cannot adjust %1 for scrip - receiving %2 for %3 would leave a holding of %4 "
                                              "shares at 0.00.")
                                   .arg(usrQuote(name), QString::number(newShares), QString::number(oldShares),
                                        QString::number(held, 'f', 2)));
                return false;
            }
        }
        // The start number and start price are restated too, and refused on the same terms.
        const CompScripStart start = usrCompScripStart(shares.asFloat("CS_SHR_START_NUM"), ratio);
        if (start.startNumber == 0) {
            shares.releaseRead();
            usrShowWarning(QStringLiteral("Cannot adjust %1 for scrip - receiving %2 for %3 would leave a start number "
                                          "of 0.00.")
                               .arg(usrQuote(name), QString::number(newShares), QString::number(oldShares)));
            return false;
        }

        shares.edit();
        for (int month = 1; month <= 12; ++month) {
            const CompScripMonth& m = restated[size_t(month - 1)];
            shares.setValue(usrCompMonthField("CS_NUM_HELD_", month), m.held);
            const QString priceField = usrCompMonthField("CS_PRICE_", month);
            // Only priced months get a restated price; a blank month stays blank, so it still
            // counts as unpriced.
            if (!shares.isNull(priceField))
                shares.setValue(priceField, m.pricePence);
            // The current holding follows the report month's restated one.
            if (month == reportMonth)
                shares.setValue("CS_NUM_HELD_CURRENT", m.held);
        }
        shares.setValue("CS_SHR_START_NUM", start.startNumber);
        shares.setValue("CS_PRICE_START", start.startPricePence);
        // Marks the share as adjusted for scrip; the flag is only ever set here.
        shares.setValue("CS_SCRIP_APPLIED", true);
        shares.post();
    } catch (const PellError& e) {
        reportFailure("usrCompScrip", QStringLiteral("Error calculating scrip adjustment - ") + pell::kLineBreak + e.message());
        return false;
    }
    // Valued outside the try, after the post; it reports its own failure, and its result is not
    // used here.
    usrCompCalcShrRecord(database, shareId);
    usrShowInfo(QStringLiteral("Scrip adjustment completed."));
    return true;
}

bool usrCompShareExists(ClubDatabase& database, int shareId)
{
    Table shares(database, kCompShr);
    // Opens and closes its own table for the one lookup.
    return findShare(shares, shareId);
}

int usrCompShareCount(ClubDatabase& database)
{
    Table shares(database, kCompShr);
    return int(shares.recordCount());
}
