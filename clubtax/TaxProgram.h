#pragma once
// What differs between the two programs that run the club tax service.
//
// The main program and the tax utility start a new tax year, adjust the
// period and keep the last allocation month through the same code, so that
// the club's rules are written once. Each program has always spoken in its
// own words, though: its dialog titles and questions, the text a failed
// period store raises and the names its log lines start with. Each program
// installs its own texts once at start-up, as it installs its Messenger; the
// main program's are in place until then.

#include "Dates.h"

#include <QDate>
#include <QString>
#include <functional>

struct TaxProgramTexts {
    QString newYearTitle;       // the date range dialog's caption for a new tax year
    QString adjustTitle;        // ... and for adjusting the period
    QString newYearQuestion;    // "%1": the period, "dd.MM.yyyy to dd.MM.yyyy"
    QString adjustQuestion;     // "%1": as above
    QString adjustLog;          // "%1", "%2": the new start and end; empty: not logged
    QString newYearFailure;     // shown before the failure's message
    QString newYearFailureLog;  // logged before the failure's message
    QString savePeriodFailure;  // raised before the failure's message by usrTaxSavePeriod
    QString lastAllocationLog;  // log prefix of usrUpdateLastAllocationDate
    QString resetMembersLog;    // log prefix of usrResetMemberTaxValues
    // The period proposed for a new tax year when the club has none yet.
    std::function<TaxPeriod(const QDate& today)> periodWithoutOne;
    // Whether the ending year's auto-save leaves an apportionment already
    // saved under the same name alone (the tax utility's profiles may have
    // been edited by hand) rather than replacing it.
    bool keepExistingAutoSave = false;
};

// The main program's texts.
const TaxProgramTexts& usrPellmarkTaxTexts();

// The texts of the program running; the main program's until another is
// installed.
const TaxProgramTexts& taxProgramTexts();
void usrInstallTaxProgramTexts(const TaxProgramTexts& texts);
