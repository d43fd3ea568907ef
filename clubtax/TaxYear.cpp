#include "TaxYear.h"

#include "Apportionment.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Globals.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "Table.h"
#include "SideData.h"
#include "TaxProgram.h"
#include "TaxState.h"
#include "TaxUnits.h"
#include "Texts.h"

namespace {

const QString kMembers = QStringLiteral("Members");
const QString kGlobals = QStringLiteral("Globals");

// Clears every member's tax figures and credits each member who has not left
// with one month of his present holding.
void resetMemberTaxValues(TableTransaction& transaction)
{
    try {
        Table members(transaction, kMembers);
        for (bool ok = members.first(); ok; ok = members.next()) {
            members.edit();
            members.setValue("MEM_TAX_UNITS", 0.0);
            members.setValue("MEM_TAX_LIAB_PERCENT", 0.0);
            if (!members.asBool("MEM_LEFT"))
                members.setValue("MEM_TAX_UNITS", round2(members.asFloat("MEM_TOT_UNITS_HELD")));
            members.post();
        }
    } catch (const PellError& e) {
        usrWriteToLog(taxProgramTexts().resetMembersLog + e.message());
        throw;
    }
}

// Stores the new period, resets the members, recomputes the percentages and
// forces the last allocation to the period's first month, all or nothing.
// The period must still be the one the new one was proposed from: when the
// tax utility has moved it meanwhile, nothing is changed.
void storeNewYear(ClubDatabase& database, const TaxPeriod& newPeriod, const QDate& oldEnd)
{
    TableTransaction transaction(database, {kMembers, kGlobals});
    Table globals(transaction, kGlobals);
    const QDate storedEnd = globals.first() ? globals.asDate("G_TAX_YEAR_END") : QDate();
    if (storedEnd != oldEnd)
        throw PellError(QStringLiteral("The tax period was changed by another program meanwhile; it now ends on %1.")
                            .arg(storedEnd.isValid() ? usrShortDate(storedEnd) : QStringLiteral("no date")));
    usrTaxSavePeriod(globals, newPeriod.end, newPeriod.start, taxProgramTexts().savePeriodFailure);
    resetMemberTaxValues(transaction);
    usrStoreTaxPercentages(transaction);
    globals.first();
    globals.edit();
    globals.setValue("G_ALLOC_MONTH_LAST", newPeriod.start.month());
    globals.setValue("G_ALLOC_YEAR_LAST", newPeriod.start.year());
    globals.post();
    transaction.commit();
}

}  // namespace

TaxPeriod usrTaxProposeNextYear()
{
    const ClubGlobals& g = clubGlobals();
    if (!g.taxPeriodSet)
        return taxProgramTexts().periodWithoutOne(usrTaxToday());
    const QDate end = usrOneYearLater(g.taxYearEnd);
    return {usrOneYearEarlier(end).addDays(1), end};
}

std::optional<TaxPeriod> usrTaxPeriodDialog(TaxPeriodPurpose purpose, const TaxPeriodAsker& ask)
{
    if (!ask)
        return std::nullopt;  // no dialog to ask with: as if cancelled
    const ClubGlobals& g = clubGlobals();
    if (purpose == TaxPeriodPurpose::NewYear)
        return ask(taxProgramTexts().newYearTitle, usrTaxProposeNextYear());
    // With no period yet there is nothing to adjust from; the tax year that
    // holds today is the natural start.
    const TaxPeriod current = g.taxPeriodSet ? TaxPeriod{g.taxYearStart, g.taxYearEnd} : usrCurrentTaxYear(usrTaxToday());
    return ask(taxProgramTexts().adjustTitle, current);
}

