// Window titles as the window system shows them. Qt's X11 plugin adds the
// application's display name to every title that does not already end with
// it ("Options — Pellmark"); the program's captions are its own texts, so
// they must reach the screen unchanged. The offscreen platform keeps no
// titles at all, so this test runs its windows on a private X server.

#include "ActionCodes.h"
#include "ChildWindow.h"
#include "PellmarkMain.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"
#include "TfrmOptions.h"
#include "TfrmShowMemo.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString g_display;

class MembersProbe : public ChildWindow {
public:
    MembersProbe() : ChildWindow(WindowTag::Members) { setWindowTitle(QStringLiteral("Members")); }
};

// The title the X server holds for a top-level window, as a window manager
// reads it; empty when it cannot be read.
QString shownTitle(QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-display"), g_display, QStringLiteral("-id"),
                                          QString::number(window.winId()), QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
        return {};
    // _NET_WM_NAME(UTF8_STRING) = "Options"
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype open = out.indexOf(QLatin1Char('"'));
    if (open < 0 || !out.endsWith(QLatin1Char('"')))
        return out;
    return out.mid(open + 1, out.size() - open - 2);
}

// Xvfb on the first free display; it reports the number it took.
pid_t startXServer()
{
    int report[2];
    if (::pipe(report) != 0)
        return -1;
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(report[0]);
        const QByteArray fd = QByteArray::number(report[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(report[1]);
    QByteArray number;
    char c;
    while (::read(report[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(report[0]);
    if (number.isEmpty())
        return -1;
    g_display = QStringLiteral(":") + QString::fromLatin1(number);
    return server;
}

}  // namespace

class TestWindowTitles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void captionsShownAsTheyAre_data();
    void captionsShownAsTheyAre();
};

void TestWindowTitles::initTestCase()
{
    QVERIFY2(!g_display.isEmpty(), "Xvfb could not be started");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestWindowTitles::captionsShownAsTheyAre_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("frame") << QStringLiteral("frame") << QStringLiteral("Pellmark");
    QTest::newRow("frame with a maximised child") << QStringLiteral("frame with Members")
                                                  << QStringLiteral("Pellmark - [Members]");
    QTest::newRow("options dialog") << QStringLiteral("options") << QStringLiteral("Options");
    QTest::newRow("text window") << QStringLiteral("text")
                                 << QStringLiteral("System Date Configuration - Please Read Carefully");
}

void TestWindowTitles::captionsShownAsTheyAre()
{
    QFETCH(QString, window);
    TestEnvironment env;
    std::unique_ptr<QWidget> shown;
    if (window.startsWith(QLatin1String("frame"))) {
        auto* frame = new TfrmMain;
        shown.reset(frame);
        frame->show();
        if (window.endsWith(QLatin1String("Members"))) {
            frame->registerChildWindow(WindowTag::Members, [] { return new MembersProbe; });
            frame->usrShowForm(ActionCode::ShowMembers);
        }
    } else if (window == QLatin1String("options")) {
        shown = std::make_unique<TfrmOptions>(env.database());
        shown->show();
    } else {
        auto* text = new TfrmShowMemo;
        shown.reset(text);
        text->usrPrepare(TextWindowKind::Reading, {QStringLiteral("line")},
                         QStringLiteral("System Date Configuration - Please Read Carefully"));
        text->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QFETCH(QString, title);
    QTRY_COMPARE(shownTitle(*shown), title);
}

int main(int argc, char** argv)
{
    const pid_t server = startXServer();
    if (server > 0) {
        qputenv("DISPLAY", g_display.toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        usrNameApplication();
        TestWindowTitles test;
        result = QTest::qExec(&test, argc, argv);
    }
    if (server > 0) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
    }
    return result;
}

#include "tst_windowtitles.moc"
