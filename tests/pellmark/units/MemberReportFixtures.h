#pragma once
// A small club stored in the Members table for the member reports' tests,
// and the members a report prints.

#include "ReportModel.h"

#include <QStringList>

namespace member_report_test {

// Carter still here, Baker gone but owed cash (still current), Adams gone;
// the club's name "Kirkgate Investors".
void storeSmallClub();

// The surnames the report prints, in order, out of the candidates (full
// names start with them).
QStringList printedMembers(const pell::report::ReportDocument& doc, const QStringList& candidates);

}  // namespace member_report_test
