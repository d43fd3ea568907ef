// The settings file store: names in any case, foreign lines kept, CR LF line
// ends, refused line breaks, the value encodings, lines in either encoding,
// missing and empty files, and two programs writing one file at the same
// time.

#include "IniFile.h"
#include "PellError.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// QFile in WriteOnly mode truncates, so the file holds exactly these bytes. The destructor closes
// the file and flushes it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing file compares the same as an
// empty one.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each test function works on its own Pell32.ini in a fresh temporary folder.
class TestIniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();

    void namesMatchInAnyCase();
    void foreignLinesKeptInOrder();
    void lfReadAndCrLfWritten();
    void refusedNamesAndValues_data();
    void refusedNamesAndValues();
    void numbersWritten_data();
    void numbersWritten();
    void valuesRead_data();
    void valuesRead();
    void missingFile();
    void emptyFile();
    void duplicatesAndRemoval();
    void snapshotAnswersAsTheFileDoes();
    void sectionReplacedWhole();
    void lineEncodings_data();
    void lineEncodings();
    void changedLineWrittenAsUtf8();
    void unreadableFileRaises();
    void fullDiscKeepsTheOldFile();
    void twoProgramsLoseNoWrites();

private:
    // Replaced in init before every test function. Dropping the previous QTemporaryDir removes its
    // folder and every file in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The file may not exist yet. Several tests start from exactly that state.
    QString m_path;
};

// QtTest calls this before every test function.
void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("Pell32.ini"));
}

void TestIniFile::namesMatchInAnyCase()
{
    writeBytes(m_path, "[General]\r\nReports=/home/club/Reports\r\n");
    IniFile ini(m_path);
    QCOMPARE(ini.readString(QStringLiteral("GENERAL"), QStringLiteral("reports")), QStringLiteral("/home/club/Reports"));
    QVERIFY(ini.sectionExists(QStringLiteral("general")));
    QVERIFY(ini.valueExists(QStringLiteral("gEnErAl"), QStringLiteral("REPORTS")));

    // A write in other case changes the line in place, keeping its spelling.
    ini.writeString(QStringLiteral("GENERAL"), QStringLiteral("REPORTS"), QStringLiteral("/tmp"));
    // The write keeps the section's and the key's own spelling and replaces only the value. The CR
    // LF line ends are kept.
    QCOMPARE(readBytes(m_path), QByteArray("[General]\r\nReports=/tmp\r\n"));
    // readSections returns names as spelled in the file.
    QCOMPARE(ini.readSections(), QStringList{QStringLiteral("General")});
}

void TestIniFile::foreignLinesKeptInOrder()
{
    // A file as another program or a treasurer's editor may leave it.
    writeBytes(m_path,
               "; written by the tax utility\r\n"
               "\r\n"
               "[TAX_GENERAL]\r\n"
               "Year = 2007\r\n"
               "some line without an equals sign\r\n"
               "; its own comment\r\n"
               "\r\n"
               "[TAX_REBASE]\r\n"
               "SHR_1=12.5\r\n"
               "SHR_2=3\r\n"
               "; trailing comment of the section\r\n"
               "\r\n"
               "[GENERAL]\r\n"
               "Reports=x\r\n");
    IniFile ini(m_path);
    QCOMPARE(ini.readString(QStringLiteral("TAX_GENERAL"), QStringLiteral("Year")), QStringLiteral("2007"));

    // A new key goes straight after the section's last key line, before any trailing comment or
    // blank line. So SHR_9 follows SHR_1, and Office follows Year ahead of the line without '='.
    ini.writeFloat(QStringLiteral("TAX_REBASE"), QStringLiteral("SHR_1"), 14);  // changed in place
    ini.writeFloat(QStringLiteral("TAX_REBASE"), QStringLiteral("SHR_9"), 7.25); // after the last key
    ini.deleteKey(QStringLiteral("TAX_REBASE"), QStringLiteral("SHR_2"));
    ini.writeString(QStringLiteral("TAX_GENERAL"), QStringLiteral("Office"), QStringLiteral("Leeds"));
    // A section not yet in the file is appended at the end.
    ini.writeString(QStringLiteral("Upgrade"), QStringLiteral("Upgrade_27_21A4"), QStringLiteral("05/04/2007"));

    QCOMPARE(readBytes(m_path),
             QByteArray("; written by the tax utility\r\n"
                        "\r\n"
                        "[TAX_GENERAL]\r\n"
                        "Year = 2007\r\n"
                        "Office=Leeds\r\n"
                        "some line without an equals sign\r\n"
                        "; its own comment\r\n"
                        "\r\n"
                        "[TAX_REBASE]\r\n"
                        "SHR_1=14\r\n"
                        "SHR_9=7.25\r\n"
                        "; trailing comment of the section\r\n"
                        "\r\n"
                        "[GENERAL]\r\n"
                        "Reports=x\r\n"
                        "[Upgrade]\r\n"
                        "Upgrade_27_21A4=05/04/2007\r\n"));
    // readSection lists only key lines, in file order. Comments, blank lines and the deleted SHR_2
    // are left out.
    QCOMPARE(ini.readSection(QStringLiteral("TAX_REBASE")), (QStringList{QStringLiteral("SHR_1"), QStringLiteral("SHR_9")}));
}

