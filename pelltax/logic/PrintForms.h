#pragma once
// What "Preview" and "Print    " on the Print Forms page do (acePrintForms):
// a form side written to the two data files and handed to the printer
// library, or one of the tax utility's own summaries. No widgets: the page
// gathers the treasurer's choices into a PrintFormsChoice and hands in how a
// summary is shown.

#include "Dates.h"
#include "FormDataFiles.h"
#include "PrintFormSide.h"
#include "SummaryReportData.h"

#include <functional>
#include <optional>

class ClubDatabase;
class TaxMainSession;

// The "Tax Form Pages" radio buttons.
enum class TaxFormPage { PageOne, PageTwo, Summary, SummarySlips };

struct PrintFormsChoice {
    TaxFormPage page = TaxFormPage::PageOne;
    bool preview = true;                    // "Preview", or "Print    "
    bool totals = true;                     // "Print CGT Totals"
    std::optional<qint64> selectedMemberId; // "Selected Member": the grid's member
    QDate formDate;                         // "Form Date"
    pelltax::FormOfficial official;         // the Official page's boxes now
};

class PrintForms {
public:
    // The forms print the figures and percentages the session holds for
    // its applied year, never what the tables hold at the moment of printing.
    PrintForms(TaxMainSession& session, const QString& programFolder);

    // The printer library's six calls; tests hand in one that counts.
    pelltax::TaxFormPrinterFn printer = pelltax::usrCallTaxFormPrinter;
    // Shows (preview) or prints a summary; the page hands in the report kit's.
    std::function<void(const TaxSummaryData& data, bool preview)> showSummary;

    // One press of the button for the report tax year. A failure is shown as
    // "Error printing forms - " and logged as "acePrintForms: ".
    void acePrintForms(const PrintFormsChoice& choice, const TaxPeriod& year);

    // Set while a run is under way: the handlers that follow row changes
    // leave the tables alone meanwhile.
    bool printing() const { return m_printing; }

private:
    void printSide(int side, const PrintFormsChoice& choice, const TaxPeriod& year);
    void printSummary(TaxSummaryKind kind, const PrintFormsChoice& choice, const TaxPeriod& year);
    // The questions before anything is printed: the year's records changed
    // since they were shown, and percentages that do not total 100.00.
    bool confirmPrinting();

    TaxMainSession& m_session;
    ClubDatabase& m_database;
    QString m_programFolder;
    bool m_printing = false;
};
