// The Save As and Open rules of the preview: names and extensions, the
// type chosen in the real file dialog, the overwrite question, the reports
// folder, the byte copy of an opened archive (never onto itself), a failed
// write that leaves the old file, what goes to the shell and what is refused.
// The CSV copy of a tabular report follows the same rules as the other types.

#include "FileDialogFilters.h"
#include "PreviewTestSupport.h"
#include "RecordingMessenger.h"
#include "ReportArchive.h"
#include "ReportFileActions.h"
#include "ReportFileTypes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace pell::report;

namespace {

// Tests how the report preview saves and opens report files, calling saveReportAs, openReportFile
// and chosenDialogType directly with a PreviewSession. Each test builds a RecordingMessenger and
// usually a test::ScriptedDesktop, then reads the recorded confirm and error texts, the log lines
// and shell opens to see what the user was told. Every case works in a fresh temporary folder made
// by init(), so file listings at the end of a test see only what that case wrote. The save tests
// check the bytes written by their leading signature, and check how the session's reportsFolder
// and currentArchiveFile change. kRoutine is the routine name that save errors are logged under.
const QString kRoutine = QStringLiteral("TfrmRBPreview.btnSaveClick");

// Creates any missing parent folders first, so callers can write nested names such as
// "reports/june.raf" directly. QVERIFY here returns from this helper only, while the failure is
// still recorded for the running test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A one-page report that is also a table of one row.
ReportDocument namedReport(const QString& name)
{
    // The heading "Report" and the single row holding the name are what the CSV rows in saveAs
    // expect after the file's leading bytes: for "June", "Report\r\nJune\r\n".
    ReportDocument doc;
    doc.title = name;
    ReportPage page;
    TextItem text;
    text.text = name;
    page.items.push_back(text);
    doc.pages.push_back(page);
    doc.table.headings = {QStringLiteral("Report")};
    doc.table.rows = {{name}};
    return doc;
}

// The Save As types of a program, as offered for a tabular report or not.
QList<DialogFileType> saveTypesOf(const QString& profile)
{
    // A profile starting with "tax" selects the tax utility's list, and anything else selects the
    // main program's list. For example, "tax table" gives the tax list offered for a tabular
    // report.
    const PreviewProfile p = profile.startsWith(QLatin1String("tax")) ? PreviewProfile::taxUtility()
                                                                      : PreviewProfile::mainProgram();
    ReportDocument document;
    // Only a profile ending in "table" gets a report with a table. The dialog-type rows show that
    // CSV is offered only then, so "main" with "june.csv" typed yields 0.
    if (profile.endsWith(QLatin1String("table")))
        document = namedReport(QStringLiteral("June"));
    return offeredSaveTypes(p.saveTypes, document);
}

}  // namespace

// Runs each save and open case against the real file system, with user answers and shell results
// scripted.
class TestReportFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void saveAs_data();
    void saveAs();
    void savedArchiveCopiesTheOpenedFile();
    void archiveSavedOntoItselfStaysWhole_data();
    void archiveSavedOntoItselfStaysWhole();
    void saveFailures_data();
    void saveFailures();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void typeOfTheDialogFilter_data();
    void typeOfTheDialogFilter();
    void realSaveDialogWritesTheChosenType_data();
    void realSaveDialogWritesTheChosenType();
    void open_data();
    void open();
    void openRefusesWhatIsNotAFile_data();
    void openRefusesWhatIsNotAFile();

