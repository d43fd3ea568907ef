/*
 * Builds each export list by walking one table in a fixed index order and turning every wanted
 * record into a line of separated, optionally quoted values. usrBuildExportLines picks the list's
 * builder. Each builder names its titles, its filter and one record's values, and hands them to
 * walk, which opens the table, adds the title line when asked for and joins the values through
 * LineWriter and usrExportValue. Codes become words through small lookup tables searched by
 * wordFor, and a few columns are read from the settings file under a key built from the record's
 * id. Every builder returns as many values per record as it has titles, in the same order, so each
 * column sits under its heading.
 */
#include "ExportLists.h"

#include "CsvText.h"
#include "ClubDatabase.h"
#include "Globals.h"
#include "PellError.h"
#include "SideData.h"
#include "Table.h"

#include <functional>

namespace {

// Fixed two decimals with no grouping, so 12.5 becomes "12.50" and 3 becomes "3.00".
QString money(double value)
{
    return QString::number(value, 'f', 2);
}

QString whole(qint64 value)
{
    return QString::number(value);
}

// Joins one record's values (or the titles) into a line.
class LineWriter {
public:
    // Holds a reference to the options, so a writer must not outlive the ExportOptions it was made
    // from; walk makes one per call.
    explicit LineWriter(const ExportOptions& options) : m_options(options) {}
    QString line(const QStringList& values) const
    {
        QString text;
        // The separator goes only between values, never before the first or after the last; an
        // empty list gives an empty line.
        for (int i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += m_options.separator;
            // Titles pass through the same formula guard and quoting as record values.
            text += usrExportValue(values[i], m_options.quoteValues);
        }
        return text;
    }

private:
    const ExportOptions& m_options;
};

// Walks a table in the given order and turns each record that passes
// `wanted` into a line.
QStringList walk(ClubDatabase& database, const ExportOptions& options, const QString& tableName,
                 const QString& order, const QStringList& titles, const std::function<bool(const Table&)>& wanted,
                 const std::function<QStringList(const Table&)>& values)
{
    const LineWriter writer(options);
    QStringList lines;
    // The title line is added before any record is read, so an empty table still gives its
    // headings when titleLine is on.
    if (options.titleLine)
        lines << writer.line(titles);
    Table table(database, tableName);
    // The order is set before first() so that the walk follows that index; each list names its
    // own, e.g. members by surname.
    table.setOrder(order);
    // first() and next() return false at the end, which ends the loop; a record that fails
    // `wanted` gets no line.
    for (bool ok = table.first(); ok; ok = table.next())
        if (wanted(table))
            lines << writer.line(values(table));
    return lines;
}

// The filter of the lists with no "current" choice: every record becomes a line.
bool everyRecord(const Table&)
{
    return true;
}

QStringList members(ClubDatabase& database, const ExportOptions& options, bool currentOnly)
{
    // usrReadGlobals runs first, before clubGlobals() is asked for the unit value.
    usrReadGlobals(database);
    // Formatted once, with four decimals, and written unchanged in every member's row, e.g.
    // 1.23456 gives "1.2346".
    const QString unitValue = QString::number(clubGlobals().unitValue, 'f', 4);
    const QStringList titles{
        QStringLiteral("Surname"), QStringLiteral("First Name"), QStringLiteral("Member Status"),
        QStringLiteral("Date Joined"), QStringLiteral("Date Left"), QStringLiteral("Units Held"),
        QStringLiteral("Unit Value (p)"), QStringLiteral("Current Value"), QStringLiteral("Subscription Paid"),
        QStringLiteral("Withdrawals Due"), QStringLiteral("Withdrawals Paid"), QStringLiteral("Profit / Loss"),
        QStringLiteral("Tax Liability (%)"), QStringLiteral("Tax Office"), QStringLiteral("Tax Ref"),
        QStringLiteral("Employer Ref"), QStringLiteral("NI Num")};
    return walk(
        database, options, QStringLiteral("Members"), QStringLiteral("IDX_MEM_L_NAME"), titles,
        [currentOnly](const Table& t) { return !currentOnly || !t.asBool("MEM_LEFT"); },
        [&](const Table& t) {
            // The tax references are read under "MEMBER_" and the member's id, e.g. "MEMBER_7";
            // when the reader returns nothing, a default MemberTaxInfo fills the last four
            // columns.
            const MemberTaxInfo tax =
                appIniReadMember(QStringLiteral("MEMBER_%1").arg(t.asInt("MEMBER_ID"))).value_or(MemberTaxInfo{});
            return QStringList{t.asString("MEM_L_NAME"),
                               t.asString("MEM_F_NAME"),
                               t.asBool("MEM_LEFT") ? QStringLiteral("Ex-Member") : QStringLiteral("Current"),
                               options.dates.text(t.asDate("MEM_DATE_JOINED")),
                               options.dates.text(t.asDate("MEM_DATE_LEFT")),
                               money(t.asFloat("MEM_TOT_UNITS_HELD")),
                               unitValue,
                               money(t.asFloat("MEM_TOT_UNITS_VALUE")),
                               money(t.asFloat("MEM_TOT_SUBS_TO_DATE")),
                               money(t.asFloat("MEM_CASH_DUE")),
                               money(t.asFloat("MEM_CASH_TOTAL_REPAID")),
                               money(t.asFloat("MEM_PROFIT_TO_DATE")),
                               money(t.asFloat("MEM_TAX_LIAB_PERCENT")),
                               tax.taxOffice,
                               tax.taxRef,
                               tax.employerRef,
                               tax.niNumber};
        });
}

QStringList assets(ClubDatabase& database, const ExportOptions& options, bool currentOnly)
{
    const QStringList titles{QStringLiteral("Investment Name"),  QStringLiteral("Units Held"),
                             QStringLiteral("Last Purchase"),    QStringLiteral("Average Cost (p)"),
                             QStringLiteral("Total Cost"),       QStringLiteral("Price Now (p)"),
                             QStringLiteral("Value Now"),        QStringLiteral("Overall Gain/Loss"),
                             QStringLiteral("1982 Rebase Value (p)")};
    return walk(
        database, options, QStringLiteral("Shares"), QStringLiteral("IDX_SHR_NAME"), titles,
        [currentOnly](const Table& t) { return !currentOnly || t.asInt("SHR_TOT_NUM_HELD") != 0; },
        [&](const Table& t) {
            return QStringList{t.asString("SHR_NAME"),
                               whole(t.asInt("SHR_TOT_NUM_HELD")),
                               options.dates.text(t.asDate("SHR_DATE_LAST_BOUGHT")),
                               money(t.asFloat("SHR_AVERAGE_COST")),
                               money(t.asFloat("SHR_TOT_COST")),
                               money(t.asFloat("SHR_CURRENT_VALUE")),
                               money(t.asFloat("SHR_TOT_CURRENT_VALUE")),
                               money(t.asFloat("SHR_PROFIT_TO_DATE")),
                               money(appRebaseRead(static_cast<int>(t.asInt("SHR_ID"))))};
        });
}

QStringList transactions(ClubDatabase& database, const ExportOptions& options)
{
    // Two titles begin with a space, as the club's spreadsheets expect.
    const QStringList titles{QStringLiteral("Trans. Date"),  QStringLiteral("Asset Name"),
                             QStringLiteral("Trans. Type"),  QStringLiteral("Ratio"),
                             QStringLiteral("No. Bought"),   QStringLiteral(" Purch. Price (p)"),
                             QStringLiteral("Gross Cost"),   QStringLiteral("No. Sold"),
                             QStringLiteral("Sale Price (p)"), QStringLiteral("Net Return"),
                             QStringLiteral("Dividend"),     QStringLiteral("Tax Credit"),
                             QStringLiteral(" UK")};
    return walk(database, options, QStringLiteral("ShrHist"), QStringLiteral("IDX_SHH_DATE"), titles, everyRecord,
                [&](const Table& t) {
                    const QString code = t.asString("SHH_TRANS_TYPE");
                    const QString id = QString::number(t.asInt("SHH_UNIQUE_ID"));
                    QString ratio;
                    // Only the reorganisation codes C, R and B carry a ratio; other codes leave
                    // the column empty.
                    if (code == QLatin1String("C") || code == QLatin1String("R") || code == QLatin1String("B")) {
                        const ShareRatio r = appRatioRead(id);
                        // %g drops trailing zeros, so a multiplier of 1 and a divisor of 4 give "1
                        // for 4", and 2.5 and 1 give "2.5 for 1".
                        ratio = QString::asprintf("%g for %g", r.multiplier, r.divisor);
                    }
                    // Only dividends ("D") fill the UK column, read under "SHRHIST_" and the
                    // record's unique id, e.g. "SHRHIST_42".
                    const QString uk = code == QLatin1String("D")
                                           ? appDividendIsUK(QStringLiteral("SHRHIST_") + id)
                                           : QString();
                    return QStringList{options.dates.text(t.asDate("SHH_TRANS_DATE")),
                                       t.asString("SHH_SHR_NAME"),
                                       usrExportTransactionWord(code, t.asInt("SHH_NUM_BOUGHT")),
                                       ratio,
                                       whole(t.asInt("SHH_NUM_BOUGHT")),
                                       money(t.asFloat("SHH_SHARE_COST")),
                                       money(t.asFloat("SHH_TOT_COST")),
                                       whole(t.asInt("SHH_NUM_SOLD")),
                                       money(t.asFloat("SHH_SALE_SHARE_PRICE")),
                                       money(t.asFloat("SHH_SALE_AMOUNT")),
                                       money(t.asFloat("SHH_DIVIDEND_AMOUNT")),
                                       money(t.asFloat("SHH_DIV_TAX_CREDIT")),
                                       uk};
                });
}

QStringList dealingLedger(ClubDatabase& database, const ExportOptions& options)
{
    const QStringList titles{QStringLiteral("Date"),     QStringLiteral("Type"),
                             QStringLiteral("Sub-Type"), QStringLiteral("Description"),
                             QStringLiteral("Amount"),   QStringLiteral("Tax Rate"),
                             QStringLiteral("Tax"),      QStringLiteral("Net/Gross")};
    return walk(database, options, QStringLiteral("HkpAcct"), QStringLiteral("HKP_DATE_ASC"), titles, everyRecord,
                [&](const Table& t) {
                    const QString code = t.asString("HKP_TYPE");
                    // One code gives both the Type and the Sub-Type, e.g. "II" gives "Income" and
                    // "Interest".
                    QStringList values{options.dates.text(t.asDate("HKP_DATE")), usrExportDealingType(code),
                                       usrExportDealingSubType(code), t.asString("HKP_TITLE"),
                                       money(t.asFloat("HKP_AMOUNT"))};
                    // Only interest entries ("II") fill the last three columns, read under
                    // "HKPACCT_" and the entry's id. Every other entry gets three empty values, so
                    // each line has the eight columns of the titles.
                    if (code == QLatin1String("II")) {
                        // An entry whose details cannot be read has been reported by
                        // the reader; its line keeps three empty values.
                        const auto interest =
                            appIniReadInterest(QStringLiteral("HKPACCT_%1").arg(t.asInt("HKP_ID")));
                        if (interest)
                            values << interest->rate << money(interest->taxDeducted) << interest->gross;
                        else
                            values << QString() << QString() << QString();
                    } else {
                        values << QString() << QString() << QString();
                    }
                    return values;
                });
}

QStringList adminLedger(ClubDatabase& database, const ExportOptions& options)
{
    const QStringList titles{QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Sub-Type"),
                             QStringLiteral("Description"), QStringLiteral("Amount")};
    return walk(database, options, QStringLiteral("HkpAdmin"), QStringLiteral("HKAD_DATE_ASC"), titles, everyRecord,
                [&](const Table& t) {
                    const QString code = t.asString("HKAD_TYPE");
                    // Five values, matching the five titles; an unknown code leaves Type and
                    // Sub-Type empty.
                    return QStringList{options.dates.text(t.asDate("HKAD_DATE")), usrExportAdminType(code),
                                       usrExportAdminSubType(code), t.asString("HKAD_TITLE"),
                                       money(t.asFloat("HKAD_AMOUNT"))};
                });
}

// Searches the pairs in order and returns the word of the first key equal to the code. The match
// is exact and case-sensitive, so "s" finds nothing; an unknown or empty code gives an empty
// string.
QString wordFor(const QString& code, std::initializer_list<std::pair<const char*, const char*>> words)
{
    for (const auto& [key, word] : words)
        if (code == QLatin1String(key))
            return QString::fromLatin1(word);
    return {};
}

}  // namespace

