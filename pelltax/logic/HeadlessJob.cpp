#include "HeadlessJob.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "PellError.h"
#include "TaxEnvironment.h"
#include "TaxUtility.h"

namespace {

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
    void print(QString text)
    {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        m_err << text << Qt::endl;
    }
    QTextStream& m_err;
};

// The messenger is the job's for exactly as long as the job runs.
class InstalledMessenger {
public:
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
        err << "After a new installation, please open Pellmark before the Tax Utility" << Qt::endl;
        return 1;
    }
    InstalledMessenger messages(err);
    usrTaxInitEnvironment(usrProgramLocations(programFolder));
    TaxFolders& f = taxFolders();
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
