/*
 * Holds the texts of the running program. The main program's texts are built once, on first use.
 * An installed copy, once present, takes their place for every later call to taxProgramTexts, and
 * a further install replaces it.
 */
#include "TaxProgram.h"

#include "Texts.h"

#include <optional>

namespace {

std::optional<TaxProgramTexts>& installed()
{
    static std::optional<TaxProgramTexts> texts;
    return texts;
}

}  // namespace

const TaxProgramTexts& usrPellmarkTaxTexts()
{
    // Built on first call only. adjustLog stays empty, so the main program does not log period
    // adjustments.
    static const TaxProgramTexts texts = [] {
        TaxProgramTexts t;
        t.newYearTitle = QStringLiteral("Set New Tax Year");
        t.adjustTitle = QStringLiteral("Adjust Current Tax Period");
        t.newYearQuestion = QStringLiteral("Set new tax period as \"%1\"?") + pell::kLineBreak + pell::kLineBreak
                            + QStringLiteral("(Members' liabilities will be reset for new period.)");
        t.adjustQuestion = QStringLiteral("Adjust tax period to be \"%1\"?") + pell::kLineBreak + pell::kLineBreak
                           + QStringLiteral("(Members' liabilities for period unchanged.)");
        t.newYearFailure = QStringLiteral("Failed to start new tax year - ") + pell::kLineBreak;
        t.newYearFailureLog = QStringLiteral("TfrmTaxDtl.usrTaxStartNewYear ");
        t.savePeriodFailure = QStringLiteral("Error saving tax year - ");
        t.lastAllocationLog = QStringLiteral("TaxGen - usrUpdateLastAllocationDate - ");
        t.resetMembersLog = QStringLiteral("TfrmTaxDtl.usrResetMemberTaxValues ");
        // With no period set, the proposal is the tax year holding the given day.
        t.periodWithoutOne = [](const QDate& today) { return usrCurrentTaxYear(today); };
        t.keepExistingAutoSave = false;
        return t;
    }();
    return texts;
}

const TaxProgramTexts& taxProgramTexts()
{
    return installed() ? *installed() : usrPellmarkTaxTexts();
}

void usrInstallTaxProgramTexts(const TaxProgramTexts& texts)
{
    installed() = texts;
}