void TestIniFile::lfReadAndCrLfWritten()
{
    // A file copied through a tool that changed its line ends, and whose
    // last line has no line end at all.
    writeBytes(m_path, "[A]\nOne=1\nTwo=2");
    IniFile ini(m_path);
    QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("Two"), 0), 2);
    ini.writeInteger(QStringLiteral("A"), QStringLiteral("Three"), 3);
    // Writing rewrites the whole file with CR LF line ends, and adds one to the last line, which
    // had none.
    QCOMPARE(readBytes(m_path), QByteArray("[A]\r\nOne=1\r\nTwo=2\r\nThree=3\r\n"));
}

// Each row is a write that must be refused, along with a piece of text its message must contain.
void TestIniFile::refusedNamesAndValues_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString s = QStringLiteral("MEMBER_4");
    const QString k = QStringLiteral("TaxOffice");
    QTest::newRow("LF in value") << s << k << QStringLiteral("Leeds\nInjected=1") << QStringLiteral("line break");
    QTest::newRow("CR in value") << s << k << QStringLiteral("Leeds\r") << QStringLiteral("line break");
    // The message must show the line break escaped as backslash-r backslash-n, so the message
    // stays on one line.
    QTest::newRow("CR LF in key") << s << QStringLiteral("Tax\r\nOffice") << QStringLiteral("x") << QStringLiteral("Invalid key name \"Tax\\r\\nOffice\"");
    QTest::newRow("LF in section") << QStringLiteral("MEMBER_4\n[GENERAL]") << k << QStringLiteral("x") << QStringLiteral("Invalid section name");
    QTest::newRow("equals in key") << s << QStringLiteral("a=b") << QStringLiteral("x") << QStringLiteral("Invalid key name");
    QTest::newRow("bracket in section") << QStringLiteral("A]B") << k << QStringLiteral("x") << QStringLiteral("Invalid section name");
    // A blank key is refused, and so is a key starting with ';', which would read back as a
    // comment.
    QTest::newRow("empty key") << s << QStringLiteral("  ") << QStringLiteral("x") << QStringLiteral("Invalid key name");
    QTest::newRow("key read as comment") << s << QStringLiteral(";k") << QStringLiteral("x") << QStringLiteral("Invalid key name");
}

// A refused write must throw PellError and leave every byte of the file as it was, which is
// checked after the catch.
void TestIniFile::refusedNamesAndValues()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, message);
    const QByteArray before("[MEMBER_4]\r\nTaxOffice=York\r\n");
    writeBytes(m_path, before);
    IniFile ini(m_path);
    try {
        ini.writeString(section, key, value);
        QFAIL("the write was accepted");
    } catch (const PellError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(!e.message().contains(QLatin1Char('\n')), "the message itself must fit on one log line");
    }
    QCOMPARE(readBytes(m_path), before);
}

