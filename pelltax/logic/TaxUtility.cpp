/*
 * Builds the tax utility's own texts for the shared tax period operations. The %1 and %2 places
 * are left for the caller to fill. It also gives a rule for the period to use when none is set.
 */
#include "TaxUtility.h"

#include "ReportYear.h"
#include "Texts.h"

TaxProgramTexts usrPelltaxTaxTexts()
{
    TaxProgramTexts t;
    t.newYearTitle = QStringLiteral("New Tax Year");
    t.adjustTitle = QStringLiteral("Adjust Tax Period");
    t.newYearQuestion = QStringLiteral("Set New Tax Year to be \"%1\"?");
    t.adjustQuestion = QStringLiteral("Adjust current Tax Period to be \"%1\"?") + pell::kLineBreak + pell::kLineBreak
                       + QStringLiteral("(Apportionment of tax liabilities not affected.)");
    t.adjustLog = QStringLiteral("Pellmark Tax Year adjusted to \"%1 - %2\"");
    t.newYearFailure = QStringLiteral("Error setting new tax year - ");
    t.newYearFailureLog = QStringLiteral("usrTaxStartNewYear ");
    t.savePeriodFailure = QStringLiteral("Error saving tax year ");
    t.lastAllocationLog = QStringLiteral("usrUpdateLastAllocationDate - ");
    t.resetMembersLog = QStringLiteral("usrResetMemberTaxValues ");
    // With no period set, the period ends at the default year end for today and starts the day
    // after that end one year earlier. An end of 5 April 2020 whose year-earlier date is 5 April
    // 2019 gives 6 April 2019 to 5 April 2020.
    t.periodWithoutOne = [](const QDate& today) {
        const QDate end = usrDefaultTaxYearEnd(today);
        return TaxPeriod{usrOneYearEarlier(end).addDays(1), end};
    };
    t.keepExistingAutoSave = true;
    return t;
}
