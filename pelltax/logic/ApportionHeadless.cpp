/*
 * Runs the --apportion command without a window. parse reads the year, data folder and optional
 * profile, and chooseApportionment picks the percentages. withNames adds the names in surname
 * order, and printApportionment runs the gains calculation and writes the CSV from the club's
 * totals. A command line that cannot be read returns 2 before usrRunHeadlessTaxJob is called, and
 * failures raised inside the job are PellError.
 */
#include "ApportionHeadless.h"

#include "Apportionment.h"
#include "ClubDatabase.h"
#include "GainsCalculation.h"
#include "GainsHeadless.h"
#include "HeadlessJob.h"
#include "Globals.h"
#include "IniFile.h"
#include "MemberShares.h"
#include "Messenger.h"
#include "PellError.h"
#include "ReportYear.h"
#include "ShareOut.h"
#include "SideData.h"
#include "SummaryReportData.h"
#include "Table.h"
#include "TaxEnvironment.h"
#include "TaxUtility.h"

#include <QDir>
#include <map>

namespace {

struct ApportionArguments {
    TaxPeriod year;
    QString dataFolder;
    QString profile;
};

std::optional<ApportionArguments> parse(const QStringList& arguments, QTextStream& err)
{
    ApportionArguments a;
    const auto line = usrParseTaxCommand(
        arguments, QStringLiteral("--apportion"),
        QStringLiteral("Usage: pelltax --apportion 2019-20 [--data DIR] [--profile NAME]"), err,
        [&a](const QStringList& args, qsizetype& i) {
            // Takes only "--profile" followed by a value, and steps i onto that value; anything
            // else, including a trailing "--profile" with no name, returns false and is left to
            // the shared parser.
            if (args[i] != QStringLiteral("--profile") || i + 1 >= args.size())
                return false;
            a.profile = args[++i];
            return true;
        });
    if (!line)
        return std::nullopt;
    a.year = line->year;
    a.dataFolder = line->dataFolder;
    return a;
}

QString money(double pounds)
{
    // Rounds to whole pence and back, and prints any rounded zero, negative zero included, as
    // "0.00" rather than "-0.00".
    const double rounded = usrPounds(usrPence(pounds));
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

// The percentages of a saved profile.
std::vector<PrintMember> profileShares(const QString& name)
{
    const QString section = QStringLiteral("TAX_APPORTIONMENT_") + name;
    const IniFile ini = clubIniFile();
    if (!ini.sectionExists(section))
        throw PellError(QStringLiteral("There is no apportionment \"%1\"").arg(name));
    std::vector<PrintMember> members;
    for (const QString& key : ini.readSection(section)) {
        const double percent = ini.readFloat(section, key, 0);
        // Keys are "MEMBER_" plus the id, so mid(7) drops the seven-character prefix: "MEMBER_42"
        // gives 42. Members at 0 are left out.
        if (percent != 0)
            members.push_back({key.mid(7).toLongLong(), {}, {}, percent, percent});
    }
    return members;
}

// The year's members' percentages from their tax units, worked out in memory.
std::vector<PrintMember> taxUnitShares(ClubDatabase& database, const TaxPeriod& year)
{
    std::vector<PrintMember> members;
    std::vector<ShareWeight> weights;
    Table table(database, QStringLiteral("Members"));
    table.setFilter(usrMemberYearFilter(year));
    for (bool ok = table.first(); ok; ok = table.next()) {
        // The units are rounded to hundredths once here, so the weight and the units kept on the
        // line agree.
        const double units = usrPounds(usrHundredths(table.asFloat("MEM_TAX_UNITS")));
        members.push_back({table.asInt("MEMBER_ID"), {}, {}, 0, units});
        weights.push_back({members.back().id, usrHundredths(units)});
    }
    const std::vector<double> percents = usrSharePercentages(weights);
    // The percentages come back in the order of the weights, so index i still names the same
    // member.
    for (std::size_t i = 0; i < members.size(); ++i)
        members[i].percent = percents[i];
    // A member whose percentage works out to 0 is dropped, as a profile leaves such members out.
    std::erase_if(members, [](const PrintMember& m) { return m.percent == 0; });
    return members;
}

std::vector<PrintMember> chooseApportionment(ClubDatabase& database, const ApportionArguments& args, QTextStream& err)
{
    if (!args.profile.isEmpty())
        return profileShares(args.profile);
    usrReadGlobals(database);
    const ClubGlobals& g = clubGlobals();
    // The tax units describe only the club's current period, so they are used only when the
    // requested year is exactly that period; any other year falls back to its auto-save profile.
    if (g.taxPeriodSet && g.taxYearStart == args.year.start && g.taxYearEnd == args.year.end)
        return taxUnitShares(database, args.year);
    const QString autoSave = usrApportionmentAutoSaveName(args.year.end);
    err << "Apportionment: \"" << autoSave << "\"" << Qt::endl;
    return profileShares(autoSave);
}

// Names in surname order, as the summary lists them.
std::vector<PrintMember> withNames(ClubDatabase& database, const std::vector<PrintMember>& shares)
{
    std::map<qint64, PrintMember> byId;
    for (const PrintMember& m : shares)
        byId[m.id] = m;
    std::vector<PrintMember> members;
    Table table(database, QStringLiteral("Members"));
    table.setOrder(QStringLiteral("IDX_MEM_L_NAME"));
    // Each member found is removed from byId, so whatever remains afterwards has no row in
    // Members; the error names the lowest such id.
    for (bool ok = table.first(); ok; ok = table.next()) {
        const auto it = byId.find(table.asInt("MEMBER_ID"));
        if (it == byId.end())
            continue;
        PrintMember m = it->second;
        m.surname = table.asString("MEM_L_NAME");
        m.firstName = table.asString("MEM_F_NAME");
        members.push_back(m);
        byId.erase(it);
    }
    if (!byId.empty())
        throw PellError(QStringLiteral("Cannot locate member (%1)").arg(byId.begin()->first));
    return members;
}

QStringList figures(const MemberShareLine& m, bool investment)
{
    // The column order must match the heading built in printApportionment, with the
    // investment-rate pair added last only when asked for.
    QStringList f{money(m.capitalGain),  money(m.dividendsUK),    money(m.dividendsOverseas), money(m.taxCredit),
                  money(m.interestZero), money(m.interestBasic), money(m.interestBasicTax)};
    if (investment)
        f << money(m.interestInvestment) << money(m.interestInvestmentTax);
    return f;
}

void printApportionment(ClubDatabase& database, const ApportionArguments& args, QTextStream& out, QTextStream& err)
{
    const std::vector<PrintMember> members = withNames(database, chooseApportionment(database, args, err));
    // The total is kept in whole hundredths, so 10000 means exactly 100.00 %: three members at
    // 33.33 give 9999, and the warning reads "99.99 %".
    const qint64 percentTotal = [&] {
        qint64 total = 0;
        for (const PrintMember& m : members)
            total += usrHundredths(m.percent);
        return total;
    }();
    if (percentTotal != 10000)
        err << "The percentages total " << QString::number(double(percentTotal) / 100, 'f', 2)
            << " %: the members share that part of the club's figures" << Qt::endl;

    GainsIdCounter ids;
    // The gains calculation runs before the club totals are read, and the capital gain column
    // takes its figure from those totals.
    usrRunGainsCalculation(database, GainsRun{args.year, true, false, {}}, ids);
    const ClubTaxTotals club = usrReadClubTaxTotals(database, args.year);
    // The year is padded to four digits and compared as text, which orders like the number. A year
    // ending in 2008 gives "2008" < "2009", so the investment-rate columns appear; years from 2009
    // on drop them.
    const bool investment = QStringLiteral("%1").arg(args.year.end.year(), 4, 10, QLatin1Char('0'))
                            < QStringLiteral("2009");

    QStringList heading{QStringLiteral("member id"),       QStringLiteral("name"),
                        QStringLiteral("percentage"),      QStringLiteral("capital gain"),
                        QStringLiteral("UK dividends"),    QStringLiteral("OS dividends"),
                        QStringLiteral("tax credits"),     QStringLiteral("interest zero rate"),
                        QStringLiteral("interest basic rate"), QStringLiteral("basic rate tax")};
    if (investment)
        heading << QStringLiteral("interest investment rate") << QStringLiteral("investment rate tax");
    out << heading.join(QLatin1Char(',')) << '\n';
    // total starts default-constructed and is filled from the club's own figures, not summed from
    // the member lines, so the rounded member figures need not add up to it exactly.
    MemberShareLine total;
    for (const MemberShareLine& m : usrMemberShareLines(members, club)) {
        out << QStringList{QString::number(m.memberId), usrCsvField(m.calcName), QString::number(m.percent, 'f', 2)}
                       .join(QLatin1Char(','))
            << ',' << figures(m, investment).join(QLatin1Char(',')) << '\n';
    }
    total.capitalGain = club.capitalGain;
    total.dividendsUK = club.dividends.uk;
    total.dividendsOverseas = club.dividends.overseas;
    // The single tax-credits column carries the UK and overseas credits together.
    total.taxCredit = club.dividends.ukTaxCredit + club.dividends.overseasTaxCredit;
    total.interestZero = club.interest.zero;
    total.interestBasic = club.interest.basic;
    total.interestBasicTax = club.interest.basicTax;
    total.interestInvestment = club.interest.investment;
    total.interestInvestmentTax = club.interest.investmentTax;
    out << "total,," << QString::number(double(percentTotal) / 100, 'f', 2) << ','
        << figures(total, investment).join(QLatin1Char(',')) << '\n';
}

}  // namespace

bool usrIsApportionCommand(const QStringList& arguments)
{
    // The flag counts wherever it stands among the arguments.
    return arguments.contains(QStringLiteral("--apportion"));
}

int usrRunApportionHeadless(const QStringList& arguments, const QString& programFolder, QTextStream& out,
                            QTextStream& err)
{
    const std::optional<ApportionArguments> args = parse(arguments, err);
    if (!args)
        return 2;
    // The gains are worked out into the tax utility's own table, as --gains does.
    const int status = usrRunHeadlessTaxJob(programFolder, args->dataFolder, QStringLiteral("apportion: "), err,
                                            [&](ClubDatabase& database, const TaxFolders&) {
                                                printApportionment(database, *args, out, err);
                                            });
    // Flushed here so the CSV is written out before the status goes back to the caller.
    out.flush();
    return status;
}