// Floats are written with at most fifteen significant digits, and in exponent form with a capital
// E beyond that range.
void TestIniFile::numbersWritten_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("87.5") << 87.5 << QByteArray("87.5");
    QTest::newRow("0.1 without binary noise") << 0.1 << QByteArray("0.1");
    QTest::newRow("whole") << 3.0 << QByteArray("3");
    QTest::newRow("negative") << -1234567.25 << QByteArray("-1234567.25");
    QTest::newRow("15 digits") << 1.0 / 3.0 << QByteArray("0.333333333333333");
    // 1e20 would need twenty-one digits written plain, so it takes exponent form.
    QTest::newRow("large") << 1e20 << QByteArray("1E20");
    QTest::newRow("small") << 1.5e-7 << QByteArray("1.5E-7");
}

void TestIniFile::numbersWritten()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    IniFile ini(m_path);
    // The file does not exist at first, so this single write creates both the file and the
    // section.
    ini.writeFloat(QStringLiteral("TAX_REBASE"), QStringLiteral("SHR_1"), value);
    QCOMPARE(readBytes(m_path), QByteArray("[TAX_REBASE]\r\nSHR_1=") + text + "\r\n");
    const double back = ini.readFloat(QStringLiteral("TAX_REBASE"), QStringLiteral("SHR_1"), -999);
    // A fuzzy compare is used because fifteen digits cannot bring back every double exactly. 1/3
    // is one that does not return exactly.
    QVERIFY2(qFuzzyCompare(back, value), qPrintable(QString::number(back, 'g', 17)));
}

void TestIniFile::valuesRead_data()
{
    // How stored text reads as each kind, with the defaults 7, 2.5 and true.
    QTest::addColumn<QByteArray>("stored");
    // Unreadable text falls back to the given default (7, 2.5 or true) rather than throwing.
    QTest::addColumn<int>("integer");
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("flag");
    QTest::newRow("absent") << QByteArray() << 7 << 2.5 << true;
    QTest::newRow("not a number") << QByteArray("V=abc") << 7 << 2.5 << true;
    QTest::newRow("empty") << QByteArray("V=") << 7 << 2.5 << true;
    QTest::newRow("zero") << QByteArray("V=0") << 0 << 0.0 << false;
    QTest::newRow("one") << QByteArray("V=1") << 1 << 1.0 << true;
    QTest::newRow("any other integer is true") << QByteArray("V=-2") << -2 << -2.0 << true;
    // Hex reads as the integer 31, but the float read falls back to its default, just as the text
    // conversions in tst_helpers do.
    QTest::newRow("hexadecimal") << QByteArray("V=0x1F") << 31 << 2.5 << true;
    QTest::newRow("decimal fraction") << QByteArray("V=12.75") << 7 << 12.75 << true;
    // Blanks around the key and the value are trimmed.
    QTest::newRow("blanks around") << QByteArray("V =  42  ") << 42 << 42.0 << true;
    QTest::newRow("trailing junk") << QByteArray("V=12abc") << 7 << 2.5 << true;
    QTest::newRow("comma decimal") << QByteArray("V=12,5") << 7 << 2.5 << true;
    // A value beyond int range gives the integer default, while the float read takes it whole.
    QTest::newRow("beyond an int") << QByteArray("V=99999999999") << 7 << 99999999999.0 << true;
    QTest::newRow("infinity") << QByteArray("V=inf") << 7 << 2.5 << true;
}

void TestIniFile::valuesRead()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, integer);
    QFETCH(double, number);
    QFETCH(bool, flag);
    // For the "absent" row this writes "[S]" followed by a blank line, so the section exists but
    // holds no keys.
    writeBytes(m_path, "[S]\r\n" + stored + "\r\n");
    const IniFile ini(m_path);
    const QString s = QStringLiteral("S");
    // The key is asked for in lower case, while the file spells it "V".
    const QString v = QStringLiteral("v");
    QCOMPARE(ini.readInteger(s, v, 7), integer);
    QCOMPARE(ini.readFloat(s, v, 2.5), number);
    QCOMPARE(ini.readBool(s, v, true), flag);
}

