/*
 * Runs one press of the Print Forms button. PrintingMark holds the printing flag for the whole
 * run, and confirmPrinting asks the questions first. printSide reads the form run and hands the
 * files to the printer library; printSummary reads the summary data and passes it to showSummary.
 * Any PellError from reading or writing ends the run with one warning and one log line.
 */
#include "PrintForms.h"

#include "ErrorLog.h"
#include "FormRunReader.h"
#include "Messenger.h"
#include "PellError.h"
#include "ShareOut.h"
#include "TaxMainSession.h"
#include "Texts.h"

namespace {

// Clears the printing mark however the run ends.
class PrintingMark {
public:
    // The constructor sets the flag and the destructor clears it, covering the early return after
    // a refused question and any exception.
    explicit PrintingMark(bool& mark) : m_mark(mark) { m_mark = true; }
    ~PrintingMark() { m_mark = false; }
    PrintingMark(const PrintingMark&) = delete;
    PrintingMark& operator=(const PrintingMark&) = delete;

private:
    bool& m_mark;
};

}  // namespace

PrintForms::PrintForms(TaxMainSession& session, const QString& programFolder)
    : m_session(session), m_database(session.database()), m_programFolder(programFolder)
{
}

bool PrintForms::confirmPrinting()
{
    if (!m_session.usrConfirmYearRecords())
        return false;
    const qint64 total = usrPercentTotalHundredths(m_session.applied().shares());
    // The total is in hundredths of a percent: 10000 means 100.00 % and passes without a question,
    // as does 0; any other total asks.
    if (total == 0 || total == 10000)
        return true;
    // Hundredths become a two-place percentage, so 9950 is shown as "99.50".
    const QString percent = QString::number(double(total) / 100, 'f', 2);
    return usrConfirm(QStringLiteral("The members' liability percentages total %1 %, not 100.00 %.").arg(percent)
                      + pell::kLineBreak + pell::kLineBreak
                      + QStringLiteral("The forms will share out %1 % of the club's figures.  Print anyway?").arg(percent));
}

void PrintForms::acePrintForms(const PrintFormsChoice& choice, const TaxPeriod& year)
{
    // Set before the questions, so the row-change handlers keep off the tables while a question
    // waits too.
    PrintingMark mark(m_printing);
    try {
        if (!confirmPrinting())
            return;
        switch (choice.page) {
        case TaxFormPage::PageOne:
            printSide(1, choice, year);
            break;
        case TaxFormPage::PageTwo:
            printSide(2, choice, year);
            break;
        case TaxFormPage::Summary:
            printSummary(TaxSummaryKind::Summary, choice, year);
            break;
        case TaxFormPage::SummarySlips:
            printSummary(TaxSummaryKind::Slips, choice, year);
            break;
        }
    } catch (const PellError& e) {
        // Only PellError is caught here; the printing flag is still cleared by mark as the
        // function returns.
        usrShowWarning(QStringLiteral("Error printing forms - ") + pell::kLineBreak + e.message());
        usrWriteToLog(QStringLiteral("acePrintForms: ") + e.message());
    }
}

// Everything is read before the files are written and the library called,
// so no table is open while its preview or print dialog waits.
void PrintForms::printSide(int side, const PrintFormsChoice& choice, const TaxPeriod& year)
{
    const pelltax::FormRun run = pelltax::usrReadFormRun(m_database, m_session.usrYearFigures(), m_session.applied(),
                                                         year, choice.official, choice.formDate,
                                                         choice.selectedMemberId);
    const QString withoutRow = pelltax::usrFormAmountsWithoutRow(run);
    // Amounts without a row are shown and logged, but the run goes on and the forms are still
    // produced.
    if (!withoutRow.isEmpty()) {
        usrShowWarning(withoutRow);
        usrWriteToLog(QStringLiteral("acePrintForms: ") + withoutRow);
    }
    const std::vector<pelltax::FormGainsRow> gains =
        side == 2 ? pelltax::usrReadFormGainsRows(m_database) : std::vector<pelltax::FormGainsRow>{};
    // acmPrintFormSide has already shown and logged a failed file write, so its answer is not used
    // here.
    pelltax::acmPrintFormSide(m_programFolder, run, gains, {side, choice.preview, choice.totals}, printer);
}

void PrintForms::printSummary(TaxSummaryKind kind, const PrintFormsChoice& choice, const TaxPeriod& year)
{
    const TaxSummaryData data =
        usrReadTaxSummary(m_database, m_session.applied(), kind, year, m_session.usrYearFigures(),
                          choice.official.office, choice.official.name, choice.selectedMemberId);
    // With no showSummary handed in, the data is read but nothing is shown.
    if (showSummary)
        showSummary(data, choice.preview);
}
