/*
 * Works out the capital gains of one tax year from the command line and prints the Gains rows as
 * CSV. usrRunGainsHeadless first parses the arguments with parse, which leaves the year and
 * "--data" to usrParseTaxCommand and takes only "--write-ups" itself. It then hands the work to
 * usrRunHeadlessTaxJob, whose callback runs usrRunGainsCalculation and printRows on the opened
 * club. Indexation is always on in this path, write-ups are off unless asked for, and each run
 * starts a fresh GainsIdCounter.
 */
#include "GainsHeadless.h"

#include "ClubDatabase.h"
#include "GainsCalculation.h"
#include "HeadlessJob.h"
#include "Table.h"
#include "TaxEnvironment.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Fixed notation with two places and no grouping, so 12.5 prints as "12.50" and 1234 as "1234.00".
QString money(double pounds)
{
    return QString::number(pounds, 'f', 2);
}

// Rows come in IDX_DISPLAY_ORDER, as on the page. Only the share name goes through usrCsvField,
// since ISO dates, integers and fixed amounts cannot hold a comma. The total line sums printable
// rows only, so it can differ from the sum of the printed rows.
void printRows(ClubDatabase& database, QTextStream& out)
{
    out << "sold,bought,number,share name,net return,gain,loss\n";
    Table gains(database, QStringLiteral("Gains"));
    gains.setOrder(QStringLiteral("IDX_DISPLAY_ORDER"));
    for (bool ok = gains.first(); ok; ok = gains.next()) {
        out << gains.asDate("GAINS_DATE_SOLD").toString(Qt::ISODate) << ','
            << gains.asDate("GAINS_DATE_BOUGHT").toString(Qt::ISODate) << ',' << gains.asInt("GAINS_NUM_SHARES") << ','
            << usrCsvField(gains.asString("GAINS_SHARE_NAME")) << ',' << money(gains.asFloat("GAINS_NETT")) << ','
            << money(gains.asFloat("GAINS_GAIN")) << ',' << money(gains.asFloat("GAINS_LOSS")) << '\n';
    }
    out << "total," << money(acmRefreshCGTotal(database)) << '\n';
}

struct HeadlessArguments {
    TaxPeriod year;
    QString dataFolder;
    bool writeUps = false;
};

// The callback sees only arguments that neither the command nor "--data" took. Returning false
// makes usrParseTaxCommand report the argument as not understood. An empty result means a usage
// error, which the caller turns into exit status 2.
std::optional<HeadlessArguments> parse(const QStringList& arguments, QTextStream& err)
{
    HeadlessArguments a;
    const auto line = usrParseTaxCommand(arguments, QStringLiteral("--gains"),
                                         QStringLiteral("Usage: pelltax --gains 2019-20 [--data DIR] [--write-ups]"), err,
                                         [&a](const QStringList& args, qsizetype& i) {
                                             if (args[i] != QStringLiteral("--write-ups"))
                                                 return false;
                                             a.writeUps = true;
                                             return true;
                                         });
    if (!line)
        return std::nullopt;
    a.year = line->year;
    a.dataFolder = line->dataFolder;
    return a;
}

}  // namespace

bool usrIsGainsCommand(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--gains"));
}

// Example: "2019-20" gives startYear 2019, and 2020 % 100 = 20 matches, so the period is 6 April
// 2019 to 5 April 2020. "2019-21" fails that check. "1999-00" passes, because 2000 % 100 and "00"
// are both 0.
std::optional<TaxPeriod> usrTaxYearFromLabel(const QString& label)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = pattern.match(label);
    if (!m.hasMatch())
        return std::nullopt;
    const int startYear = m.captured(1).toInt();
    if ((startYear + 1) % 100 != m.captured(2).toInt())
        return std::nullopt;
    return TaxPeriod{QDate(startYear, 4, 6), QDate(startYear + 1, 4, 5)};
}

int usrRunGainsHeadless(const QStringList& arguments, const QString& programFolder, QTextStream& out,
                        QTextStream& err)
{
    const std::optional<HeadlessArguments> args = parse(arguments, err);
    // Bad arguments return before the club is touched; every other status comes from
    // usrRunHeadlessTaxJob.
    if (!args)
        return 2;
    const int status = usrRunHeadlessTaxJob(programFolder, args->dataFolder, QStringLiteral("acmCalcCG: "), err,
                                            [&](ClubDatabase& database, const TaxFolders& f) {
                                                GainsIdCounter ids;
                                                usrRunGainsCalculation(database,
                                                                       GainsRun{args->year, true, args->writeUps, f.cg}, ids);
                                                printRows(database, out);
                                            });
    // Flushed so the whole CSV is written before the status goes back to the caller.
    out.flush();
    return status;
}