// With no file, reads give their defaults, and deletes and removeFile do nothing. None of them
// creates the file.
void TestIniFile::missingFile()
{
    IniFile ini(m_path);
    QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    QVERIFY(!ini.sectionExists(QStringLiteral("A")));
    QVERIFY(ini.readSections().isEmpty());
    ini.deleteKey(QStringLiteral("A"), QStringLiteral("B"));
    ini.eraseSection(QStringLiteral("A"));
    ini.removeFile();
    QVERIFY2(!QFile::exists(m_path), "removing nothing must not create the file");

    // The first write creates the file. The only other file left is a lock file beside it, which
    // stays in place.
    ini.writeString(QStringLiteral("GENERAL"), QStringLiteral("VersionCurrent"), QStringLiteral("27_21A4"));
    QCOMPARE(readBytes(m_path), QByteArray("[GENERAL]\r\nVersionCurrent=27_21A4\r\n"));
    // No temporary file is left behind beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("Pell32.ini"), QStringLiteral("Pell32.ini.lock")}));
}

// An empty file behaves like a missing one for reads. The first write fills it.
void TestIniFile::emptyFile()
{
    writeBytes(m_path, "");
    IniFile ini(m_path);
    QCOMPARE(ini.readInteger(QStringLiteral("PREVIEW_PELL"), QStringLiteral("Top"), -1000), -1000);
    QVERIFY(ini.readSection(QStringLiteral("PREVIEW_PELL")).isEmpty());
    ini.writeInteger(QStringLiteral("PREVIEW_PELL"), QStringLiteral("Top"), 10);
    QCOMPARE(readBytes(m_path), QByteArray("[PREVIEW_PELL]\r\nTop=10\r\n"));
}

void TestIniFile::duplicatesAndRemoval()
{
    // Hand-edited files may name a section or key twice: the first counts,
    // and removing one removes every copy so none comes to light afterwards.
    writeBytes(m_path,
               "[MEMBER_5]\r\nTaxRef=first\r\nTaxRef=second\r\nNINumber=AB\r\n"
               "[MEMBER_50]\r\nTaxRef=other\r\n"
               "[member_5]\r\n; old copy\r\nTaxRef=third\r\n"
               "[GENERAL]\r\nReports=r\r\n");
    IniFile ini(m_path);
    const QString m5 = QStringLiteral("MEMBER_5");
    QCOMPARE(ini.readString(m5, QStringLiteral("TaxRef")), QStringLiteral("first"));
    // Only the first copy of a section counts, and within it only the first copy of each key.
    QCOMPARE(ini.readSection(m5), (QStringList{QStringLiteral("TaxRef"), QStringLiteral("NINumber")}));
    // The repeated [member_5] is listed once. MEMBER_50 is distinct even though its name starts
    // with MEMBER_5.
    QCOMPARE(ini.readSections(),
             (QStringList{QStringLiteral("MEMBER_5"), QStringLiteral("MEMBER_50"), QStringLiteral("GENERAL")}));

    // The key is asked for in other case, and afterwards no TaxRef line of MEMBER_5 may answer.
    ini.deleteKey(m5, QStringLiteral("taxref"));
    QVERIFY(!ini.valueExists(m5, QStringLiteral("TaxRef")));
    QCOMPARE(ini.readString(m5, QStringLiteral("NINumber")), QStringLiteral("AB"));

    // Both copies of the section, with the comment inside the second, are removed. The
    // neighbouring MEMBER_50 stays.
    ini.eraseSection(m5);
    QCOMPARE(readBytes(m_path), QByteArray("[MEMBER_50]\r\nTaxRef=other\r\n[GENERAL]\r\nReports=r\r\n"));
}