private:
    // Replaced in init() before every test function and every data row. Destroying the previous
    // QTemporaryDir removes the previous case's files, so listings never see another row's output.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestReportFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestReportFiles::saveAs_data()
{
    // Type numbers used throughout: 1 archive (.raf), 2 PDF, 3 web page (.htm), 4 rich text, 5
    // .qrp, 7 CSV. The open tests also pass 6 for All Formats.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QString>("written");   // empty: nothing written
    QTest::addColumn<QString>("question");  // empty: none asked
    QTest::addColumn<QByteArray>("starts");

    // The text contains a literal "\r\n" between the two sentences, and the recorded confirm text
    // must match it exactly.
    const QString overwrite = QStringLiteral("The file \"%1\" already exists \r\nDo you want to overwrite it?");
    QTest::newRow("rich text, no extension typed")
        << 4 << "report" << QStringList() << true << "report.rtf" << "" << QByteArray("{\\rtf1");
    // The chosen type decides the extension: "report.txt" with type 2 becomes "report.pdf", and
    // the typed ".txt" is replaced.
    QTest::newRow(".txt chosen with the PDF type")
        << 2 << "report.txt" << QStringList() << true << "report.pdf" << "" << QByteArray("%PDF");
    // The existing "report.txt" is not the target, because the target is "report.pdf". So no
    // overwrite question is asked, and the loop at the end checks that report.txt still holds
    // "older file".
    QTest::newRow("a .txt of the chosen name is not asked about")
        << 2 << "report.txt" << QStringList{"report.txt"} << true << "report.pdf" << "" << QByteArray("%PDF");
    QTest::newRow("the .pdf exists, overwrite agreed")
        << 2 << "report.txt" << QStringList{"report.pdf"} << true << "report.pdf" << overwrite.arg("report.pdf")
        << QByteArray("%PDF");
    // Declining the overwrite question writes nothing and leaves reportsFolder at "/start/".
    QTest::newRow("the .pdf exists, overwrite declined")
        << 2 << "report.txt" << QStringList{"report.pdf"} << false << "" << overwrite.arg("report.pdf")
        << QByteArray();
    // Any case spelling of .html under type 3 ends as the lower-case ".htm".
    QTest::newRow("web type writes .htm") << 3 << "page.HTML" << QStringList() << true << "page.htm" << ""
                                          << QByteArray("<!DOCTYPE html>");
    // Only the last name part is treated as a file name. The dot in "club.reports" is not taken as
    // an extension, so ".raf" is appended to "annual".
    QTest::newRow("archive, dots in the folder name")
        << 1 << "club.reports/annual" << QStringList() << true << "club.reports/annual.raf" << ""
        << QByteArray("PELLRAF");
    QTest::newRow("archive, extension in capitals")
        << 1 << "June.RAF" << QStringList() << true << "June.raf" << "" << QByteArray("PELLRAF");
    // The target file is "june.csv". The expected bytes are three leading bytes, then the heading
    // line and the single row, each ending in "\r\n".
    QTest::newRow("CSV, .txt chosen") << 7 << "june.txt" << QStringList() << true << "june.csv" << ""
                                      << QByteArray("\xEF\xBB\xBFReport\r\nJune\r\n");
    QTest::newRow("CSV, extension in capitals")
        << 7 << "June.CSV" << QStringList() << true << "June.csv" << "" << QByteArray("\xEF\xBB\xBFReport");
    QTest::newRow("the .csv exists, overwrite declined")
        << 7 << "june" << QStringList{"june.csv"} << false << "" << overwrite.arg("june.csv") << QByteArray();
}

