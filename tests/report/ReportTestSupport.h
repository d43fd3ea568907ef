#pragma once
// Small reports for the report engine tests.

#include "BandLayout.h"
#include "ReportModel.h"

#include <QStringList>

namespace pell::report::test {

// A members' holdings list: name, units held and value, grouped by status.
struct MemberRow {
    QString status;  // "Current" or "Former"
    QString name;
    double units = 0;
    double value = 0;
};

// The rows must outlive the layout: the bands read them as they are made.
// A4 holdings report with page header (title, "Page %d of %d"), column
// headings, one group per status with its totals, and the club total at the
// end. The totals are added up here, as the caller's logic does.
BandReport holdingsReport(const std::vector<MemberRow>& rows);

// Enough members for a report of exactly two pages, with a pound sign,
// markup characters and a brace among the names.
std::vector<MemberRow> twoPagesOfMembers();

// One page of every kind of item: texts in several fonts and alignments,
// rules in three styles, boxes, a picture; and a second page in landscape.
ReportDocument everyKindOfItem();

// A whole file's bytes (empty when it cannot be read).
QByteArray readAll(const QString& path);

}  // namespace pell::report::test