// A snapshot gives the answers the file gives (first section and key of a
// name, any case), sees this program's own writes, and sees another
// program's change only once it is dropped. A file it cannot read leaves
// each read to report the failure.
void TestIniFile::snapshotAnswersAsTheFileDoes()
{
    writeBytes(m_path,
               "[MEMBER_5]\r\nTaxRef=first\r\nTaxRef=second\r\n"
               "[member_5]\r\nTaxRef=third\r\nNINumber=late\r\n"
               "[TAX_DIVIDENDS]\r\nSHRHIST_7=1\r\n");
    IniFile ini(m_path);
    const QString m5 = QStringLiteral("member_5");
    {
        // While a snapshot of this path exists, reads through IniFile are answered from it. Writes
        // from this program show in it, but a change from another program does not.
        const IniReadSnapshot snapshot(m_path);
        // The key is trimmed and matched in any case.
        QCOMPARE(ini.readString(m5, QStringLiteral(" TAXREF ")), QStringLiteral("first"));
        // NINumber exists only in the second copy of the section, so it is not found.
        QCOMPARE(ini.readString(m5, QStringLiteral("NINumber"), QStringLiteral("none")), QStringLiteral("none"));
        QVERIFY(!ini.valueExists(m5, QStringLiteral("NINumber")));
        QCOMPARE(ini.readInteger(QStringLiteral("tax_dividends"), QStringLiteral("shrhist_7"), 0), 1);
        QVERIFY(!ini.sectionExists(QStringLiteral("TAX_REBASE")));

        ini.writeString(QStringLiteral("TAX_REBASE"), QStringLiteral("SHR_3"), QStringLiteral("0.5"));
        QCOMPARE(ini.readFloat(QStringLiteral("TAX_REBASE"), QStringLiteral("SHR_3"), 0), 0.5);

        // The file is rewritten directly, as another program would do. Until the snapshot is
        // dropped, the old value 1 is still read.
        writeBytes(m_path, "[TAX_DIVIDENDS]\r\nSHRHIST_7=0\r\n");  // the other program
        QCOMPARE(ini.readInteger(QStringLiteral("TAX_DIVIDENDS"), QStringLiteral("SHRHIST_7"), 0), 1);
    }
    // With the snapshot gone, the new value 0 is read.
    QCOMPARE(ini.readInteger(QStringLiteral("TAX_DIVIDENDS"), QStringLiteral("SHRHIST_7"), 1), 0);

    QVERIFY(QFile::remove(m_path));
    QVERIFY(QDir().mkpath(m_path));
    // Making the snapshot on a path that is a folder does not throw. The failure shows at the
    // first read instead.
    const IniReadSnapshot snapshot(m_path);
    QVERIFY_THROWS_EXCEPTION(PellError, ini.readString(QStringLiteral("A"), QStringLiteral("B")));
}

// A section written anew in one go replaces every copy of the old one and
// leaves the other lines alone; a key given twice is refused before the
// file is touched.
void TestIniFile::sectionReplacedWhole()
{
    writeBytes(m_path,
               "[TAX_APPORTIONMENT_X]\r\nMEMBER_1=10.00\r\n[GENERAL]\r\nReports=r\r\n"
               "[tax_apportionment_x]\r\nMEMBER_9=90.00\r\n");
    IniFile ini(m_path);
    const QString section = QStringLiteral("TAX_APPORTIONMENT_X");

    // Every copy of the section is removed, in any case, and the new one is written at the end of
    // the file.
    ini.replaceSection(section, {{QStringLiteral("MEMBER_2"), QStringLiteral("40.00")},
                                 {QStringLiteral("MEMBER_3"), QStringLiteral("60.00")}});
    QCOMPARE(readBytes(m_path),
             QByteArray("[GENERAL]\r\nReports=r\r\n[TAX_APPORTIONMENT_X]\r\nMEMBER_2=40.00\r\nMEMBER_3=60.00\r\n"));

    // A key given twice, in any case, throws before anything is written. The section read just
    // after is unchanged.
    QVERIFY_THROWS_EXCEPTION(PellError, ini.replaceSection(section, {{QStringLiteral("MEMBER_4"), QStringLiteral("1")},
                                                                     {QStringLiteral("member_4"), QStringLiteral("2")}}));
    QCOMPARE(ini.readSection(section), (QStringList{QStringLiteral("MEMBER_2"), QStringLiteral("MEMBER_3")}));

    // An empty list removes the section without writing a new one.
    ini.replaceSection(section, {});
    QCOMPARE(readBytes(m_path), QByteArray("[GENERAL]\r\nReports=r\r\n"));
}