void TestReportFiles::saveAs()
{
    QFETCH(int, type);
    QFETCH(QString, chosen);
    QFETCH(QStringList, existing);
    QFETCH(bool, agree);
    QFETCH(QString, written);
    QFETCH(QString, question);
    QFETCH(QByteArray, starts);

    RecordingMessenger messages;
    // Every question, including the overwrite confirm, gets this answer. That lets one table drive
    // both the agree and the decline rows.
    messages.setDefaultAnswer(agree ? Messenger::Answer::Yes : Messenger::Answer::No);
    test::ScriptedDesktop desktop;
    // The folder that the "club.reports/annual" row saves into. It is made for every row so that
    // case needs no special setup.
    QDir().mkpath(path(QStringLiteral("club.reports")));
    for (const QString& name : existing)
        writeFile(path(name), "older file");
    PreviewSession session;
    // A starting value that no real save folder could equal, so the checks can tell whether a save
    // changed it.
    session.reportsFolder = QStringLiteral("/start/");

    const bool saved =
        saveReportAs(namedReport(QStringLiteral("June")), {path(chosen), type}, session, kRoutine);

    // saveReportAs reports success exactly when a file was expected. A declined overwrite counts
    // as not saved, and it is not an error.
    QCOMPARE(saved, !written.isEmpty());
    QCOMPARE(messages.texts("confirm"), question.isEmpty() ? QStringList() : QStringList{question});
    QCOMPARE(messages.texts("error"), QStringList());
    // Files that were present before the save, other than the target, keep their old bytes.
    for (const QString& name : existing) {
        if (name != written)
            QCOMPARE(test::readAll(path(name)), QByteArray("older file"));
    }
    if (written.isEmpty()) {
        QCOMPARE(session.reportsFolder, QStringLiteral("/start/"));
        return;
    }
    QVERIFY(test::readAll(path(written)).startsWith(starts));
    // After a save, reportsFolder is the absolute folder of the written file with a trailing
    // slash. For "club.reports/annual.raf" that is the temporary folder's path plus
    // "/club.reports/".
    QCOMPARE(session.reportsFolder, QFileInfo(path(written)).absolutePath() + QLatin1Char('/'));
}

void TestReportFiles::savedArchiveCopiesTheOpenedFile()
{
    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    // The opened archive, as written by another run (its bytes are its own).
    const QByteArray opened = encodeReportArchive(namedReport(QStringLiteral("May")));
    writeFile(path(QStringLiteral("may.raf")), opened);
    PreviewSession session;
    session.currentArchiveFile = path(QStringLiteral("may.raf"));

    QVERIFY(saveReportAs(namedReport(QStringLiteral("May")), {path(QStringLiteral("copy")), 1}, session, kRoutine));
    // Byte-for-byte equality shows a copy of the opened file was made, not a fresh encoding of the
    // same report.
    QCOMPARE(test::readAll(path(QStringLiteral("copy.raf"))), opened);

    // With no archive open the shown pages are written.
    session.currentArchiveFile.clear();
    // With currentArchiveFile cleared, the pages passed in ("July") are encoded and written, and
    // reading the file back shows them.
    QVERIFY(saveReportAs(namedReport(QStringLiteral("July")), {path(QStringLiteral("july")), 1}, session, kRoutine));
    QCOMPARE(pageTexts(readReportArchive(path(QStringLiteral("july.raf"))).pages.at(0)), QStringList{"July"});
}

void TestReportFiles::archiveSavedOntoItselfStaysWhole_data()
{
    QTest::addColumn<QString>("chosen");
    // Four ways of naming the open archive "reports/june.raf". Each resolves to the same file once
    // its extension is forced to .raf, its ".." is collapsed, or its link is followed.
    QTest::newRow("the same name") << "reports/june.raf";
    QTest::newRow("another extension typed") << "reports/june.txt";
    QTest::newRow("through the parent folder") << "reports/../reports/june.raf";
    // "linked" is a symbolic link to the "reports" folder, made inside the test.
    QTest::newRow("through a link") << "linked/june.raf";
}

