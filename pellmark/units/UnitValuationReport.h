#pragma once
// The unit valuation report laid out as pages: the club's record of one
// valuation. Four sections one below the other - the investments sold in
// the period, the assets at their new prices with the valuation summary,
// the dividends received in the period, and every member's position at the
// new unit value - under a page header with the print date, the title, the
// page count and the treasurer's note, over a footer with the club's name
// and the program's signature.
//
// The layout only places what UnitValuationData holds; it reads no table
// and draws on no screen.

#include "ReportModel.h"
#include "UnitValuationData.h"

#include <QDate>

// The report's title, also the document's name.
inline const QString kUnitValuationTitle = QStringLiteral("Unit Valuation Report");

pell::report::ReportDocument usrLayoutUnitValuation(const UnitValuationData& data,
                                                    const UnitValuationOptions& options,
                                                    const QDate& printed = QDate::currentDate());

// The current unit valuation report: "UnitVal.raf" in the current reports
// folder, and its web copy "UnitVal.html" beside it.
QString usrUnitValuationArchivePath();
QString usrUnitValuationWebPath();

// Writes the web copy, then the archive, each replacing the last
// valuation's file. Raises PellError.
void usrArchiveUnitValuation(const pell::report::ReportDocument& document);
