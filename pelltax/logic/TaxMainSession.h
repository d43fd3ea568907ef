#pragma once
// What the tax utility's main window works on for the whole run: the report
// tax year and the saved one, the active apportionment, the club tax period,
// the option flags, and the commands that change them. No widgets: the window
// shows this state and forwards clicks here; questions go through the
// Messenger and the date range dialog through an asker it is handed.

#include "AppliedApportionment.h"
#include "Dates.h"
#include "MemberShares.h"
#include "ProgramSettings.h"
#include "TaxYear.h"
#include "YearRecords.h"

#include <QString>
#include <functional>

class ClubDatabase;

struct TaxOptionFlags {
    bool indexation = true;
    bool viewCgCalculation = true;
    bool viewTaperRelief = true;
};

class TaxMainSession {
public:
    explicit TaxMainSession(ClubDatabase& database);

    // Start-up from reading Globals on: the report tax year becomes the club
    // tax period, then the saved year and apportionment replace it when the
    // settings file holds them and restoring is on; the year is applied.
    void usrStartup();
    // Shutdown: the restore flag, and while it is on the report tax year and
    // the apportionment, written to the settings file.
    void usrWriteTaxYearSettings();

    // Reads the club tax period and last allocation from Globals (a missing
    // row is created). Raises PellError "[usrGlobalRead] ...".
    void usrGlobalRead();
    // Applies a report tax year: logs it, sets the caption, clears every
    // member's liability percentage, chooses the apportionment (asking where
    // the club's rules ask), sets the "Investment" rate and recalculates.
    // Raises PellError "[acmDateRangeApply] ...".
    void acmDateRangeApply(const TaxPeriod& year);

    // Leaving the Tax Year page with the boxes as given: true when the page
    // may be left. A changed year is confirmed where needed and applied; a
    // refused one leaves the report tax year as it was (the window puts it
    // back into the boxes).
    bool usrLeaveTaxYearPage(const TaxPeriod& boxes);

    // "New Tax Year" and "Adjust Tax Period", through the club tax service
    // the main program uses. On success the report tax year becomes the new
    // period and is applied. True when the period changed.
    bool usrTaxStartNewYear(const TaxPeriodAsker& ask);
    bool usrTaxAdjustPeriod(const TaxPeriodAsker& ask);
    // "Reset" on the Apportionment page: the report tax year becomes the club
    // tax period again, applied with the percentages from the tax units.
    // Raises PellError as acmDateRangeApply.
    void usrApplyCurrentTaxYear();

    // The applied year's percentages: what every page, form and summary
    // works from (AppliedApportionment.h).
    AppliedApportionment& applied() { return m_applied; }
    const AppliedApportionment& applied() const { return m_applied; }

    // The year's records as the Dividends and Interest pages show them, read
    // when the year was applied or the window last activated, with the
    // classification as it stands.
    const YearRecords& yearRecords() const { return m_records; }
    // The window was activated: the records are read again (the other program
    // may have changed them) and the pages refreshed. False when the share
    // transactions changed too: the gains need the year applied again.
    // Raises PellError.
    bool usrRereadYearRecords();
    // A classification was stored: the held records take it up.
    void usrRereadClassification();
    // The club's figures for the forms and summaries: the held records'
    // totals and the Capital Gains page's total. Raises PellError.
    ClubTaxTotals usrYearFigures() const;
    // Before printing: when the tables no longer hold the records the pages
    // show, says so and offers to apply the year again. True when printing
    // may go on with the figures shown; false after the year's records were
    // read again and its totals and gains recalculated (the apportionment
    // stays as set; the treasurer checks the pages before printing). Raises
    // PellError.
    bool usrConfirmYearRecords();

    // The bottom bar while the boxes change (aceReportYearChange).
    QString usrReportYearLabel(const TaxPeriod& boxes) const;
    QString usrApportionmentLabel(const TaxPeriod& boxes) const;

    const TaxPeriod& reportYear() const { return m_reportYear; }
    ClubDatabase& database() const { return m_database; }
    TaxPeriod clubPeriod() const;
    bool clubPeriodSet() const;
    QString taxPeriodText() const;       // "Tax Period: ..." without its caption
    QString lastAllocationText() const;  // "Last Subs. Allocation: ..." without its caption
    const QString& apportionment() const { return m_apportionment; }
    // The Apportionment page names the percentages it has set.
    void setApportionment(const QString& name);
    const QString& caption() const { return m_caption; }
    bool investmentRateEnabled() const { return m_investmentRate; }
    bool restoreOnStartup() const { return m_restoreOnStartup; }
    void setRestoreOnStartup(bool on) { m_restoreOnStartup = on; }
    const QDate& periodEndAtStartup() const { return m_periodEndAtStartup; }
    TaxOptionFlags& options() { return m_options; }
    // The preview window's place and zoom, read from "PREVIEW_TAX" at start-up.
    const PreviewSettings& previewSettings() const { return m_preview; }

    // The recalculations a new report year triggers; the pages that own them
    // fill these in.
    std::function<void()> recalculateDividends;
    std::function<void()> recalculateInterest;
    std::function<void()> recalculateGains;
    // Puts a saved profile back while a report year is applied, without the
    // "Restore?" question; the Apportionment page hands in its restore, which
    // asks about members outside the year and undoes a failure. Unset: the
    // profile's percentages are set for whichever members it names.
    std::function<bool(const QString& name)> restoreApportionment;
    // Saves the ending year's apportionment when "New Tax Year" starts the
    // next; the Apportionment page hands in its automatic save (the year's
    // members, never over a saved profile). Unset: the shared service saves
    // every member's share of the tax units.
    std::function<bool(const QString& name)> saveApportionmentAtYearEnd;
    // Called after every change of the report tax year or the club period.
    std::function<void()> changed;

private:
    QString chooseApportionment() const;
    void clearLiabilityPercentages();
    void applyApportionment(const QString& name);
    void notify() const;

    ClubDatabase& m_database;
    TaxPeriod m_reportYear;
    TaxPeriod m_savedYear;  // none: both dates null
    QString m_savedApportionment;
    QString m_apportionment;
    QString m_caption;
    QDate m_periodEndAtStartup;
    bool m_restoreOnStartup = true;
    bool m_starting = false;
    bool m_currentYearMode = false;
    bool m_investmentRate = true;
    TaxOptionFlags m_options;
    PreviewSettings m_preview;
    AppliedApportionment m_applied;
    YearRecords m_records;
};