void TestReportFiles::archiveSavedOntoItselfStaysWhole()
{
    QFETCH(QString, chosen);
    RecordingMessenger messages;
    // The user agrees to overwrite. The test expects the original bytes to remain anyway, because
    // the source and the target are the same file.
    messages.answer({Messenger::Answer::Yes});  // agrees to overwrite
    test::ScriptedDesktop desktop;
    const QByteArray original = encodeReportArchive(test::everyKindOfItem());
    writeFile(path(QStringLiteral("reports/june.raf")), original);
    // On Unix QFile::link makes a symbolic link. It is created for every row, even though only the
    // last row uses it.
    QVERIFY(QFile::link(path(QStringLiteral("reports")), path(QStringLiteral("linked"))));
    PreviewSession session;
    session.currentArchiveFile = path(QStringLiteral("reports/june.raf"));

    QVERIFY(saveReportAs(test::everyKindOfItem(), {path(chosen), 1}, session, kRoutine));
    // The overwrite question is still asked once, because the target name exists.
    QCOMPARE(messages.texts("confirm").size(), 1);
    // The archive must not be truncated or emptied by being copied onto itself.
    QCOMPARE(test::readAll(path(QStringLiteral("reports/june.raf"))), original);
}

void TestReportFiles::saveFailures_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");  // the start of the error text
    // A message ending in a space is the fixed start of the error, and the system's reason follows
    // it. A message without a trailing space must match the error text exactly.
    QTest::newRow("archive into a missing folder")
        << 1 << "missing/june" << "Error saving report to .RAF file type (index 1). ";
    QTest::newRow("PDF into a missing folder")
        << 2 << "missing/june" << "Error saving report to .PDF file type (index 2). ";
    QTest::newRow("web page into a missing folder")
        << 3 << "missing/june" << "Error saving report to .HTM file type (index 3). ";
    QTest::newRow("rich text into a missing folder")
        << 4 << "missing/june" << "Error saving report to .RTF file type (index 4). ";
    // "taken.raf" is made as a folder before each row, so saving "taken" as an archive aims at a
    // name a folder already holds.
    QTest::newRow("archive name taken by a folder")
        << 1 << "taken" << "Error saving report to .RAF file type (index 1). ";
    QTest::newRow("CSV into a missing folder")
        << 7 << "missing/june" << "Error saving report to .CSV file type (index 7). ";
    // A negative type means the same type with the report's table removed: -7 becomes 7 with an
    // empty table, giving the exact "no rows and columns" message.
    QTest::newRow("CSV of a report that is no table")
        << -7 << "june" << "Error saving report to .CSV file type (index 7). This report has no rows and columns to save";
    // Type 5 has an extension (.QRP) in the message but is refused outright, with a fixed reason
    // and no system text.
    QTest::newRow("a type the Save As list never offers")
        << 5 << "june" << "Error saving report to .QRP file type (index 5). File type not supported";
}

void TestReportFiles::saveFailures()
{
    QFETCH(int, type);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    RecordingMessenger messages;
    messages.answer({Messenger::Answer::Yes});  // the overwrite question, in the rows that reach it
    test::ScriptedDesktop desktop;
    // entryList(QDir::Files) does not list this folder, so the final listing check still expects
    // no files.
    QDir().mkpath(path(QStringLiteral("taken.raf")));
    PreviewSession session;
    ReportDocument report = namedReport(QStringLiteral("June"));
    if (type < 0) {  // the report without its table
        type = -type;
        report.table = {};
    }

    QVERIFY(!saveReportAs(report, {path(chosen), type}, session, kRoutine));
    const QStringList errors = messages.texts("error");
    QCOMPARE(errors.size(), 1);
    // When the system's reason follows, the test only checks the prefix and that something comes
    // after it, because the reason's wording comes from the platform.
    if (message.endsWith(QLatin1Char(' '))) {
        // The system's reason follows the fixed text.
        QVERIFY2(errors.front().startsWith(message), qPrintable(errors.front()));
        QVERIFY(errors.front().size() > message.size());
    } else {
        QCOMPARE(errors.front(), message);
    }
    // Each error is also logged exactly once, as the routine name, a space, then the same text the
    // user was shown.
    QCOMPARE(desktop.logLines, QStringList{kRoutine + QLatin1Char(' ') + errors.front()});
    // No file of any kind is left in the folder, including a partly written one.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestReportFiles::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");
    QTest::newRow("archive") << 1 << "june.raf";
    QTest::newRow("PDF") << 2 << "june.pdf";
    QTest::newRow("web page") << 3 << "june.htm";
    QTest::newRow("rich text") << 4 << "june.rtf";
    QTest::newRow("CSV") << 7 << "june.csv";
}

