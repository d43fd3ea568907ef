#pragma once
// The five lists of File > "Data Export", built from the club's tables into
// lines of delimited text that a spreadsheet reads: members, assets, asset
// transactions and the two ledgers. Codes become words, amounts are written
// with fixed decimals, and a few columns come from the side data in the
// settings file (a member's tax references, an asset's rebase value, a
// reorganisation's ratio, the tax treatment of dividends and interest).
//
// Nothing here shows anything: a failure is raised as PellError for the
// export session to report.

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

class ClubDatabase;

enum class ExportList {
    MembersCurrent,
    MembersAll,
    AssetsCurrent,
    AssetsAll,
    AssetTransactions,
    DealingLedger,
    AdminLedger,
};

// How dates are written: day, month and four-digit year joined by the
// separator, or month first when the program's short date does not begin
// with the day. An empty date is an empty value.
struct ExportDatePattern {
    QChar separator = QLatin1Char('/');
    bool dayFirst = true;
    QString text(const QDate& date) const;
};

struct ExportOptions {
    ExportList list = ExportList::MembersCurrent;
    QChar separator = QLatin1Char(',');
    bool quoteValues = true;
    bool titleLine = true;
    ExportDatePattern dates;
};

// The list's name in the failure message: "Member Details", "Assets
// Details", "Asset Transactions", "Dealing Ledger" or "Admin Ledger".
QString usrExportListName(ExportList list);

// One value as written: typed text a spreadsheet would run as a formula
// opened with an apostrophe (CsvText.h), then, with quoting on, wrapped in
// double quotes with every double quote inside doubled, so that a
// spreadsheet reads it back whole; with quoting off, as it is.
QString usrExportValue(const QString& value, bool quoteValues);

// The lines of the chosen list (title line first when asked for), without
// line ends. Raises PellError.
QStringList usrBuildExportLines(ClubDatabase& database, const ExportOptions& options);

// The word for a share transaction code ("Consolidation" for a "C" that
// takes shares away, "Split" for one that adds them), and for a ledger code
// its "Income"/"Expense" type and its sub-type; empty for an unknown code.
QString usrExportTransactionWord(const QString& code, qint64 sharesBought);
QString usrExportDealingType(const QString& code);
QString usrExportDealingSubType(const QString& code);
QString usrExportAdminType(const QString& code);
QString usrExportAdminSubType(const QString& code);
