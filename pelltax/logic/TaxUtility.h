#pragma once
// The tax utility's name, version and the texts it hands the shared club tax
// service.

#include "TaxProgram.h"

#include <QString>

namespace pelltax {
inline const QString kCaption = QStringLiteral("Pellmark Tax Utility (UK)");
inline const QString kLogTag = QStringLiteral("PellTax");
inline const QString kVersion = QStringLiteral("2.7 (4A3)");
inline const QString kLockName = QStringLiteral("PellTaxOpen");
inline const QString kHelpFile = QStringLiteral("PellTaxHelp.htm");
inline const QString kSectionGeneral = QStringLiteral("TAX_GENERAL");
// Where the tax utility's preview window was last left.
inline const QString kSectionPreview = QStringLiteral("PREVIEW_TAX");
inline const QString kSectionVersion = QStringLiteral("TAX_VERSION");
inline const QString kPreviewSection = QStringLiteral("PREVIEW_TAX");
// The key has always begun with a space; the saved settings of every club
// carry it so.
inline const QString kKeyRestore = QStringLiteral(" RestoreYearOnStartup");
inline const QString kKeyYearStart = QStringLiteral("Report_Year_Start_Date");
inline const QString kKeyYearEnd = QStringLiteral("Report_Year_End_Date");
inline const QString kKeyApportionment = QStringLiteral("Apportionment");
inline const QString kUntitled = QStringLiteral("Untitled");
inline const QString kCurrentTaxYear = QStringLiteral("Current Tax Year");
}  // namespace pelltax

// The tax utility's own words for the shared tax period operations.
TaxProgramTexts usrPelltaxTaxTexts();