// A write that runs out of room part-way (the file size limit stands in for
// a full disc) must leave the report saved earlier under the name, and no
// cut-short file in its place.
void TestReportFiles::failedWriteKeepsTheOldFile()
{
    QFETCH(int, type);
    QFETCH(QString, written);
    RecordingMessenger messages;
    messages.answer({Messenger::Answer::Yes});  // agrees to overwrite
    test::ScriptedDesktop desktop;
    // Far shorter than any of the 200-page saves below, so the check at the end can tell the old
    // bytes from a partial new file.
    const QByteArray older = "the report saved last month";
    writeFile(path(written), older);
    ReportDocument longReport;
    // 200 pages and 200 table rows make every format, CSV included, need well over the 4096-byte
    // limit.
    for (int i = 0; i < 200; ++i) {
        longReport.pages.push_back(namedReport(QStringLiteral("June page %1").arg(i)).pages.front());
        longReport.table.rows.push_back({QStringLiteral("June page %1").arg(i), QStringLiteral("Ashdown, Pat"),
                                         QStringLiteral("1,550,285.85")});
    }
    PreviewSession session;

    // RLIMIT_FSIZE caps the size of any file this process writes. Writes past it fail, so the save
    // runs out of room part-way.
    constexpr rlim_t kRoomBytes = 4096;  // far less than 200 pages need in any format
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit unchanged = limit;
    // Only the soft limit is lowered. Restoring it below is allowed because the hard limit is left
    // as it was.
    limit.rlim_cur = kRoomBytes;
    // By default, exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process. Ignoring it makes
    // the write fail with an error instead, which saveReportAs must report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool saved = saveReportAs(longReport, {path(QStringLiteral("june")), type}, session, kRoutine);
    // Both the limit and the handler are restored before any check, because a failing QVERIFY
    // returns early and would leave later tests limited to 4096 bytes.
    setrlimit(RLIMIT_FSIZE, &unchanged);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!saved);
    const QStringList errors = messages.texts("error");
    QCOMPARE(errors.size(), 1);
    const QString fixed = QStringLiteral("Error saving report to %1 file type (index %2). ")
                              .arg(reportTypeExtension(type))
                              .arg(type);
    QVERIFY2(errors.front().startsWith(fixed) && errors.front().size() > fixed.size(), qPrintable(errors.front()));
    // The earlier file is intact, so the new content must not have been written over it in place.
    QCOMPARE(test::readAll(path(written)), older);
    // Only the earlier file remains, so no partial or working file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{written});
}