void TestIniFile::lineEncodings_data()
{
    // Each file has a section "S" holding "V" and a second line; a key "W" is
    // then written, and every line the write did not touch must come back
    // byte for byte.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("UTF-8 with one stray byte elsewhere")
        << QByteArray("[S]\r\nV=Caf\xC3\xA9\r\n; note \xFF\r\n")
        << QStringLiteral("Caf\u00E9")
        << QByteArray("[S]\r\nV=Caf\xC3\xA9\r\nW=\xE2\x82\xAC" "1\r\n; note \xFF\r\n");
    QTest::newRow("old code page file")
        << QByteArray("[S]\r\nV=Caf\xE9 \xA3\r\n; \xA9 club\r\n")
        << QStringLiteral("Caf\u00E9 \u00A3")
        << QByteArray("[S]\r\nV=Caf\xE9 \xA3\r\nW=\xE2\x82\xAC" "1\r\n; \xA9 club\r\n");
    QTest::newRow("lines of both kinds")
        << QByteArray("[S]\r\nV=Caf\xE9\r\nX=Caf\xC3\xA9\r\n")
        << QStringLiteral("Caf\u00E9")
        << QByteArray("[S]\r\nV=Caf\xE9\r\nX=Caf\xC3\xA9\r\nW=\xE2\x82\xAC" "1\r\n");
}

// Each row's V line reads as the same text, whichever byte form the file uses for it. Lines the
// write does not touch must come back byte for byte, and the new W line is written in UTF-8.
void TestIniFile::lineEncodings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    QFETCH(QByteArray, written);
    writeBytes(m_path, file);
    IniFile ini(m_path);
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("V")), value);
    ini.writeString(QStringLiteral("S"), QStringLiteral("W"), QStringLiteral("\u20AC1"));
    QCOMPARE(readBytes(m_path), written);
    // V is read again after the write to show that the untouched line still decodes the same way.
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("V")), value);
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("W")), QStringLiteral("\u20AC1"));
}

void TestIniFile::changedLineWrittenAsUtf8()
{
    // The line that is rewritten takes this store's encoding; writing the
    // value a line already holds leaves the file alone.
    writeBytes(m_path, "[S]\r\nV=Caf\xE9\r\nX=\xA3" "5\r\n");
    IniFile ini(m_path);
    // Writing the value the line already holds changes nothing, so X keeps its old bytes.
    ini.writeString(QStringLiteral("S"), QStringLiteral("X"), QStringLiteral("\u00A3" "5"));
    QCOMPARE(readBytes(m_path), QByteArray("[S]\r\nV=Caf\xE9\r\nX=\xA3" "5\r\n"));
    // Changing V rewrites just that line in UTF-8. X keeps its old encoding.
    ini.writeString(QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("Caf\u00E9s"));
    QCOMPARE(readBytes(m_path), QByteArray("[S]\r\nV=Caf\xC3\xA9s\r\nX=\xA3" "5\r\n"));
}