bool usrTaxStartNewYear(ClubDatabase& database, bool automatic, const TaxPeriodAsker& ask,
                        const ApportionmentAutoSaver& autoSave)
{
    try {
        usrReadGlobals(database);
    } catch (const PellError& e) {
        usrShowWarning(taxProgramTexts().newYearFailure + e.message());
        usrWriteToLog(taxProgramTexts().newYearFailureLog + e.message());
        return false;
    }
    const ClubGlobals& g = clubGlobals();
    const bool hadPeriod = g.taxPeriodSet;
    const QDate oldEnd = g.taxYearEnd;

    TaxPeriod newPeriod;
    if (automatic) {
        newPeriod = usrTaxProposeNextYear();
    } else {
        const std::optional<TaxPeriod> chosen = usrTaxPeriodDialog(TaxPeriodPurpose::NewYear, ask);
        if (!chosen)
            return false;
        newPeriod = *chosen;
        if (!usrConfirm(taxProgramTexts().newYearQuestion.arg(usrPeriodText(newPeriod.start, newPeriod.end))))
            return false;
    }
    usrWriteToLog(QStringLiteral("Pellmark New Tax Year \"%1 - %2\"%3")
                      .arg(usrShortDate(newPeriod.start), usrShortDate(newPeriod.end),
                           automatic ? QStringLiteral(" auto") : QString()));

    // The ending period's shares are kept before the members are reset: the
    // tax utility apportions that year's tax from them. Without them the
    // reset would lose the year, so a failed save stops here. A club that
    // never had a period has no ending year to keep.
    // The tax utility leaves a profile already saved under the name alone:
    // the treasurer may have adjusted it there by hand.
    const QString autoSaveName = usrApportionmentAutoSaveName(oldEnd);
    const bool keepSaved = taxProgramTexts().keepExistingAutoSave
                           && clubIniFile().sectionExists(QStringLiteral("TAX_APPORTIONMENT_") + autoSaveName);
    if (keepSaved)
        usrWriteToLog(QStringLiteral("Apportionment \"%1\" already saved; left as it is").arg(autoSaveName));
    if (hadPeriod && !keepSaved
        && !(autoSave ? autoSave(autoSaveName) : appApportionmentSave(database, autoSaveName))) {
        usrWriteToLog(taxProgramTexts().newYearFailureLog + QStringLiteral("apportionment not saved; tax period left as it was"));
        return false;
    }

    try {
        storeNewYear(database, newPeriod, oldEnd);
        usrReadGlobals(database);
        return true;
    } catch (const PellError& e) {
        usrShowWarning(taxProgramTexts().newYearFailure + e.message());
        usrWriteToLog(taxProgramTexts().newYearFailureLog + e.message());
        try {
            usrReadGlobals(database);
        } catch (const PellError&) {
            // Already reported: the copy keeps what it held.
        }
        return false;
    }
}

bool usrTaxAdjustPeriod(ClubDatabase& database, const TaxPeriodAsker& ask)
{
    try {
        usrReadGlobals(database);
        const std::optional<TaxPeriod> chosen = usrTaxPeriodDialog(TaxPeriodPurpose::AdjustCurrent, ask);
        if (!chosen)
            return false;
        if (!usrConfirm(taxProgramTexts().adjustQuestion.arg(usrPeriodText(chosen->start, chosen->end))))
            return false;
        if (!taxProgramTexts().adjustLog.isEmpty())
            usrWriteToLog(taxProgramTexts().adjustLog.arg(usrShortDate(chosen->start), usrShortDate(chosen->end)));
        usrTaxSavePeriod(database, chosen->end, chosen->start, taxProgramTexts().savePeriodFailure);
        return true;
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
        return false;
    }
}

bool usrTaxAllocationBeyondPeriod(ClubDatabase& database, int month, int year)
{
    try {
        if (usrTaxMonthInPeriod(database, month, year))
            return true;
        const ClubGlobals& g = clubGlobals();
        usrTaxUpdateMemberMonthUnits(database, g.taxYearEndMonth, g.taxYearEndYear);
    } catch (const PellError& e) {
        // usrTaxUpdateMemberMonthUnits has shown and logged its own failure.
        usrWriteToLog(QStringLiteral("usrTaxAllocationBeyondPeriod ") + e.message());
        return false;
    }
    return usrTaxStartNewYear(database, true);
}

bool usrSetLastAllocationStart(ClubDatabase& database, int month, int year)
{
    try {
        if (!usrConfirm(QStringLiteral("Reset tax liability tracking to begin %1, %2?").arg(usrMonthIdToName(month)).arg(year)))
            return false;
        usrUpdateLastAllocationDate(database, true, month, year);
        return true;
    } catch (const PellError& e) {
        usrReportUntrapped(e.message());
        return false;
    }
}
