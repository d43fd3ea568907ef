#pragma once
// Printing a saved report: every page, each on paper of its own size, the
// number of copies asked for.

#include "QrpReader.h"

class QPrinter;

namespace hobb {

// Prints document on printer. Raises PellError when the printer cannot be
// started or reports an error after the last page.
void printQrp(const QrpDocument& document, QPrinter& printer, int copies);

}  // namespace hobb
