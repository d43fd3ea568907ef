#include "PelltaxMain.h"

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "InstanceLock.h"
#include "Messenger.h"
#include "PellError.h"
#include "ProgramSettings.h"
#include "TaxEnvironment.h"
#include "TaxMainSession.h"
#include "BoxMessenger.h"
#include "TrappingApplication.h"
#include "TaxSplash.h"
#include "TaxUtility.h"
#include "TfrmTaxMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

QPointer<TaxSplash> g_splash;

// usrAppException: a failure that no handler caught ends up here rather than
// ending the program.
void reportUntrapped(const QString& message)
{
    if (g_splash)
        g_splash->close();
    usrShowError(message);
    usrWriteToLog(QStringLiteral("UNTRAPPED - %1").arg(message));
}

// The splash stays up at least a second from when the wait began, so it can
// be read; it goes at once when the program is closing itself.
void closeSplash(bool terminating, const QElapsedTimer& shown)
{
    if (!g_splash)
        return;
    const qint64 left = terminating ? 0 : 1000 - shown.elapsed();
    if (left <= 0) {
        g_splash->close();
        return;
    }
    QTimer::singleShot(left, g_splash.data(), &QWidget::close);
}

}  // namespace

int usrRunPelltax(int argc, char** argv)
{
    TrappingApplication app(argc, argv, reportUntrapped);
    // The same name as the main program's, so that both find the club's
    // folders, aliases and registry values in the same places.
    QApplication::setApplicationName(QStringLiteral("Pellmark"));
    BoxMessenger messages(pelltax::kCaption);
    installMessenger(&messages);
    usrInstallTaxProgramTexts(usrPelltaxTaxTexts());

    auto* splash = new TaxSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    g_splash = splash;
    splash->show();
    QApplication::processEvents();
    QElapsedTimer splashShown;
    splashShown.start();

    // Before the main program has set the club up, start-up only refuses:
    // it creates no folder, alias or table.
    usrTaxInitEnvironment(usrProgramLocations(QCoreApplication::applicationDirPath()), usrTaxClubSetUp());
    usrWriteToLog(QStringLiteral("startup"));

    InstanceLock lock(pelltax::kLockName);
    if (usrTaxCheckStart(lock) != TaxStartResult::Running || !usrTaxCheckClubAvailable(taxFolders().data)) {
        closeSplash(true, splashShown);
        return 0;
    }

    const TaxFolders& f = taxFolders();
    ClubDatabase database(QStringLiteral("PellTax"), f.data, f.structure);
    setHobb(&database);
    TaxMainSession session(database);
    TfrmTaxMain window(session);
    try {
        acmVersionSave();
        usrWriteTaxUtilityRoot();
        acmTablesOpen(database);
        session.usrStartup();
        const QString reports = iniReadString(QStringLiteral("GENERAL"), QStringLiteral("Reports"));
        if (!reports.isEmpty())
            taxFolders().reports = reports;
    } catch (const PellError& e) {
        const QString text = QStringLiteral("Error on startup - ") + e.message();
        usrShowWarning(text);
        usrWriteToLog(text);
    }
    window.usrShowStarted();
    closeSplash(false, splashShown);
    window.show();
    const int result = app.exec();
    setHobb(nullptr);
    return result;
}