void TestReportFiles::typeOfTheDialogFilter_data()
{
    QTest::addColumn<QString>("profile");   // "main" or "tax": whose Save As list; "... table" for a tabular report
    QTest::addColumn<QString>("selected");  // what the dialog reported
    QTest::addColumn<QString>("file");      // the name typed
    QTest::addColumn<int>("type");

    // Qt 6.4's own dialog with the patterns hidden cuts the last "(...)".
    QTest::newRow("Qt dialog, PDF") << "main" << "Adobe PDF Format (*.pdf)" << "june" << 2;
    QTest::newRow("Qt dialog, archive") << "main" << "Internal Format (*.raf)" << "june" << 1;
    QTest::newRow("Qt dialog, web page") << "main" << "Web Format (*.html)" << "june" << 3;
    QTest::newRow("Qt dialog, rich text") << "main" << "Rich Text Format (*.rtf)" << "june" << 4;
    QTest::newRow("Qt dialog, tax PDF") << "tax" << "Adobe PDF Formant (*.pdf)" << "june" << 2;
    // The whole filter, as set, and the bare label.
    QTest::newRow("whole filter, PDF") << "main" << "Adobe PDF Format (*.pdf) (*.pdf)" << "june" << 2;
    QTest::newRow("whole filter, web page") << "main" << "Web Format (*.html) (*.htm)" << "june" << 3;
    QTest::newRow("label only, web page") << "main" << "Web Format" << "june" << 3;
    QTest::newRow("label with blanks around") << "main" << "  Adobe PDF Format  " << "june" << 2;
    // Nothing recognised: the typed extension, if it is one on offer, decides.
    QTest::newRow("no filter, .pdf typed") << "main" << "" << "june.pdf" << 2;
    QTest::newRow("unknown filter, .HTML typed") << "main" << "PDF (*.pdf)" << "june.HTML" << 3;
    // Neither the filter nor the name matches an offered type, so the result is 0.
    QTest::newRow("unknown filter, no extension") << "main" << "PDF (*.pdf)" << "june" << 0;
    // The tax utility's list has no rich text type, so a typed ".rtf" is not accepted and the
    // result is 0.
    QTest::newRow("unknown filter, type not offered") << "tax" << "" << "june.rtf" << 0;
    // The CSV type, after the program's own ones, only for a table.
    QTest::newRow("Qt dialog, CSV") << "main table" << "CSV Format (*.csv)" << "june" << 7;
    QTest::newRow("Qt dialog, tax CSV") << "tax table" << "CSV Format (*.csv)" << "june" << 7;
    QTest::newRow("whole filter, CSV") << "main table" << "CSV Format (*.csv) (*.csv)" << "june" << 7;
    QTest::newRow("Qt dialog, rich text beside CSV") << "main table" << "Rich Text Format (*.rtf)" << "june" << 4;
    QTest::newRow("no filter, .csv typed") << "main table" << "" << "june.csv" << 7;
    // Without a table the CSV type is not offered, so even a typed ".csv" yields 0.
    QTest::newRow(".csv typed, no table") << "main" << "" << "june.csv" << 0;
}

void TestReportFiles::typeOfTheDialogFilter()
{
    QFETCH(QString, profile);
    QFETCH(QString, selected);
    QFETCH(QString, file);
    QFETCH(int, type);
    // The typed name is joined to a folder as a full path, so the name's extension is read from a
    // path just as a dialog would return it.
    QCOMPARE(chosenDialogType(selected, QStringLiteral("/reports/") + file, saveTypesOf(profile)), type);
}

void TestReportFiles::realSaveDialogWritesTheChosenType_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("row");  // the entry picked in the dialog's type list
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("starts");

    // The row is the position in the dialog's type list. The main list runs archive, PDF, web
    // page, rich text, then CSV for a tabular report. In the tax list PDF is at 1 and CSV at 2.
    QTest::newRow("archive") << "main" << 0 << "june.raf" << QByteArray("PELLRAF");
    QTest::newRow("PDF") << "main" << 1 << "june.pdf" << QByteArray("%PDF");
    QTest::newRow("web page") << "main" << 2 << "june.htm" << QByteArray("<!DOCTYPE html>");
    QTest::newRow("rich text, as preselected") << "main" << 3 << "june.rtf" << QByteArray("{\\rtf1");
    QTest::newRow("tax utility's PDF") << "tax" << 1 << "june.pdf" << QByteArray("%PDF");
    QTest::newRow("CSV, after rich text") << "main table" << 4 << "june.csv" << QByteArray("\xEF\xBB\xBFReport\r\n");
    QTest::newRow("tax utility's CSV") << "tax table" << 2 << "june.csv" << QByteArray("\xEF\xBB\xBFReport\r\n");
}

