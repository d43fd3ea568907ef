// The desktop integration installed with hobbview: its desktop entry is
// valid and names the saved-report type, and the file types, once in a
// shared-mime-info database, tell ".qrp" reports and pellmark's ".raf"
// archives by their names (in either case) and the archive by its magic.

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The folder holding hobbview.desktop and pellmark-reports.xml, fixed at build time through
// HOBBVIEW_DESKTOP_DIR.
const QString kDesktopFolder = QStringLiteral(HOBBVIEW_DESKTOP_DIR);
}

class TestDesktopFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void desktopEntryOpensSavedReports();
    void fileTypesKnown_data();
    void fileTypesKnown();

private:
    // m_share serves as the only system data folder and m_userShare as an empty user one, so
    // neither the machine's nor the user's own types can decide a result.
    QTemporaryDir m_share;
    QTemporaryDir m_userShare;
    // Set only once the database is built; fileTypesKnown skips while it is false.
    bool m_haveDatabase = false;
};

void TestDesktopFiles::initTestCase()
{
    // A database of our types alone, read by QMimeDatabase instead of the system's.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // Without the tool, the case ends without failing, and fileTypesKnown later skips.
    if (tool.isEmpty())
        return;
    QVERIFY(QDir().mkpath(m_share.filePath(QStringLiteral("mime/packages"))));
    QVERIFY(QFile::copy(kDesktopFolder + QStringLiteral("/pellmark-reports.xml"),
                        m_share.filePath(QStringLiteral("mime/packages/pellmark-reports.xml"))));
    // Both variables are set before any QMimeDatabase is made, so the database read later is the
    // one built here.
    qputenv("XDG_DATA_DIRS", m_share.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_userShare.path().toLocal8Bit());
    // update-mime-database compiles the packages folder into the mime folder. A non-zero exit
    // fails the case and leaves m_haveDatabase false.
    QCOMPARE(QProcess::execute(tool, {m_share.filePath(QStringLiteral("mime"))}), 0);
    m_haveDatabase = true;
}

void TestDesktopFiles::desktopEntryOpensSavedReports()
{
    const QString entry = kDesktopFolder + QStringLiteral("/hobbview.desktop");
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Whole lines are compared, so a trailing space or any other value for these keys would not
    // match.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("Exec=hobbview %f")));
    QVERIFY(lines.contains(QStringLiteral("MimeType=application/x-hobb2000-report;")));
    QVERIFY(lines.contains(QStringLiteral("Name=HOBB2000 Report Viewer")));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
    QProcess process;
    process.start(validator, {entry});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 0);
    // readAll reads standard output, so any hint or warning printed there fails the case even when
    // the exit code is 0.
    QCOMPARE(QString::fromUtf8(process.readAll()), QString());
}

void TestDesktopFiles::fileTypesKnown_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    // These two bytes are the first field writeQrp writes, a little-endian 3.
    QTest::newRow("saved report") << "March.qrp" << QByteArray("\x03\x00", 2) << "application/x-hobb2000-report";
    // The content is empty, so only the upper-case extension can give the type.
    QTest::newRow("saved report, upper case") << "MARCH.QRP" << QByteArray() << "application/x-hobb2000-report";
    QTest::newRow("report archive") << "UnitVal.raf" << QByteArray("PELLRAF\x1a\x01", 9)
                                    << "application/x-pellmark-report-archive";
    // The .bin name says nothing, so only the archive's leading bytes can give the type.
    QTest::newRow("report archive without its name") << "UnitVal.bin" << QByteArray("PELLRAF\x1a\x01", 9)
                                                     << "application/x-pellmark-report-archive";
}

void TestDesktopFiles::fileTypesKnown()
{
    if (!m_haveDatabase)
        QSKIP("update-mime-database (shared-mime-info) is not installed");
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    QTemporaryDir dir;
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // The file is closed before the lookup so that its content is on disk when the database reads
    // it.
    file.close();
    QCOMPARE(QMimeDatabase().mimeTypeForFile(file.fileName()).name(), type);
}

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktop_files.moc"