QString ExportDatePattern::text(const QDate& date) const
{
    // An invalid date, a null one included, gives an empty value rather than zeros.
    if (!date.isValid())
        return {};
    // Each part is zero-padded: day 5, month 3 and year 987 give "05", "03" and "0987", so with
    // "/" and day first the value reads "05/03/0987".
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    // The year always comes last; dayFirst only swaps day and month.
    return dayFirst ? day + separator + month + separator + year : month + separator + day + separator + year;
}

QString usrExportListName(ExportList list)
{
    // The current and the full variant of a list share one name.
    switch (list) {
    case ExportList::MembersCurrent:
    case ExportList::MembersAll:
        return QStringLiteral("Member Details");
    case ExportList::AssetsCurrent:
    case ExportList::AssetsAll:
        return QStringLiteral("Assets Details");
    case ExportList::AssetTransactions:
        return QStringLiteral("Asset Transactions");
    case ExportList::DealingLedger:
        return QStringLiteral("Dealing Ledger");
    case ExportList::AdminLedger:
        return QStringLiteral("Admin Ledger");
    }
    // Reached only for a value outside the enumerators, which gets an empty name.
    return {};
}

QString usrExportValue(const QString& typed, bool quoteValues)
{
    // Quotes only keep a value whole; a spreadsheet still runs "=1+2" inside them.
    const QString value = usrCsvTextGuardedAgainstFormula(typed);
    if (!quoteValues)
        return value;
    QString quoted = value;
    // Each double quote is doubled before wrapping, so a"b becomes "a""b" and a spreadsheet reads
    // it back as a"b.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QStringList usrBuildExportLines(ClubDatabase& database, const ExportOptions& options)
{
    // The side data of every row comes from one read of the settings file.
    const IniReadSnapshot sideData(iniFilePath());
    switch (options.list) {
    case ExportList::MembersCurrent:
    case ExportList::MembersAll:
        // The two variants of a list differ only in the flag passed, which is true for the current
        // one.
        return members(database, options, options.list == ExportList::MembersCurrent);
    case ExportList::AssetsCurrent:
    case ExportList::AssetsAll:
        return assets(database, options, options.list == ExportList::AssetsCurrent);
    case ExportList::AssetTransactions:
        return transactions(database, options);
    case ExportList::DealingLedger:
        return dealingLedger(database, options);
    case ExportList::AdminLedger:
        return adminLedger(database, options);
    }
    // Reached only for a list value outside the enumerators.
    throw PellError(QStringLiteral("Unknown export list"));
}

QString usrExportTransactionWord(const QString& code, qint64 sharesBought)
{
    // "C" is checked first because its word depends on the sign: -100 shares gives
    // "Consolidation", and 0 or more gives "Split".
    if (code == QLatin1String("C"))
        return sharesBought < 0 ? QStringLiteral("Consolidation") : QStringLiteral("Split");
    return wordFor(code, {{"S", "Sale"}, {"P", "Purchase"}, {"D", "Dividend"}, {"R", "Rights Issue"},
                          {"B", "Bonus Issue"}});
}

QString usrExportDealingType(const QString& code)
{
    // A start balance ("SB") counts as Income, like the five "I" codes; the admin ledger's codes
    // find no word here.
    return wordFor(code, {{"SB", "Income"}, {"IS", "Income"}, {"ID", "Income"}, {"II", "Income"},
                          {"IU", "Income"}, {"IO", "Income"}, {"EP", "Expense"}, {"ER", "Expense"},
                          {"EO", "Expense"}});
}

QString usrExportDealingSubType(const QString& code)
{
    return wordFor(code, {{"SB", "Start Balance"}, {"IS", "Sale"}, {"ID", "Dividend"}, {"II", "Interest"},
                          {"IU", "Subscription"}, {"IO", "Other Income"}, {"EP", "Purchase"},
                          {"ER", "Repayment"}, {"EO", "Other Expense"}});
}

QString usrExportAdminType(const QString& code)
{
    // The admin ledger's own codes, with its start balance "BS" also counted as Income.
    return wordFor(code, {{"BS", "Income"}, {"MI", "Income"}, {"BI", "Income"}, {"OI", "Income"},
                          {"PE", "Expense"}, {"SE", "Expense"}, {"OE", "Expense"}});
}

QString usrExportAdminSubType(const QString& code)
{
    // "Stationary/Print" is the word the club's exports have always carried.
    return wordFor(code, {{"BS", "Start Balance"}, {"MI", "Members"}, {"BI", "Bank"}, {"OI", "Other Income"},
                          {"PE", "Post/Phones"}, {"SE", "Stationary/Print"}, {"OE", "Other Expense"}});
}
