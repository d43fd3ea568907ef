// libpelltaxprint.so as the tax utility calls it: only the seven exports
// visible, its files found through "TaxUtilityRoot", a missing form file
// reported and logged with the export returning false, and a preview that
// reads and writes back its own settings section.

#include "FormSamples.h"
#include "Registry.h"
#include "TestEnvironment.h"
#include "pelltaxprint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Runs action on the first modal window the call puts up, then closes it.
void onModalWindow(std::function<void(QWidget*)> action)
{
    // The call under test blocks in a modal event loop. A timer polling every 20 ms still fires
    // inside that loop, so it can find the window; it is started before the call is made.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // No modal window is up yet, so the timer keeps polling.
        if (!modal)
            return;
        // The timer is stopped before action runs, so a later tick cannot act on the same window a
        // second time. The action runs before close, so the window's text is read while it is
        // still up.
        timer->stop();
        timer->deleteLater();
        action(modal);
        modal->close();
    });
    timer->start();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A QVERIFY inside a helper returns only from the helper, but the failure is still recorded
    // against the running test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes at the end of scope, so the bytes are on disk before the library is called.
    file.write(bytes);
}

}  // namespace

class TestTaxPrintLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlySevenExports();
    void missingFormFile_data();
    void missingFormFile();
    void unreadableRoot();
    void previewKeepsItsSettings();
    void printDialogWindow();
};

void TestTaxPrintLibrary::onlySevenExports()
{
    // Everything else stays inside: the library's copies of the common code
    // and of the preview never meet the tax utility's.
    QProcess nm;
    // nm -D --defined-only lists the dynamic symbols that the library itself defines, one per line
    // as address, type and name.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(PELLTAXPRINT_PATH)});
    QVERIFY(nm.waitForFinished(30000));
    QStringList names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        // Only lines that split into exactly three parts are kept, and the third part is the
        // symbol name. Blank lines and lines of any other shape are skipped.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 3)
            names << QString::fromLatin1(parts[2]);
    }
    // Sorting makes the comparison independent of nm's output order. The list must match exactly,
    // so any extra export fails the test.
    names.sort();
    QCOMPARE(names, (QStringList{"dllPreviewSide1", "dllPreviewSide2", "dllPreviewSide2NoTotal", "dllPrintDlg",
                                 "dllPrintSide1", "dllPrintSide2", "dllPrintSide2NoTotal"}));
}

namespace {

// The 2009 sample with one field replaced.
QByteArray memberFileWith(int field, const QString& text)
{
    // trimmed drops the trailing CRLF, so the last field carries no line ending. Fields are
    // indexed from 0, and the rows below show the same index in the "(field N)" messages.
    QList<QByteArray> fields = formsamples::memberFile(QStringLiteral("2009")).trimmed().split('\t');
    fields[field] = text.toUtf8();
    // The CRLF is put back so the line has the form the parser expects.
    return fields.join('\t') + "\r\n";
}

}  // namespace

