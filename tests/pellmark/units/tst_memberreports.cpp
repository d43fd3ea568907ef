// The Members window's "Report" button: the page it is pressed on picks the
// report, the window's choice the members, and a table that cannot be read
// is reported. The layouts themselves are tested in tst_memberreportlayout.

#include "ActionCodes.h"
#include "ClubDatabase.h"
#include "MemberReportFixtures.h"
#include "ErrorLog.h"
#include "PreviewWindow.h"
#include "RecordingMessenger.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "units/MemberReports.h"
#include "units/RegisterMembers.h"
#include "units/TfrmMembers.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>


using namespace pell::report;
using namespace member_report_test;

namespace {

// Presses a button that opens the preview, and returns the report the
// preview showed (empty when none opened) after closing it.
ReportDocument previewedReport(QAbstractButton* button)
{
    // Stays default-built, with no pages, when no preview ever becomes the active modal widget;
    // the unreadable-table test relies on this.
    ReportDocument shown;
    // The button's click blocks until the modal preview closes, so the preview can only be read
    // from inside that nested event loop, here by a timer ticking every 10 ms.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        // Ticks before the preview opens, or after it has closed, find no TfrmRBPreview and do
        // nothing.
        if (auto* preview = qobject_cast<TfrmRBPreview*>(QApplication::activeModalWidget())) {
            // The report is taken before reject(), while the preview is still the active modal
            // widget; reject() then closes it so that click() can return.
            shown = preview->report();
            preview->reject();
        }
    });
    poll.start();
    button->click();  // returns once the modal preview has closed
    return shown;
}

}  // namespace

class TestMemberReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportButton_data();
    void reportButton();
    void unreadableTableIsReported();
};

// Page index 0 of the "pages" tab widget gives the Member Details report and index 1 gives Member
// Holdings. The choice column is the object name of the radio button to click. Only the allMembers
// rows expect Adams to be printed.
void TestMemberReports::reportButton_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("single member, current") << 0 << "currentMembers" << "Member Details"
                                            << QStringList{"Baker", "Carter"};
    QTest::newRow("single member, all") << 0 << "allMembers" << "Member Details"
                                        << QStringList{"Adams", "Baker", "Carter"};
    QTest::newRow("member list, current") << 1 << "currentMembers" << "Member Holdings"
                                          << QStringList{"Baker", "Carter"};
    QTest::newRow("member list, all") << 1 << "allMembers" << "Member Holdings"
                                      << QStringList{"Adams", "Baker", "Carter"};
}

void TestMemberReports::reportButton()
{
    QFETCH(int, page);
    QFETCH(QString, choice);
    QFETCH(QString, title);
    QFETCH(QStringList, printed);
    TestEnvironment env;
    RecordingMessenger messenger;
    // The small club is stored before the main window and the Members window are built.
    storeSmallClub();
    TfrmMain main;
    usrRegisterMembersWindow(main);
    main.show();
    // Triggering the Member Details command opens the Members window, which is then fetched by its
    // tag; the QVERIFY stops the test if no such window opened.
    main.action(Command::MemberDetails)->trigger();
    auto* window = qobject_cast<TfrmMembers*>(main.childWindow(WindowTag::Members));
    QVERIFY(window);
    window->findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(page);
    // The radio button is found by the object name taken from the data row, so a renamed button
    // leaves a null pointer here.
    window->findChild<QRadioButton*>(choice)->click();

    auto* report = window->findChild<QPushButton*>(QStringLiteral("report"));
    QVERIFY(report->isEnabled());
    const ReportDocument shown = previewedReport(report);
    QCOMPARE(shown.title, title);
    // printedMembers is given the three candidate surnames and returns those that appear in the
    // report; the result is compared as an ordered list.
    QCOMPARE(printedMembers(shown, {"Adams", "Baker", "Carter"}), printed);
    // Every report is expected to carry the club's name on its first page.
    QVERIFY(pageTexts(shown.pages.front()).contains(QStringLiteral("Kirkgate Investors")));
    // A report that prints normally leaves no message of any kind.
    QVERIFY(messenger.entries().isEmpty());
}

void TestMemberReports::unreadableTableIsReported()
{
    TestEnvironment env;
    RecordingMessenger messenger;
    storeSmallClub();
    TfrmMain main;
    usrRegisterMembersWindow(main);
    main.show();
    main.action(Command::MemberDetails)->trigger();
    auto* window = qobject_cast<TfrmMembers*>(main.childWindow(WindowTag::Members));
    QVERIFY(window);

    // Connections are closed before the table file is rewritten, so that the report reads the file
    // as it is rewritten here.
    env.database().closeConnections();
    QFile members(env.database().tableFilePath(*findTableDef(QStringLiteral("Members"))));
    QVERIFY(members.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' replace the whole Members table file, so the report cannot read it.
    members.write(QByteArray(4096, 'x'));
    members.close();

    const ReportDocument shown = previewedReport(window->findChild<QPushButton*>(QStringLiteral("report")));
    // Zero pages covers both outcomes: no preview opened at all, or a preview opened with an empty
    // report.
    QCOMPARE(shown.pageCount(), 0);
    const QStringList warnings = messenger.texts(QStringLiteral("warning"));
    // Exactly one warning is expected, which rules out a second message for the same failure.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.front().startsWith(QStringLiteral("Error printing members report - ")),
             qPrintable(warnings.front()));
    const QString log = QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
    // The error log holds the same text as the warning, prefixed with the method name and a space.
    QVERIFY(log.contains(QStringLiteral("TfrmMembers.usrPrintSelect ") + warnings.front()));
}

QTEST_MAIN(TestMemberReports)
#include "tst_memberreports.moc"
