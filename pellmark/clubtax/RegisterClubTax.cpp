#include "RegisterClubTax.h"

#include "ClubDatabase.h"
#include "Globals.h"
#include "TaxState.h"
#include "TaxYear.h"
#include "TfrmMain.h"
#include "TfrmTaxYearStart.h"
#include "clubtax/TfrmTaxDtl.h"

namespace {

// Puts the tax tracking right by hand: the month chosen becomes the last
// allocation counted into the members' tax units.
void usrSetLastAllocationDate(TfrmMain& mainWindow)
{
    const ClubGlobals& g = clubGlobals();
    const int month = g.taxPeriodSet ? g.taxYearStart.month() : 4;
    TfrmTaxYearStart dialog(month, usrTaxToday().year(), &mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (usrSetLastAllocationStart(hobb(), dialog.month(), dialog.year()))
        mainWindow.usrRefreshAllForms();
}

}  // namespace

void usrRegisterClubTax(TfrmMain& mainWindow)
{
    mainWindow.setHandler(Command::DebugSetLastAllocation, [&mainWindow] { usrSetLastAllocationDate(mainWindow); });
    mainWindow.registerChildWindow(WindowTag::TaxLiability, [] { return new TfrmTaxDtl(hobb()); });
}