void TestTaxPrintLibrary::missingFormFile_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QByteArray>("memberFile");  // empty: none written
    QTest::addColumn<QByteArray>("gainsFile");
    QTest::addColumn<QString>("problem");  // after "Error printing side N: "; %1 the root
    const QByteArray member = formsamples::memberFile(QStringLiteral("2009"));
    // Both sides need the member file first, so without it both report tax_member.txt. Side 2 with
    // a member file but no gains file reports tax_CG.txt.
    QTest::newRow("side 1, no member file") << 1 << QByteArray() << QByteArray()
                                           << "Cannot open file \"%1tax_member.txt\".";
    QTest::newRow("side 2, no member file") << 2 << QByteArray() << QByteArray()
                                           << "Cannot open file \"%1tax_member.txt\".";
    QTest::newRow("side 2, no gains file") << 2 << member << QByteArray() << "Cannot open file \"%1tax_CG.txt\".";
    // An amount is refused when it holds letters, uses a comma as the decimal point, overflows a
    // double (1e400) or reads as "nan".
    QTest::newRow("letters as an amount") << 1 << memberFileWith(25, QStringLiteral("abc")) << QByteArray()
                                          << "\"%1tax_member.txt\", line 1: \"abc\" is not an amount (field 25)";
    QTest::newRow("decimal comma") << 1 << memberFileWith(37, QStringLiteral("12,34")) << QByteArray()
                                   << "\"%1tax_member.txt\", line 1: \"12,34\" is not an amount (field 37)";
    QTest::newRow("beyond any number") << 1 << memberFileWith(20, QStringLiteral("1e400")) << QByteArray()
                                       << "\"%1tax_member.txt\", line 1: \"1e400\" is not an amount (field 20)";
    QTest::newRow("nan") << 1 << memberFileWith(30, QStringLiteral("nan")) << QByteArray()
                         << "\"%1tax_member.txt\", line 1: \"nan\" is not an amount (field 30)";
    // The second line is only the first 100 bytes of the sample, so it has fewer tab-separated
    // fields than the 52 a member line carries.
    QTest::newRow("truncated member file") << 1 << member + member.left(100) << QByteArray()
                                           << "\"%1tax_member.txt\", line 2: 11 fields, 52 expected";
    QByteArray gains = formsamples::gainsFile(2);
    // A capital O replaces a zero in one amount. This only takes effect if the gains sample
    // contains "250.00".
    gains.replace("250.00", "25O.00");
    QTest::newRow("gains amount") << 2 << member << gains
                                  << "\"%1tax_CG.txt\", line 1: \"25O.00\" is not an amount (field 8)";
}

// Nothing is printed from a file the tax utility cannot have written: the
// call fails with the file and line named, in the box and in the log.
void TestTaxPrintLibrary::missingFormFile()
{
    QFETCH(int, side);
    QFETCH(QByteArray, memberFile);
    QFETCH(QByteArray, gainsFile);
    QFETCH(QString, problem);
    TestEnvironment env;
    // The root ends in a slash, so the expected messages join it straight onto the file name, as
    // in "%1tax_member.txt".
    const QString root = env.root() + QStringLiteral("taxroot/");
    QVERIFY(QDir().mkpath(root));
    // The library looks up its root under this registry value, so it must be written before the
    // call.
    QVERIFY(regWriteString(root, reg::kTaxUtilityRoot));
    if (!memberFile.isEmpty())
        writeFile(root + QStringLiteral("tax_member.txt"), memberFile);
    if (!gainsFile.isEmpty())
        writeFile(root + QStringLiteral("tax_CG.txt"), gainsFile);

    QString shown;
    // The watcher is installed before the call, because the call does not return until the message
    // box is closed.
    onModalWindow([&shown](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window))
            shown = box->text();
    });
    // Side 1 is exercised through the preview and side 2 through printing. Either way, the form
    // files are read before anything is shown.
    const bool produced = side == 1 ? dllPreviewSide1() : dllPrintSide2();
    QVERIFY(!produced);

    // The side number is filled in first; then %1 in the problem text is replaced by the root.
    const QString expectedStart = QStringLiteral("Error printing side %1: ").arg(side) + problem.arg(root);
    // Only the start is compared, because the box may add text after the problem.
    QVERIFY2(shown.startsWith(expectedStart), qPrintable(shown));
    const QString log = QString::fromUtf8(TestEnvironment::readFile(root + QStringLiteral("Data/Pell32.log")));
    // The log file must begin with this header line followed by CRLF.
    QVERIFY2(log.startsWith(QStringLiteral("[Pellmark Error/Action Log]\r\n")), qPrintable(log));
    // The entry carries whatever the log writes before " : ", then the program name, and then the
    // same text the box showed.
    QVERIFY(log.contains(QStringLiteral(" : PellTaxPrint 2.7 (4A1) ") + expectedStart));
}

