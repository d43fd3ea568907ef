/*
 * The common frame for the tax utility's commands run without a window. usrRunHeadlessTaxJob
 * refuses a club that is not set up, installs a StreamMessenger for the job's whole run, and sets
 * up the tax environment with any "--data" folder. It then takes the instance lock, checks that
 * the club is available, opens ClubDatabase and calls the job. usrParseTaxCommand and usrCsvField
 * serve the commands' argument handling and CSV output.
 */
#include "HeadlessJob.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "GainsHeadless.h"
#include "Folders.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "PellError.h"
#include "TaxEnvironment.h"
#include "TaxUtility.h"

#include <QDir>

namespace {

class StreamMessenger : public Messenger {
public:
    explicit StreamMessenger(QTextStream& err) : m_err(err) {}
    // Every kind of box becomes one line on the error stream.
    void warning(const QString& text) override { print(text); }
    void information(const QString& text) override { print(text); }
    void error(const QString& text) override { print(text); }
    // No one can answer, so every question is declined and only printed.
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
    void print(QString text)
    {
        // Each "\r\n" becomes a space so a message stays on one line; a lone "\n" is kept.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        m_err << text << Qt::endl;
    }
    QTextStream& m_err;
};

// The messenger is the job's for exactly as long as the job runs.
class InstalledMessenger {
public:
    // Installed in the constructor and removed in the destructor, so every return after this
    // point, and any exception, leaves no messenger pointing at the job's stream.
    explicit InstalledMessenger(QTextStream& err) : m_messenger(err) { installMessenger(&m_messenger); }
    ~InstalledMessenger() { installMessenger(nullptr); }
    InstalledMessenger(const InstalledMessenger&) = delete;
    InstalledMessenger& operator=(const InstalledMessenger&) = delete;

private:
    StreamMessenger m_messenger;
};

}  // namespace

int usrRunHeadlessTaxJob(const QString& programFolder, const QString& dataFolder, const QString& logPrefix,
                         QTextStream& err, const std::function<void(ClubDatabase&, const TaxFolders&)>& job)
{
    // As the window: nothing on a club the main program has not set up.
    if (!usrTaxClubSetUp()) {
        // Printed straight to err because the messenger is not installed yet.
        err << "After a new installation, please open Pellmark before the Tax Utility" << Qt::endl;
        return 1;
    }
    InstalledMessenger messages(err);
    usrTaxInitEnvironment(usrProgramLocations(programFolder));
    TaxFolders& f = taxFolders();
    // "--data" replaces both the tax folders and the program-wide folders, so code reading either
    // sees the same club.
    if (!dataFolder.isEmpty()) {
        f.data = dataFolder;
        folders().data = f.data;
    }
    // The window's jobs write the same tables: never both at once.
    InstanceLock lock(pelltax::kLockName);
    if (!lock.acquire()) {
        err << "The Pellmark Tax Utility is running: close it first" << Qt::endl;
        return 1;
    }
    if (!usrTaxCheckClubAvailable(f.data))
        return 1;
    // Only PellError is caught; it is logged after logPrefix and printed. Anything the job wrote
    // before the failure stays.
    try {
        ClubDatabase database(QStringLiteral("PellTax"), f.data, f.structure);
        job(database, f);
    } catch (const PellError& e) {
        usrWriteToLog(logPrefix + e.message());
        err << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}

std::optional<TaxCommandLine> usrParseTaxCommand(const QStringList& arguments, const QString& command,
                                                 const QString& usage, QTextStream& err,
                                                 const std::function<bool(const QStringList&, qsizetype& i)>& option)
{
    TaxCommandLine line;
    bool haveYear = false;
    // Starts at 1 to skip the program name. The command and "--data" take the next argument only
    // when there is one, so a trailing "--gains" goes to option and is normally not understood. A
    // repeated command keeps the last year.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == command && i + 1 < arguments.size()) {
            const auto year = usrTaxYearFromLabel(arguments[++i]);
            if (!year) {
                err << "Not a tax year: \"" << arguments[i] << "\" (write it as 2019-20)" << Qt::endl;
                return std::nullopt;
            }
            line.year = *year;
            haveYear = true;
        } else if (arg == QStringLiteral("--data") && i + 1 < arguments.size()) {
            // A relative folder is resolved against the current directory, and "/" is added as
            // TaxCommandLine promises.
            line.dataFolder = QDir(arguments[++i]).absolutePath() + QLatin1Char('/');
        } else if (!option(arguments, i)) {
            err << "Not understood: \"" << arg << "\"" << Qt::endl;
            return std::nullopt;
        }
    }
    if (!haveYear) {
        err << usage << Qt::endl;
        return std::nullopt;
    }
    return line;
}

QString usrCsvField(const QString& text)
{
    // Example: Smith, Jones becomes "Smith, Jones" in quotes, and He said "hi" becomes "He said
    // ""hi""". A lone carriage return is left unquoted.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