// The real dialog (Qt's own, as on a desktop without a native one): the
// treasurer picks a type in its list, types "june" and presses Enter.
void TestReportFiles::realSaveDialogWritesTheChosenType()
{
    QFETCH(QString, profile);
    QFETCH(int, row);
    QFETCH(QString, written);
    QFETCH(QByteArray, starts);
    RecordingMessenger messages;
    resetPreviewServices();
    const PreviewProfile p = profile.startsWith(QLatin1String("tax")) ? PreviewProfile::taxUtility()
                                                                      : PreviewProfile::mainProgram();
    const QList<DialogFileType> types = saveTypesOf(profile);

    QString listed;
    // chooseSaveFile runs the dialog modally and does not return until it closes. This timer,
    // fired every 10 ms from inside that modal loop, finds the dialog and operates it.
    QTimer driver;
    driver.setInterval(10);
    // The lambda captures by reference. The timer and the locals it touches outlive it, because
    // chooseSaveFile has returned before they go out of scope.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                dialog = d;
        }
        if (!dialog)
            return;
        driver.stop();
        // Both widgets are found by object name in Qt's own widget dialog. If either is missing,
        // rejecting the dialog ends the modal loop so the test fails at QVERIFY(choice) instead of
        // hanging.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types || !name) {
            dialog->reject();
            return;
        }
        listed = types->itemText(row);
        types->setCurrentIndex(row);
        // setCurrentIndex alone does not emit activated, which is the signal for a user's pick. It
        // is emitted by hand so the dialog applies the filter as if it had been clicked.
        Q_EMIT types->activated(row);
        name->setText(QStringLiteral("june"));
        // Pressing Return in the name field accepts the dialog, which ends the modal call below.
        QTest::keyClick(name, Qt::Key_Return);
    });
    driver.start();
    const std::optional<FileChoice> choice =
        previewServices().chooseSaveFile(nullptr, m_dir->path(), types, p.defaultSaveType);
    QVERIFY(choice);
    // The list shows the type's text without its patterns. This proves the chosen row was the type
    // the test meant.
    QCOMPARE(listed, types[row].text);  // the type's text, patterns hidden

    PreviewSession session;
    QVERIFY(saveReportAs(namedReport(QStringLiteral("June")), *choice, session, kRoutine));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(test::readAll(path(written)).startsWith(starts));
    QCOMPARE(messages.entries().size(), 0);
}

void TestReportFiles::open_data()
{
    QTest::addColumn<QString>("file");     // created in the folder; "!" marks a damaged archive
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("shellOpens");
    QTest::addColumn<QString>("outcome");  // "pages", "shell" or the failure's message

    // Type 6 (All Formats) leaves the decision to the extension. A .raf in any case is loaded as
    // pages.
    QTest::newRow("archive under All Formats") << "june.raf" << 6 << true << "pages";
    QTest::newRow("archive in capitals") << "JUNE.RAF" << 6 << true << "pages";
    QTest::newRow("archive chosen by its type") << "june.raf" << 1 << true << "pages";
    QTest::newRow("PDF") << "june.pdf" << 6 << true << "shell";
    QTest::newRow(".HTML counts as a web page") << "june.HTML" << 6 << true << "shell";
    QTest::newRow(".htm") << "june.htm" << 6 << true << "shell";
    QTest::newRow("rich text") << "june.rtf" << 6 << true << "shell";
    QTest::newRow("older product's report") << "june.qrp" << 6 << true << "shell";
    // A .raf file opened with type 2 goes to the shell: an explicit type is used before the
    // extension.
    QTest::newRow("the chosen type wins over the extension") << "june.raf" << 2 << true << "shell";
    QTest::newRow("no extension") << "june" << 6 << true << "File type not supported";
    QTest::newRow("another extension") << "june.txt" << 6 << true << "File type not supported";
    QTest::newRow("a CSV copy is no report to show") << "june.csv" << 6 << true << "File type not supported";
    // The leading "!" is removed below, and the last byte of the encoded archive has its lowest
    // bit flipped, so the archive is still named .raf but fails to read.
    QTest::newRow("damaged archive") << "!june.raf" << 6 << true << "Report archive file is damaged";
    // desktop.shellOpens set to false makes the shell open fail, so the PDF that would otherwise
    // go to the shell gives this error.
    QTest::newRow("no program for the file") << "june.pdf" << 6 << false << "No program is set up to open this file";
}