void TestTaxPrintLibrary::unreadableRoot()
{
    TestEnvironment env;
    // A registry store without the suite's key: the root cannot be read.
    QVERIFY(QDir().mkpath(QFileInfo(registryFilePath()).path()));
    writeFile(registryFilePath(), "[Other]\r\nTaxUtilityRoot=/nowhere\r\n");
    QString shown;
    onModalWindow([&shown](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window))
            shown = box->text();
    });
    QVERIFY(!dllPreviewSide1());
    // The error names the routine that failed, inside square brackets, ahead of the registry
    // error.
    QVERIFY2(shown.startsWith(QStringLiteral("Error printing side 1: [usrRegReadString] Error reading registry")),
             qPrintable(shown));
}

void TestTaxPrintLibrary::previewKeepsItsSettings()
{
    TestEnvironment env;
    const QString root = env.root() + QStringLiteral("taxroot/");
    // The Data folder is created so the library can find its ini file there and write its log.
    QVERIFY(QDir().mkpath(root + QStringLiteral("Data")));
    QVERIFY(regWriteString(root, reg::kTaxUtilityRoot));
    writeFile(root + QStringLiteral("tax_member.txt"), formsamples::memberFile(QStringLiteral("2009")));
    writeFile(root + QStringLiteral("tax_CG.txt"), formsamples::gainsFile(14));
    // Side 2's section is seeded with a zoom mode and a width. Its values must survive the preview
    // opening and closing.
    writeFile(root + QStringLiteral("Data/Pell32.ini"), "[PREVIEW_DLL_2]\r\nZoom=0\r\nWidth=640\r\n");

    QString windowClass;
    // The modal window's class name, read through the meta-object, shows which window the export
    // opened.
    onModalWindow([&windowClass](QWidget* window) { windowClass = QString::fromLatin1(window->metaObject()->className()); });
    QVERIFY(dllPreviewSide2NoTotal());
    QCOMPARE(windowClass, QStringLiteral("TfrmRBPreview"));

    // Read from its own section, written back there when the window closed.
    const QString ini = QString::fromUtf8(TestEnvironment::readFile(root + QStringLiteral("Data/Pell32.ini")));
    QVERIFY2(ini.contains(QStringLiteral("[PREVIEW_DLL_2]")), qPrintable(ini));
    QVERIFY2(ini.contains(QStringLiteral("Zoom=0")), qPrintable(ini));
    // WinState is not in the seeded file, so finding it proves the section was written back when
    // the window closed.
    QVERIFY(ini.contains(QStringLiteral("WinState=")));
    // Only side 2's section is used; side 1's section is never created.
    QVERIFY(!ini.contains(QStringLiteral("PREVIEW_DLL_1")));
    const QString log = QString::fromUtf8(TestEnvironment::readFile(root + QStringLiteral("Data/Pell32.log")));
    QVERIFY(log.contains(QStringLiteral(" : PellTaxPrint 2.7 (4A1) Preview side 2\r\n")));
    // Opening the preview also creates the Reports folder under the test home.
    QVERIFY(QFileInfo::exists(env.root() + QStringLiteral("home/Documents/Pellmark/Reports")));
}

void TestTaxPrintLibrary::printDialogWindow()
{
    TestEnvironment env;
    QString caption;
    QStringList buttons;
    onModalWindow([&](QWidget* window) {
        caption = window->windowTitle();
        for (const QPushButton* button : window->findChildren<QPushButton*>())
            buttons << button->text();
    });
    QVERIFY(dllPrintDlg());
    QCOMPARE(caption, QStringLiteral("HOBB2000 Tax form printer"));
    // The buttons are compared in the order findChildren returns them.
    QCOMPARE(buttons, (QStringList{"Print Side 1", "Print Side 2", "Close"}));
}

QTEST_MAIN(TestTaxPrintLibrary)
#include "tst_taxprint_library.moc"
