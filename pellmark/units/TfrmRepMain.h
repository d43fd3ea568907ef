#pragma once
// The report window of the unit valuation report: one run produces the
// report from the valuation's work tables and sends it to the preview
// window, the printer, or the archive file with its web copy. Each run uses
// a window of its own, as the valuation makes one for every Print, Preview
// and save.
//
// Main menu Assets > "&Unit Valuation Report" shows the archived copy of the
// last saved valuation (usrShowUnitValReport).

#include "ReportModel.h"
#include "UnitValuationData.h"

class ClubDatabase;
class QWidget;

class TfrmRepMain {
public:
    TfrmRepMain(ClubDatabase& database, QWidget* parent);

    // Produces the report of the work tables: the sales and dividends of the
    // period, the note under the title, the cash line from the ledger
    // balances when useLedgerCash is set. archive wins over toScreen; with
    // neither the print dialog comes up. Raises PellError.
    void usrRunReport(bool toScreen, bool archive, bool useLedgerCash, const ReportPeriod& period,
                      const QStringList& note, double dealingBalance, double adminBalance);

    // The pages of the last run.
    const pell::report::ReportDocument& document() const { return m_document; }

private:
    void print();

    ClubDatabase& m_database;
    QWidget* m_parent;
    pell::report::ReportDocument m_document;
};

// Shows the current unit valuation report from its archive, or tells the
// treasurer there is none yet.
void usrShowUnitValReport(QWidget* parent);