// A folder in place of the file makes reading, writing and removeFile each throw PellError.
void TestIniFile::unreadableFileRaises()
{
    // A folder where the file should be stands for any file that cannot be
    // read (permissions do not stop a test running as root).
    QVERIFY(QDir().mkpath(m_path));
    IniFile ini(m_path);
    QVERIFY_THROWS_EXCEPTION(PellError, ini.readString(QStringLiteral("A"), QStringLiteral("B")));
    QVERIFY_THROWS_EXCEPTION(PellError, ini.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")));
    QVERIFY_THROWS_EXCEPTION(PellError, ini.removeFile());
}

void TestIniFile::fullDiscKeepsTheOldFile()
{
    // A file-size limit stands in for a full disc: the new contents do not
    // fit, and the write must fail with the old file untouched (a cut-short
    // copy renamed over it would lose every other program's keys).
    const QByteArray old("[GENERAL]\r\nReports=/home/club/Reports\r\n");
    writeBytes(m_path, old);
    IniFile ini(m_path);
    // The current file-size limit is saved here so it can be put back whatever the write does.
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit unchanged = limit;
    limit.rlim_cur = 1024;
    // Ignoring SIGXFSZ makes a write past the limit fail with an error rather than end the
    // process. It is set before the limit is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool raised = false;
    try {
        // 4000 characters go well past the 1024-byte limit.
        ini.writeString(QStringLiteral("HISTORY"), QStringLiteral("Long"), QString(4000, QLatin1Char('x')));
    } catch (const PellError& e) {
        // raised is only set when the message names this file. Any other PellError leaves it
        // false.
        raised = e.message().startsWith(QStringLiteral("Cannot write \"%1\" - ").arg(m_path));
    }
    // The limit and the handler are restored before any check. A failing QVERIFY returns from the
    // function at once and would leave the limit on for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &unchanged);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(raised);
    QCOMPARE(readBytes(m_path), old);
    // No temporary copy is left behind (the lock file stays, as always).
    QStringList copies = QDir(QFileInfo(m_path).absolutePath()).entryList(QDir::Files).filter(QStringLiteral("Pell32.ini."));
    copies.removeAll(QStringLiteral("Pell32.ini.lock"));
    QCOMPARE(copies, QStringList{});
}

void TestIniFile::twoProgramsLoseNoWrites()
{
    constexpr int kWrites = 1000;
    QProcess first;
    QProcess second;
    // PELL_INI_WRITER must expand to a string literal for QStringLiteral. It names the program to
    // start, which is given the file, a key prefix and a count.
    first.start(QStringLiteral(PELL_INI_WRITER), {m_path, QStringLiteral("main_"), QString::number(kWrites)});
    second.start(QStringLiteral(PELL_INI_WRITER), {m_path, QStringLiteral("tax_"), QString::number(kWrites)});
    QVERIFY(first.waitForStarted());
    QVERIFY(second.waitForStarted());
    // Each writer is given up to 240000 ms, four minutes, to finish.
    QVERIFY(first.waitForFinished(240000));
    QVERIFY(second.waitForFinished(240000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    const IniFile ini(m_path);
    const QStringList keys = ini.readSection(QStringLiteral("Race"));
    // Keys are listed in file order. Exactly 2 × 1000 keys means no write from either program was
    // lost.
    QCOMPARE(keys.size(), 2 * kWrites);
    for (const QString& prefix : {QStringLiteral("main_"), QStringLiteral("tax_")})
        for (int n = 1; n <= kWrites; ++n)
            QCOMPARE(ini.readInteger(QStringLiteral("Race"), prefix + QString::number(n), 0), n);
    // The two writers interleaved: were they not running at the same time,
    // the test would show nothing.
    const int firstTax = keys.indexOf(QStringLiteral("tax_1"));
    const int lastMain = keys.indexOf(QStringLiteral("main_") + QString::number(kWrites));
    const int firstMain = keys.indexOf(QStringLiteral("main_1"));
    const int lastTax = keys.indexOf(QStringLiteral("tax_") + QString::number(kWrites));
    // If one writer's first key comes after the other's last, the runs did not overlap. In that
    // case the test is skipped rather than passed.
    if (!((firstTax < lastMain) && (firstMain < lastTax)))
        QSKIP("the two writers did not overlap on this machine");
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
