#pragma once
// The product's name and version as printed on reports and written to logs.

#include <QString>

namespace pell {
inline const QString kProductTitle = QStringLiteral("Pellmark");
inline const QString kVersionText = QStringLiteral("2.7 (21A4)");
inline const QString kVersionKey = QStringLiteral("27_21A4");
}  // namespace pell

// "Pellmark, ver. 2.7 (21A4)": the signature line printed on reports.
QString usrReportSignature();
