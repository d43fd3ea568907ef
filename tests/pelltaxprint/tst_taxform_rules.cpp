// The tax form printer's rules without a page: reading the form files (gains
// rows as the member line's detail), the layout chosen by year, and each
// transformation between a field and what the 2009 forms print.

#include "FormFieldRules.h"
#include "FormFiles.h"
#include "FormSamples.h"

#include "PellError.h"

#include <QTemporaryDir>
#include <QTest>

using namespace taxprint;

// Each slot ending in _data adds named rows, and QTest runs the slot of the same name without that
// ending once per row, reading the row's values through QFETCH.
class TestTaxFormRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readFiles();
    void oversizedFileRefused();
    void layoutChoice_data();
    void layoutChoice();
    void taxReference_data();
    void taxReference();
    void employerReference_data();
    void employerReference();
    void nameSplit_data();
    void nameSplit();
    void dateBoxes_data();
    void dateBoxes();
    void gainsDate_data();
    void gainsDate();
    void percentage_data();
    void percentage();
};

void TestTaxFormRules::readFiles()
{
    // Two members; the gains rows go to the line with their member number,
    // in file order, whatever order the members come in.
    const QByteArray anne = formsamples::memberFile(QStringLiteral("2009"));
    // Bob starts as a copy of Anne's line. The replace changes the member number and the name only
    // if the sample holds exactly that text; otherwise bob stays a second member 01.
    QByteArray bob = anne;
    bob.replace("01\tAnne Marie Smith", "02\tBob");
    // A gains row has eleven tab-separated fields: the member number, two empty fields, the share
    // name at index 3, an empty field, the nett amount at index 5, then five zeros, ending in
    // CRLF.
    const auto gainsLine = [](const QByteArray& id, const QByteArray& share, const QByteArray& nett) {
        return id + "\t\t\t" + share + "\t\t" + nett + "\t0\t0\t0\t0\t0\r\n";
    };
    // The rows run 02, 01, 02, so file order and member order differ. The 03 row belongs to no
    // member read here, and the counts below show that it attaches to neither line.
    const QByteArray gains = gainsLine("02", "Bolt", "1") + gainsLine("01", "Acme", "2") + gainsLine("02", "Cogs", "1.50")
                             + "03\t\t\tNO_ENTRIES\t\t\t\t\t\t\t\r\n";
    // The two member lines are passed as one file, so the members come out in that order: Anne at
    // index 0 and Bob at index 1.
    const FormData data = usrParseFormFiles(anne + bob, gains);
    QCOMPARE(data.members.size(), std::size_t(2));
    QCOMPARE(data.members[1].field(member::Name), QStringLiteral("Bob"));
    QCOMPARE(data.members[0].gains.size(), std::size_t(1));
    QCOMPARE(data.members[0].gains[0][gains::ShareName], QStringLiteral("Acme"));
    // Member 02 receives Bolt and then Cogs, in the order they appear in the file, so index 1 is
    // Cogs.
    QCOMPARE(data.members[1].gains.size(), std::size_t(2));
    QCOMPARE(data.members[1].gains[1][gains::ShareName], QStringLiteral("Cogs"));
    // The nett field holds the text "1.50", and usrFormAmountValue reads it as 1.5.
    QCOMPARE(usrFormAmountValue(data.members[1].gains[1][gains::NettClub]), 1.5);
    // Each row keeps all eleven fields, including the empty ones and the zeros.
    QCOMPARE(data.members[1].gains[1].size(), 11);

    // This call passes only the member file, so the member gets no gains rows.
    const FormData sample = usrParseFormFiles(formsamples::memberFile(QStringLiteral("2009")));
    QCOMPARE(sample.members[0].field(member::StaticYear), QStringLiteral("2009"));
    QCOMPARE(sample.members[0].amount(member::DivUk), 1234.56);
    QVERIFY(sample.members[0].gains.empty());
}

// A form file larger than any run is refused before it is read.
void TestTaxFormRules::oversizedFileRefused()
{
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("tax_member.txt")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // The file is one byte over the limit. Its size alone must cause the refusal, because its
    // content is never written.
    QVERIFY(big.resize(kLargestFormFile + 1));  // sparse: nothing written
    big.close();
    try {
        usrReadFormFiles(big.fileName());
        // This line is reached only if usrReadFormFiles returns without throwing.
        QFAIL("an oversized file was read");
    } catch (const PellError& e) {
        // On failure, QVERIFY2 prints the actual message, which shows what was thrown instead.
        QVERIFY2(e.message().contains(QStringLiteral("a form file is never longer than")), qPrintable(e.message()));
    }
}

