#include "GainsHeadless.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "GainsCalculation.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "PellError.h"
#include "Table.h"
#include "TaxEnvironment.h"
#include "TaxUtility.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Every message the calculation would show in a box is printed instead; a
// question (none is asked on this path) is answered No.
class StreamMessenger : public Messenger {
public:
    explicit StreamMessenger(QTextStream& err) : m_err(err) {}
    void warning(const QString& text) override { print(text); }
    void information(const QString& text) override { print(text); }
    void error(const QString& text) override { print(text); }
    bool confirm(const QString& text) override
    {
        print(text);
        return false;
    }
    Answer confirmOrCancel(const QString& text) override
    {
        print(text);
        return Answer::No;
    }

private:
    void print(const QString& text)
    {
        QString oneLine = text;
        oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        m_err << oneLine << Qt::endl;
    }
    QTextStream& m_err;
};

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString money(double pounds)
{
    return QString::number(pounds, 'f', 2);
}

void printRows(ClubDatabase& database, QTextStream& out)
{
    out << "sold,bought,number,share name,net return,gain,loss\n";
    Table gains(database, QStringLiteral("Gains"));
    gains.setOrder(QStringLiteral("IDX_DISPLAY_ORDER"));
    for (bool ok = gains.first(); ok; ok = gains.next()) {
        out << gains.asDate("GAINS_DATE_SOLD").toString(Qt::ISODate) << ','
            << gains.asDate("GAINS_DATE_BOUGHT").toString(Qt::ISODate) << ',' << gains.asInt("GAINS_NUM_SHARES") << ','
            << csvField(gains.asString("GAINS_SHARE_NAME")) << ',' << money(gains.asFloat("GAINS_NETT")) << ','
            << money(gains.asFloat("GAINS_GAIN")) << ',' << money(gains.asFloat("GAINS_LOSS")) << '\n';
    }
    out << "total," << money(acmRefreshCGTotal(database)) << '\n';
}

struct HeadlessArguments {
    TaxPeriod year;
    QString dataFolder;
    bool writeUps = false;
};

std::optional<HeadlessArguments> parse(const QStringList& arguments, QTextStream& err)
{
    HeadlessArguments a;
    bool haveYear = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QStringLiteral("--gains") && i + 1 < arguments.size()) {
            const auto year = usrTaxYearFromLabel(arguments[++i]);
            if (!year) {
                err << "Not a tax year: \"" << arguments[i] << "\" (write it as 2019-20)" << Qt::endl;
                return std::nullopt;
            }
            a.year = *year;
            haveYear = true;
        } else if (arg == QStringLiteral("--data") && i + 1 < arguments.size()) {
            a.dataFolder = QDir(arguments[++i]).absolutePath() + QLatin1Char('/');
        } else if (arg == QStringLiteral("--write-ups")) {
            a.writeUps = true;
        } else {
            err << "Not understood: \"" << arg << "\"" << Qt::endl;
            return std::nullopt;
        }
    }
    if (!haveYear) {
        err << "Usage: pelltax --gains 2019-20 [--data DIR] [--write-ups]" << Qt::endl;
        return std::nullopt;
    }
    return a;
}

}  // namespace

bool usrIsGainsCommand(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("--gains"));
}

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
    if (!args)
        return 2;
    // As the window: nothing on a club the main program has not set up.
    if (!usrTaxClubSetUp()) {
        err << "After a new installation, please open Pellmark before the Tax Utility" << Qt::endl;
        return 1;
    }
    StreamMessenger messages(err);
    installMessenger(&messages);
    usrTaxInitEnvironment(usrProgramLocations(programFolder));
    TaxFolders& f = taxFolders();
    if (!args->dataFolder.isEmpty()) {
        f.data = args->dataFolder;
        folders().data = f.data;
    }
    // The window's calculation writes the same table: never both at once.
    InstanceLock lock(pelltax::kLockName);
    if (!lock.acquire()) {
        err << "The Pellmark Tax Utility is running: close it first" << Qt::endl;
        installMessenger(nullptr);
        return 1;
    }
    if (!usrTaxCheckClubAvailable(f.data)) {
        installMessenger(nullptr);
        return 1;
    }
    int status = 0;
    try {
        ClubDatabase database(QStringLiteral("PellTax"), f.data, f.structure);
        GainsIdCounter ids;
        usrRunGainsCalculation(database, GainsRun{args->year, true, args->writeUps, f.cg}, ids);
        printRows(database, out);
    } catch (const PellError& e) {
        usrWriteToLog(QStringLiteral("acmCalcCG: ") + e.message());
        err << e.message() << Qt::endl;
        status = 1;
    }
    out.flush();
    installMessenger(nullptr);
    return status;
}
