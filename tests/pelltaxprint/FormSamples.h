#pragma once
// Form files as the tax utility writes them, for one member with a chosen
// year and number of gains rows, written out as literal field texts.

#include <QByteArray>
#include <QString>

namespace formsamples {

// One "tax_member.txt" line for member 01 (CR LF ended), year as given.
QByteArray memberFile(const QString& year);

// rowCount "tax_CG.txt" lines for member 01: share "Share 1", "Share 2", ...
// each with club nett 1,000.00, gain 100.00, loss 0.00 and the member's
// 250.00, 25.00, 0.00.
QByteArray gainsFile(int rowCount);

}  // namespace formsamples