void TestReportFiles::open()
{
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(bool, shellOpens);
    QFETCH(QString, outcome);

    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    desktop.shellOpens = shellOpens;
    QByteArray archive = encodeReportArchive(namedReport(QStringLiteral("June")));
    if (file.startsWith(QLatin1Char('!'))) {
        file.remove(0, 1);
        archive[archive.size() - 1] = char(archive[archive.size() - 1] ^ 1);
    }
    const QString chosen = path(QStringLiteral("saved/") + file);
    writeFile(chosen, archive);
    PreviewSession session;
    // Set to an earlier archive, so the checks can see whether a failed or shell open leaves it
    // alone.
    session.currentArchiveFile = QStringLiteral("/earlier/may.raf");

    const std::optional<ReportDocument> pages =
        openReportFile({chosen, type}, session, QStringLiteral("TfrmRBPreview.btnOpenClick"));

    // reportsFolder becomes the opened file's folder in every outcome, even a failure.
    QCOMPARE(session.reportsFolder, path(QStringLiteral("saved/")));
    if (outcome == QLatin1String("pages")) {
        QVERIFY(pages);
        QCOMPARE(pageTexts(pages->pages.at(0)), QStringList{"June"});
        // Only a successful archive load makes the opened file the session's current archive.
        QCOMPARE(session.currentArchiveFile, chosen);
        QCOMPARE(messages.entries().size(), 0);
        return;
    }
    QVERIFY(!pages);
    QCOMPARE(session.currentArchiveFile, QStringLiteral("/earlier/may.raf"));
    if (outcome == QLatin1String("shell")) {
        QCOMPARE(desktop.shellOpened, QStringList{chosen});
        QCOMPARE(messages.entries().size(), 0);
        return;
    }
    // The error joins the full chosen path and the reason as "Error opening report from file :
    // <path> . <reason>". The same text, prefixed by the routine name and a space, is the single
    // log line.
    const QString error = QStringLiteral("Error opening report from file : %1 . %2").arg(chosen, outcome);
    QCOMPARE(messages.texts("error"), QStringList{error});
    QCOMPARE(desktop.logLines, QStringList{QStringLiteral("TfrmRBPreview.btnOpenClick ") + error});
}

void TestReportFiles::openRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    // A pipe would wait for a writer for ever; /dev/zero never ends.
    QTest::newRow("pipe named .raf") << "pipe";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("folder named .raf") << "folder";
}

void TestReportFiles::openRefusesWhatIsNotAFile()
{
    QFETCH(QString, kind);
    RecordingMessenger messages;
    test::ScriptedDesktop desktop;
    const QString chosen = path(QStringLiteral("x.raf"));
    // Each kind is placed at a path ending in .raf, so only the file's nature, not its extension,
    // can cause the refusal: a named pipe (mode 0600), a symbolic link to /dev/zero, or a folder.
    if (kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), chosen));
    else
        QVERIFY(QDir().mkpath(chosen));
    PreviewSession session;

    // Type 6 is All Formats, so the .raf extension would choose the archive path if the file were
    // regular.
    QVERIFY(!openReportFile({chosen, 6}, session, QStringLiteral("TfrmRBPreview.btnOpenClick")));

    QCOMPARE(messages.texts("error"),
             QStringList{QStringLiteral("Error opening report from file : %1 . Not a regular file").arg(chosen)});
    // The refused file never becomes the current archive, and the session's empty value is kept.
    QVERIFY(session.currentArchiveFile.isEmpty());
}

QTEST_MAIN(TestReportFiles)
#include "tst_report_files.moc"
