#pragma once
// The club's tax period: proposing, starting and adjusting it.
//
// A new tax year saves the ending period's apportionment, stores the new
// period, and starts every current member afresh with one month of his
// present holding, for the month the new period begins in. Members and
// Globals change in one transaction: a failure part-way leaves the club as it
// was, never half reset. Every operation re-reads Globals first, since the tax
// utility may have changed the period meanwhile.

#include "Dates.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class ClubDatabase;

enum class TaxPeriodPurpose {
    AdjustCurrent,  // "Adjust Current Tax Period": the current dates
    NewYear,        // "Set New Tax Year": the proposed next period
};

// Shows the date range dialog with a title and two dates; the dates chosen,
// or nothing for Cancel. The program hands in TfrmHobbDate; tests a script.
using TaxPeriodAsker = std::function<std::optional<TaxPeriod>(const QString& title, const TaxPeriod& shown)>;

// The period after the current one: the old end a year later, starting the
// day after that end a year earlier (29 February becomes 28 February, so a
// period ending 29 February 2004 is followed by 29 February 2004 to 28
// February 2005). With no period set, the tax year that holds today.
// Works on the in-memory copy: re-read Globals first.
TaxPeriod usrTaxProposeNextYear();

// The date range dialog for the purpose, with its title and dates.
std::optional<TaxPeriod> usrTaxPeriodDialog(TaxPeriodPurpose purpose, const TaxPeriodAsker& ask);

// Saves the ending year's apportionment under the name given; true when it
// was saved (a failure is shown and logged by the saver).
using ApportionmentAutoSaver = std::function<bool(const QString& name)>;

// Starts the next tax period. Automatic: the proposed period, without asking
// (a subscription allocation beyond the period). Otherwise the treasurer
// chooses the dates and confirms. True when the new period was started;
// failures are shown and logged. The ending year's apportionment is saved
// first, by the saver given (the tax utility saves its apportionment page's
// members of the year) or else from every member's tax units.
bool usrTaxStartNewYear(ClubDatabase& database, bool automatic, const TaxPeriodAsker& ask = {},
                        const ApportionmentAutoSaver& autoSave = {});

// Changes the dates of the current period after asking; units, percentages
// and the last allocation stay as they are. True when the dates were changed.
bool usrTaxAdjustPeriod(ClubDatabase& database, const TaxPeriodAsker& ask);

// Before allocating subscriptions for a month beyond the period: credits the
// old period up to its last month and starts the next period automatically.
// Does nothing when the month lies within the period as stored now (the tax
// utility, or an earlier allocation, may have started it already). True when
// the allocation may go on.
bool usrTaxAllocationBeyondPeriod(ClubDatabase& database, int month, int year);

// The Debug command's last step: asks "Reset tax liability tracking to begin
// %s, %s?" and on Yes records the month as the last allocation, forced.
// True when it was recorded; a failure is shown and logged.
bool usrSetLastAllocationStart(ClubDatabase& database, int month, int year);
