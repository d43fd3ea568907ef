#include "ledgers/LedgerSummary.h"

#include "ClubDatabase.h"
#include "Dates.h"
#include "ErrorLog.h"
#include "Format.h"
#include "Messenger.h"
#include "PellError.h"
#include "Rounding.h"
#include "Sqlite.h"
#include "Table.h"
#include "Texts.h"

namespace {

using pell::kLineBreak;

// Dates are stored as ISO text, which sorts as the dates do.
QString storedDate(const QDate& date)
{
    return (date.isValid() ? date : usrDateZero()).toString(Qt::ISODate);
}

// A column written with its table's name: SQLite reads a bare quoted name
// that matches no column as a text constant, which would turn a damaged table
// into a ledger of zeros instead of an error.
QString qualifiedColumn(const Table& table, const char* field)
{
    return sqlIdentifier(table.def().name) + QLatin1Char('.') + sqlIdentifier(QString::fromLatin1(field));
}

// The three sums in one pass over the file. The walk the club's rule
// describes (every entry in key order, adding its amount to income,
// expenditure or brought forward) is done by SQLite in rowid order, which is
// the key order, so the sums come out as the walk's would. An empty date
// reads as day zero, an empty amount as 0 and an empty code as income. All
// values are bound; the table and field names come from the schema.
LedgerSummary summaryOrRaise(Ledger ledger, Table& table, const QDate& from, const QDate& to)
{
    if (ledger != Ledger::Dealing && ledger != Ledger::Admin)
        return {};
    const LedgerDef& def = ledgerDef(ledger);
    if (table.def().name.compare(QLatin1String(def.tableName), Qt::CaseInsensitive) != 0)
        throw PellError(QStringLiteral("Table \"%1\" is not the %2 ledger").arg(table.name(), QLatin1String(def.name)));

    const auto field = [&table](const char* name) { return qualifiedColumn(table, name); };
    const QString sql =
        QStringLiteral("SELECT SUM(CASE WHEN d >= ?1 AND d <= ?2 AND NOT e THEN a END),"
                       " SUM(CASE WHEN d >= ?1 AND d <= ?2 AND e THEN a END),"
                       " SUM(CASE WHEN d < ?1 THEN CASE WHEN e THEN -a ELSE a END END)"
                       " FROM (SELECT IFNULL(%1, ?3) AS d, IFNULL(%2, '') IN (?4, ?5, ?6) AS e,"
                       " IFNULL(%3, 0) AS a FROM %4)")
            .arg(field(def.dateField), field(def.typeField), field(def.amountField), sqlIdentifier(table.def().name));
    SqliteStatement query = table.connection().prepare(sql);
    query.bind(1, storedDate(from));
    query.bind(2, storedDate(to));
    query.bind(3, storedDate(usrDateZero()));
    for (int i = 0; i < 3; ++i)
        query.bind(4 + i, def.expenditureCodes[i]);
    LedgerSummary sums;
    if (query.step()) {
        sums.income = query.columnDouble(0);
        sums.expenditure = query.columnDouble(1);
        sums.broughtForward = query.columnDouble(2);
    }
    // Net and carried forward come from the unrounded sums; only the five
    // results are rounded.
    sums.net = sums.income - sums.expenditure;
    sums.carriedForward = sums.net + sums.broughtForward;
    sums.income = round2(sums.income);
    sums.expenditure = round2(sums.expenditure);
    sums.net = round2(sums.net);
    sums.broughtForward = round2(sums.broughtForward);
    sums.carriedForward = round2(sums.carriedForward);
    return sums;
}

}  // namespace

LedgerSummary usrLedgerSummaryOrRaise(Ledger ledger, Table& table, const QDate& from, const QDate& to)
{
    return summaryOrRaise(ledger, table, from, to);
}

LedgerSummary usrCalcSummary(Ledger ledger, Table& table, const QDate& from, const QDate& to)
{
    try {
        return summaryOrRaise(ledger, table, from, to);
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error calculating summary.") + kLineBreak + e.message();
        usrShowWarning(text);
        usrWriteToLog(QStringLiteral("usrCalcSummary ") + e.message());
        return {};
    }
}

bool appGetAccountBalances(ClubDatabase& database, double& dealingBalance, double& adminBalance, const QDate& today)
{
    // A balance that could not be worked out must not pass for a zero: the
    // valuation would take it as the club's cash. So the summaries here raise
    // their failures instead of showing them and returning zeros.
    try {
        double balances[2] = {0, 0};
        for (Ledger ledger : {Ledger::Dealing, Ledger::Admin}) {
            Table table(database, QString::fromLatin1(ledgerDef(ledger).tableName));
            balances[ledger == Ledger::Admin] = summaryOrRaise(ledger, table, usrDateZero(), today).carriedForward;
        }
        dealingBalance = balances[0];
        adminBalance = balances[1];
        return true;
    } catch (const PellError& e) {
        usrShowError(pell::usrFormat(u"Error getting account balances%s%s", {kLineBreak, e.message()}));
        usrWriteToLog(pell::usrFormat(u"appGetAccountBalances : %s", {e.message()}));
        return false;
    }
}

bool appFirstDate(ClubDatabase& database, Ledger ledger, QDate& firstDate, QDate& lastDate)
{
    const LedgerDef& def = ledgerDef(ledger);
    const QString account = QLatin1String(def.name) + QStringLiteral(" account");
    try {
        Table table(database, QString::fromLatin1(def.tableName));
        // The two ends of the ascending date order. An empty date sorts
        // first and reads as day zero.
        const QString date = qualifiedColumn(table, def.dateField);
        const QString name = sqlIdentifier(table.def().name);
        SqliteStatement query = table.connection().prepare(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM %2),"
                           " (SELECT %1 FROM %2 ORDER BY %1, rowid LIMIT 1),"
                           " (SELECT %1 FROM %2 ORDER BY %1 DESC, rowid DESC LIMIT 1)")
                .arg(date, name));
        if (!query.step() || query.columnInt(0) == 0)
            return false;
        const auto read = [&query](int column) {
            return query.columnIsNull(column) ? usrDateZero() : QDate::fromString(query.columnText(column), Qt::ISODate);
        };
        firstDate = read(1);
        lastDate = read(2);
        return true;
    } catch (const PellError& e) {
        usrShowWarning(pell::usrFormat(u"Error getting first date for %s%s%s", {account, kLineBreak, e.message()}));
        usrWriteToLog(pell::usrFormat(u"appFirstDate (%s) : %s", {account, e.message()}));
        return false;
    }
}
