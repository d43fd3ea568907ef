#pragma once
// acmTaperRelief: a member's taper relief write-up over the rows of Gains,
// saved as "<taper folder>Taper-<year label>-<last>-<first>.rtf" (the names
// kept to letters, digits and spaces, so a name never reaches outside the
// folder). Only for report years ending before 1 January 2009, when taper
// relief still applied; the window asks the shell to open the file.

#include "Dates.h"

#include <QString>
#include <optional>

class ClubDatabase;

// Whether the write-up is offered for the report year.
bool usrTaperReliefApplies(const TaxPeriod& year);

// Writes the member's write-up and gives its path. Raises PellError for a
// member not found or a file that cannot be written. The window hands in the
// member's percentage of the applied apportionment (AppliedApportionment.h):
// the one in Members may have been recomputed by the main program since.
QString acmTaperRelief(ClubDatabase& database, int memberId, const TaxPeriod& year, const QString& taperFolder,
                       std::optional<double> liabilityPercent = std::nullopt);

QString usrTaperWriteUpPath(const QString& taperFolder, const TaxPeriod& year, const QString& lastName,
                            const QString& firstName);