void TestTaxFormRules::layoutChoice_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("old");
    // Years before 2009, and an empty year (no member line), take the old layouts. 2009 and later
    // take the new ones.
    QTest::newRow("2008") << "2008" << true;
    QTest::newRow("2007") << "2007" << true;
    QTest::newRow("2009") << "2009" << false;
    QTest::newRow("2010") << "2010" << false;
    QTest::newRow("no member line") << "" << true;
}

void TestTaxFormRules::layoutChoice()
{
    QFETCH(QString, year);
    QFETCH(bool, old);
    QCOMPARE(usrUsesOldLayouts(year), old);
}

void TestTaxFormRules::taxReference_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("boxes");  // one character per box
    // Spaces are removed and letters made capitals. The result is cut or padded with spaces to ten
    // boxes; for example, "ab1" becomes "AB1" followed by seven spaces.
    QTest::newRow("spaced") << "12 345 67890" << "1234567890";
    QTest::newRow("short, capitals") << "ab1" << "AB1       ";
    QTest::newRow("beyond the tenth not printed") << "1234567890123" << "1234567890";
    QTest::newRow("empty") << "" << "          ";
}

void TestTaxFormRules::taxReference()
{
    QFETCH(QString, field);
    QFETCH(QString, boxes);
    QCOMPARE(usrTaxRefBoxes(field).join(QString()), boxes);
    // The joined text alone cannot tell how the characters were split into boxes, so the count of
    // ten boxes is checked as well.
    QCOMPARE(usrTaxRefBoxes(field).size(), 10);
}

void TestTaxFormRules::employerReference_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("boxes");
    // A slash is dropped only when it stands fourth once spaces are removed. "12/AB" keeps its
    // slash at index 2. The result is padded with spaces to thirteen boxes.
    QTest::newRow("slash fourth") << "123/ab45678" << "123AB45678   ";
    QTest::newRow("slash with spaces") << "123 / AB45678" << "123AB45678   ";
    QTest::newRow("slash not fourth") << "12/AB" << "12/AB        ";
    QTest::newRow("no slash") << "123AB45678" << "123AB45678   ";
    QTest::newRow("only a slash after three") << "123/" << "123          ";
}

void TestTaxFormRules::employerReference()
{
    QFETCH(QString, field);
    QFETCH(QString, boxes);
    QCOMPARE(usrEmployerRefBoxes(field).join(QString()), boxes);
    QCOMPARE(usrEmployerRefBoxes(field).size(), 13);
}

void TestTaxFormRules::nameSplit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("surname");
    // The last word is taken as the surname and every earlier word goes to the first part; both
    // are put in capitals.
    QTest::newRow("three words") << "Anne Marie Smith" << "ANNE MARIE" << "SMITH";
    QTest::newRow("one word") << "Cher" << "" << "CHER";
    QTest::newRow("empty") << "" << "" << "";
}

void TestTaxFormRules::nameSplit()
{
    QFETCH(QString, name);
    QFETCH(QString, first);
    QFETCH(QString, surname);
    const auto [firstPart, lastPart] = usrSplitFormName(name);
    QCOMPARE(firstPart, first);
    QCOMPARE(lastPart, surname);
}

void TestTaxFormRules::dateBoxes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("boxes");
    // The field is day, month and year separated by runs of spaces. Its digits fill eight boxes,
    // DDMMYYYY.
    QTest::newRow("as the tax utility writes it") << "05         04         2009"
                                                  << QStringList{"0", "5", "0", "4", "2", "0", "0", "9"};
    // QStringList(8, QString()) is eight empty boxes, so an empty or blank field clears every box.
    QTest::newRow("empty clears all") << "" << QStringList(8, QString());
    QTest::newRow("spaces only clear all") << "     " << QStringList(8, QString());
}

void TestTaxFormRules::dateBoxes()
{
    QFETCH(QString, field);
    QFETCH(QStringList, boxes);
    QCOMPARE(usrDateBoxes(field), boxes);
}

void TestTaxFormRules::gainsDate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("printed");
    // The three space-separated parts are joined with slashes.
    QTest::newRow("sale") << "14    03    2009" << "14/03/2009";
    QTest::newRow("empty") << "" << "";
}

void TestTaxFormRules::gainsDate()
{
    QFETCH(QString, field);
    QFETCH(QString, printed);
    QCOMPARE(usrGainsDateText(field), printed);
}

void TestTaxFormRules::percentage_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("printed");
    // A value gets " %" appended, while a field that is blank or only a space prints nothing.
    QTest::newRow("percentage") << "25.00" << "25.00 %";
    QTest::newRow("one space") << " " << "";
    QTest::newRow("empty") << "" << "";
}

void TestTaxFormRules::percentage()
{
    QFETCH(QString, field);
    QFETCH(QString, printed);
    QCOMPARE(usrPercentText(field), printed);
}

// The rules need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestTaxFormRules)
#include "tst_taxform_rules.moc"
