// Starting the portfolio reports: the asset window's "Report" on each page
// and with each choice, and Assets > "Club Dealings Report" through the date
// range dialog. The layouts are tested in tst_asset_reports.

#include "AssetFixtures.h"
#include "ClubDatabase.h"
#include "LocaleFormats.h"
#include "PreviewWindow.h"
#include "RecordingMessenger.h"
#include "TestEnvironment.h"
#include "clubtax/TfrmHobbDate.h"
#include "portfolio/RegisterAssets.h"
#include "portfolio/TfrmAssets.h"
#include "shell/TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace pell::report;

namespace {

// Runs what opens the preview and returns the report it showed (empty when
// none opened) after closing it. A date range dialog on the way is answered
// with the dates given, or cancelled when there are none.
struct Previewed {
    // Left default-constructed, with 0 pages, when no preview opened.
    ReportDocument report;
    QStringList dialog;  // its title and the dates it offered
};

// A 10 ms timer polls for the active modal widget. The date dialog and the preview each run their
// own event loop inside start(), and the timer keeps firing within those loops. An empty from
// means Cancel, and to is only typed when from is given.
Previewed previewed(const std::function<void()>& start, const QString& from = {}, const QString& to = {})
{
    Previewed seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<TfrmHobbDate*>(modal)) {
            // The title and dates are captured before any text is changed, so they are the dates
            // the dialog offered.
            seen.dialog = {dialog->windowTitle(), dialog->fromBox()->text(), dialog->toBox()->text()};
            if (from.isEmpty()) {
                dialog->cancelButton()->click();
                return;
            }
            dialog->fromBox()->setText(from);
            dialog->toBox()->setText(to);
            dialog->okButton()->click();
        } else if (auto* preview = qobject_cast<TfrmRBPreview*>(modal)) {
            seen.report = preview->report();
            // Rejecting the preview ends its loop so that start() can return.
            preview->reject();
        }
    });
    poll.start();
    start();  // returns once the modal windows have closed
    return seen;
}

// Collects only TextItem texts, page by page. The tests use contains(), so a name such as "Acme"
// must be a text item of its own to count.
QStringList textsOf(const ReportDocument& document)
{
    QStringList texts;
    for (const ReportPage& page : document.pages)
        for (const ReportItem& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item))
                texts << text->text;
    return texts;
}

}  // namespace

class TestAssetReportCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixing the separator at "/" makes the typed dates such as "31/12/2024" and the usrShortDate
    // strings compared below use the same form.
    void initTestCase() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void reportButton_data();
    void reportButton();
    void dealingsMenuCommand();
    void dealingsWithoutAnyTransaction();
};

void TestAssetReportCommands::reportButton_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    // Brill is expected only on the list page with the all-assets choice, because threeShares
    // leaves it sold out.
    QTest::newRow("single share") << 0 << false << "Single Asset" << QStringList{"Crane", "Purchase"}
                                  << QStringList{"Acme", "Brill"};
    QTest::newRow("list, current") << 1 << false << "Club Assets" << QStringList{"Acme", "Crane"}
                                   << QStringList{"Brill"};
    QTest::newRow("list, all assets") << 1 << true << "Club Assets" << QStringList{"Acme", "Brill", "Crane"}
                                      << QStringList{};
}

void TestAssetReportCommands::reportButton()
{
    QFETCH(int, page);
    QFETCH(bool, all);
    QFETCH(QString, title);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    TfrmAssets w(env.database());
    w.show();
    // Crane chosen on the single-share page (Acme comes first).
    w.shareList()->setCurrentIndex(w.shareList()->model()->index(1, 0));
    w.pages()->setCurrentIndex(page);
    // The all-assets choice is clicked only for the third row. The first two rows rely on the
    // window's initial choice.
    if (all)
        w.allChoice()->click();
    QPushButton* report = w.button(QStringLiteral("Report"));
    // A disabled button would make the click do nothing, and previewed would return an empty
    // report.
    QVERIFY(report->isEnabled());
    const ReportDocument shown = previewed([report] { report->click(); }).report;
    QCOMPARE(shown.title, title);
    const QStringList texts = textsOf(shown);
    for (const QString& text : printed)
        QVERIFY2(texts.contains(text), qPrintable(text));
    for (const QString& text : notPrinted)
        QVERIFY2(!texts.contains(text), qPrintable(text));
    // An empty messenger means no error or information box appeared on the way.
    QVERIFY(messages.entries().isEmpty());
}

void TestAssetReportCommands::dealingsMenuCommand()
{
    TestEnvironment env;
    RecordingMessenger messages;
    threeShares(env.database());
    TfrmMain main;
    usrRegisterAssetsWindow(main);
    // The command is looked up only after the assets window has been registered with the main
    // window.
    QAction* command = main.action(Command::ClubDealingsReport);
    QVERIFY(command->isEnabled());

    // Offered from the same day a year ago to today; Cancel makes nothing.
    const QDate today = QDate::currentDate();
    // No dates are given, so previewed cancels the date dialog. Its title and offered dates are
    // still captured.
    const Previewed cancelled = previewed([command] { command->trigger(); });
    QCOMPARE(cancelled.dialog,
             QStringList({"Select Report Period", usrShortDate(today.addYears(-1)), usrShortDate(today)}));
    QCOMPARE(cancelled.report.pageCount(), 0);

    // The dates in either order.
    const Previewed shown =
        previewed([command] { command->trigger(); }, QStringLiteral("31/12/2024"), QStringLiteral("01/01/2024"));
    QCOMPARE(shown.report.title, QStringLiteral("Club Dealings from 01.01.2024 to 31.12.2024"));
    const QStringList texts = textsOf(shown.report);
    // From threeShares, 2024 holds Acme's purchase, dividend and sale and Crane's purchase, so all
    // three lists have entries.
    for (const char* text : {"Acme", "Crane", "Investments Sold", "Investments Purchased", "Dividends Received"})
        QVERIFY2(texts.contains(QString::fromLatin1(text)), text);
    QVERIFY(!texts.contains(QStringLiteral("Brill")));  // dealt in 2023
    QVERIFY(messages.entries().isEmpty());
}

void TestAssetReportCommands::dealingsWithoutAnyTransaction()
{
    TestEnvironment env;
    RecordingMessenger messages;
    addShare(env.database(), 1, QStringLiteral("Acme"), 300);
    TfrmMain main;
    usrRegisterAssetsWindow(main);
    QAction* command = main.action(Command::ClubDealingsReport);
    // The share has no history at all, so a whole year gives no entries: no preview opens and an
    // information message is shown instead.
    const Previewed shown =
        previewed([command] { command->trigger(); }, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    QCOMPARE(shown.report.pageCount(), 0);
    QCOMPARE(messages.texts(QStringLiteral("information")), QStringList{QStringLiteral("No entries for period.")});
}

// QTEST_MAIN is used because these tests create widgets.
QTEST_MAIN(TestAssetReportCommands)
#include "tst_asset_report_commands.moc"
