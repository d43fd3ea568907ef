// The data export: every list written to a file and read back with a CSV
// reader, the quoting of embedded quotes, the separators, the title line,
// codes turned into words, side data, and a write that fails.

#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "Folders.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "utilities/ExportSession.h"

#include <QDir>
#include <QFile>
#include <QTest>

using Answer = Messenger::Answer;
using Rows = QList<QStringList>;

namespace {

// Reads delimited text as a spreadsheet does: a quoted field runs to its
// closing quote, a doubled quote inside it is one quote, CR LF ends a row.
Rows readCsv(const QByteArray& bytes, QChar separator)
{
    // The whole export is decoded as UTF-8 before scanning.
    const QString text = QString::fromUtf8(bytes);
    Rows rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside a quoted field, a doubled quote adds one quote and skips the second
            // character. A single quote ends the quoting, and any characters after it still join
            // the same field.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = fieldStarted = true;
        } else if (c == separator) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A last row with no CR LF after it is still kept. Text that ends with CR LF adds no empty
    // extra row, and empty input gives no rows at all.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// Every member joins on 1 April 2006, and a leaving date of 31 January 2008 is set only when left
// is true. The unit value and the tax percentage are the same for every member.
void addMember(ClubDatabase& db, int id, const QString& surname, bool left, double units)
{
    Table t(db, QStringLiteral("Members"));
    t.insert();
    t.setValue("MEMBER_ID", id);
    t.setValue("MEM_L_NAME", surname);
    t.setValue("MEM_F_NAME", QStringLiteral("Ann"));
    t.setValue("MEM_LEFT", left);
    t.setValue("MEM_DATE_JOINED", QDate(2006, 4, 1));
    if (left)
        t.setValue("MEM_DATE_LEFT", QDate(2008, 1, 31));
    t.setValue("MEM_TOT_UNITS_HELD", units);
    t.setValue("MEM_TOT_UNITS_VALUE", 123.456);
    t.setValue("MEM_TAX_LIAB_PERCENT", 12.5);
    t.post();
}

// The average cost is stored with five decimals so that the export's rounding to 101.23 can be
// checked.
void addShare(ClubDatabase& db, int id, const QString& name, int held)
{
    Table t(db, QStringLiteral("Shares"));
    t.insert();
    t.setValue("SHR_ID", id);
    t.setValue("SHR_NAME", name);
    t.setValue("SHR_TOT_NUM_HELD", held);
    t.setValue("SHR_AVERAGE_COST", 101.23456);
    t.setValue("SHR_DATE_LAST_BOUGHT", QDate(2007, 3, 14));
    t.post();
}

// Every transaction belongs to share 1, "Acme". A dividend amount of 12.5 is stored only for code
// "D", and all other codes get 0.
void addTransaction(ClubDatabase& db, int id, const QString& code, int bought, const QDate& date)
{
    Table t(db, QStringLiteral("ShrHist"));
    t.insert();
    t.setValue("SHH_UNIQUE_ID", id);
    t.setValue("SHH_SHARE_ID", 1);
    t.setValue("SHH_TRANS_DATE", date);
    t.setValue("SHH_SHR_NAME", QStringLiteral("Acme"));
    t.setValue("SHH_TRANS_TYPE", code);
    t.setValue("SHH_NUM_BOUGHT", bought);
    t.setValue("SHH_DIVIDEND_AMOUNT", code == QLatin1String("D") ? 12.5 : 0.0);
    t.post();
}

// The id is also the day of May 2007, so callers must pass an id that is a valid day.
void addDealing(ClubDatabase& db, int id, const QString& code, const QString& title, double amount)
{
    Table t(db, QStringLiteral("HkpAcct"));
    t.insert();
    t.setValue("HKP_ID", id);
    t.setValue("HKP_DATE", QDate(2007, 5, id));
    t.setValue("HKP_TYPE", code);
    t.setValue("HKP_TITLE", title);
    t.setValue("HKP_AMOUNT", amount);
    t.post();
}

// As with dealings, the id is the day of June 2007. Every admin entry has the amount 4.5.
void addAdmin(ClubDatabase& db, int id, const QString& code, const QString& title)
{
    Table t(db, QStringLiteral("HkpAdmin"));
    t.insert();
    t.setValue("HKAD_ID", id);
    t.setValue("HKAD_DATE", QDate(2007, 6, id));
    t.setValue("HKAD_TYPE", code);
    t.setValue("HKAD_TITLE", title);
    t.setValue("HKAD_AMOUNT", 4.5);
    t.post();
}

// Reads the error log as CRLF lines and keeps the text after the first " : " on each line. A
// missing log gives an empty list.
QStringList logTexts()
{
    QStringList texts;
    QFile log(usrErrorLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return texts;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const int colon = line.indexOf(QStringLiteral(" : "));
        if (colon >= 0)
            texts << line.mid(colon + 3);
    }
    return texts;
}

}  // namespace

class TestExport : public QObject {
    Q_OBJECT

private:
    // Exports the list with the options into a fresh file and reads it back.
    Rows exportRows(ExportList list, bool quote = true, bool titles = true, QChar separator = QLatin1Char(','))
    {
        // Each call builds a new session, so no options carry over from an earlier export.
        ExportSession session(m_env->database());
        session.open();
        session.options.list = list;
        session.options.quoteValues = quote;
        session.options.titleLine = titles;
        session.options.separator = separator;
        // Removing the target first means no overwrite question is asked. The RecordingMessenger
        // in scope takes any other messages the run raises.
        QFile::remove(session.targetFile);
        RecordingMessenger messages;
        // A failed run returns no rows and leaves m_lastBytes as it was.
        if (!session.run())
            return {};
        m_lastBytes = TestEnvironment::readFile(session.targetFile);
        return readCsv(m_lastBytes, separator);
    }

    std::unique_ptr<TestEnvironment> m_env;
    QByteArray m_lastBytes;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        // Dates are forced to use '/' so that expected values such as 01/04/2006 do not depend on
        // the host locale.
        pell::setDateSeparatorOverride(QLatin1Char('/'));
    }
    void cleanup() { m_env.reset(); }

    void emptyTableGivesTitlesOrNothing_data()
    {
        QTest::addColumn<ExportList>("list");
        QTest::addColumn<QString>("firstTitles");
        QTest::newRow("members") << ExportList::MembersAll << QStringLiteral("Surname|First Name|Member Status");
        QTest::newRow("assets") << ExportList::AssetsCurrent << QStringLiteral("Investment Name|Units Held|Last Purchase");
        QTest::newRow("transactions") << ExportList::AssetTransactions << QStringLiteral("Trans. Date|Asset Name|Trans. Type");
        QTest::newRow("dealing") << ExportList::DealingLedger << QStringLiteral("Date|Type|Sub-Type");
        QTest::newRow("admin") << ExportList::AdminLedger << QStringLiteral("Date|Type|Sub-Type");
    }
    void emptyTableGivesTitlesOrNothing()
    {
        QFETCH(ExportList, list);
        QFETCH(QString, firstTitles);
        // An empty table with titles gives exactly one row, the title line, ending in a closing
        // quote and CR LF. Without titles, the file is empty.
        const Rows withTitles = exportRows(list, true, true);
        QCOMPARE(withTitles.size(), 1);
        QCOMPARE(withTitles[0].mid(0, 3).join(QLatin1Char('|')), firstTitles);
        QVERIFY(m_lastBytes.endsWith("\"\r\n"));

        exportRows(list, true, false);
        QCOMPARE(m_lastBytes, QByteArray());
    }

    void membersWithTaxDetails()
    {
        addMember(m_env->database(), 1, QStringLiteral("Smith, Jr"), false, 10);
        addMember(m_env->database(), 2, QStringLiteral("Brown"), true, 0);
        IniFile ini = clubIniFile();
        ini.writeString(QStringLiteral("MEMBER_1"), QStringLiteral("TaxOffice"), QStringLiteral("Leeds 4"));
        ini.writeString(QStringLiteral("MEMBER_1"), QStringLiteral("NINumber"), QStringLiteral("AB123456C"));

        // Only Smith has not left, so the current list has the title row plus one row. Its 17
        // columns include the tax office and NI number taken from the MEMBER_1 section, with empty
        // fields for the values not set.
        const Rows current = exportRows(ExportList::MembersCurrent);
        QCOMPARE(current.size(), 2);
        QCOMPARE(current[0].size(), 17);
        QCOMPARE(current[0][6], QStringLiteral("Unit Value (p)"));
        QCOMPARE(current[1], (QStringList{QStringLiteral("Smith, Jr"), QStringLiteral("Ann"), QStringLiteral("Current"),
                                          QStringLiteral("01/04/2006"), QString(), QStringLiteral("10.00"),
                                          QStringLiteral("100.0000"), QStringLiteral("123.46"), QStringLiteral("0.00"),
                                          QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                                          QStringLiteral("12.50"), QStringLiteral("Leeds 4"), QString(), QString(),
                                          QStringLiteral("AB123456C")}));

        // The full list adds Brown, sorted before Smith by surname, with the status "Ex-Member"
        // and the leaving date in column 4.
        const Rows all = exportRows(ExportList::MembersAll);
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[1][0], QStringLiteral("Brown"));  // surname order
        QCOMPARE(all[1][2], QStringLiteral("Ex-Member"));
        QCOMPARE(all[1][4], QStringLiteral("31/01/2008"));
    }

    void currentAssetsLeaveOutHoldingZero()
    {
        addShare(m_env->database(), 1, QStringLiteral("Sold Out plc"), 0);
        addShare(m_env->database(), 2, QStringLiteral("Held plc"), 250);
        appRebaseWrite(2, 87.5);

        // The share holding zero is left out of the current list but kept in the full list (title
        // row plus 2). The rebase value written for share 2 fills the last column as 87.50.
        const Rows current = exportRows(ExportList::AssetsCurrent);
        QCOMPARE(current.size(), 2);
        QCOMPARE(current[1], (QStringList{QStringLiteral("Held plc"), QStringLiteral("250"),
                                          QStringLiteral("14/03/2007"), QStringLiteral("101.23"),
                                          QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00"),
                                          QStringLiteral("0.00"), QStringLiteral("87.50")}));
        QCOMPARE(exportRows(ExportList::AssetsAll).size(), 3);
    }

    void transactionWordsRatiosAndUkFlag()
    {
        ClubDatabase& db = m_env->database();
        addTransaction(db, 1, QStringLiteral("C"), -30, QDate(2007, 1, 1));
        addTransaction(db, 2, QStringLiteral("C"), 20, QDate(2007, 1, 2));
        addTransaction(db, 3, QStringLiteral("D"), 0, QDate(2007, 1, 3));
        addTransaction(db, 4, QStringLiteral("D"), 0, QDate(2007, 1, 4));
        addTransaction(db, 5, QStringLiteral("X"), 0, QDate(2007, 1, 5));
        addTransaction(db, 6, QStringLiteral("P"), 100, QDate(2007, 1, 6));
        appRatioWrite(QStringLiteral("1"), 2, 5);
        clubIniFile().writeInteger(QStringLiteral("TAX_DIVIDENDS"), QStringLiteral("SHRHIST_4"), 1);

        // Rows follow the transaction dates, so row n is transaction n. Some titles start with a
        // space, such as " UK".
        const Rows rows = exportRows(ExportList::AssetTransactions);
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[0][5], QStringLiteral(" Purch. Price (p)"));
        QCOMPARE(rows[0][12], QStringLiteral(" UK"));
        const auto typeRatioUk = [&](int row) {
            return QStringList{rows[row][2], rows[row][3], rows[row][12]}.join(QLatin1Char('|'));
        };
        // The first transaction is a "C" with a negative count and becomes Consolidation, using
        // the ratio written for "1" as "2 for 5". Transaction 2 is a "C" with a positive count and
        // no ratio, so it shows Split with "1 for 1".
        QCOMPARE(typeRatioUk(1), QStringLiteral("Consolidation|2 for 5|"));
        QCOMPARE(typeRatioUk(2), QStringLiteral("Split|1 for 1|"));
        // Transaction 3 has no TAX_DIVIDENDS entry and is expected to show "Yes". Transaction 4
        // has the entry 1 and is expected to show "No".
        QCOMPARE(typeRatioUk(3), QStringLiteral("Dividend||Yes"));
        QCOMPARE(typeRatioUk(4), QStringLiteral("Dividend||No"));
        QCOMPARE(typeRatioUk(5), QStringLiteral("||"));  // an unknown code
        QCOMPARE(typeRatioUk(6), QStringLiteral("Purchase||"));
        QCOMPARE(rows[1][4], QStringLiteral("-30"));
        // The negative count is written as it is, and only the dividend row carries 12.50 in
        // column 10.
        QCOMPARE(rows[3][10], QStringLiteral("12.50"));
    }

    void ledgersWithInterestAndUnknownCodes()
    {
        ClubDatabase& db = m_env->database();
        addDealing(db, 1, QStringLiteral("II"), QStringLiteral("Bank interest"), 3.2);
        addDealing(db, 2, QStringLiteral("EO"), QStringLiteral("Fees"), 10);
        addDealing(db, 3, QStringLiteral("ZZ"), QStringLiteral("Odd"), 1);
        IniFile ini = clubIniFile();
        ini.writeInteger(QStringLiteral("TAX_INTEREST_TYPE"), QStringLiteral("HKPACCT_1"), 1);
        ini.writeFloat(QStringLiteral("TAX_INTEREST_TAX_DEDUCTION"), QStringLiteral("HKPACCT_1"), 0.64);
        ini.writeInteger(QStringLiteral("TAX_INTEREST_GROSS"), QStringLiteral("HKPACCT_1"), 1);

        // The interest settings in the HKPACCT_1 sections fill the last three columns of the first
        // entry as Basic, 0.64 and Gross.
        const Rows dealing = exportRows(ExportList::DealingLedger);
        QCOMPARE(dealing.size(), 4);
        QCOMPARE(dealing[1], (QStringList{QStringLiteral("01/05/2007"), QStringLiteral("Income"),
                                          QStringLiteral("Interest"), QStringLiteral("Bank interest"),
                                          QStringLiteral("3.20"), QStringLiteral("Basic"), QStringLiteral("0.64"),
                                          QStringLiteral("Gross")}));
        // Entries without interest settings leave those three columns empty. An unknown code such
        // as "ZZ" gives an empty type and sub-type instead of failing.
        QCOMPARE(dealing[2].mid(1, 2).join(QLatin1Char('|')), QStringLiteral("Expense|Other Expense"));
        QCOMPARE(dealing[2].mid(5).join(QLatin1Char('|')), QStringLiteral("||"));
        QCOMPARE(dealing[3].mid(1, 2).join(QLatin1Char('|')), QStringLiteral("|"));

        addAdmin(db, 1, QStringLiteral("SE"), QStringLiteral("Paper"));
        addAdmin(db, 2, QStringLiteral("MI"), QStringLiteral("Subs"));
        addAdmin(db, 3, QStringLiteral("QQ"), QStringLiteral("Odd"));
        // Admin codes turn into words the same way. An unknown code again gives two empty columns.
        const Rows admin = exportRows(ExportList::AdminLedger);
        QCOMPARE(admin.size(), 4);
        QCOMPARE(admin[1], (QStringList{QStringLiteral("01/06/2007"), QStringLiteral("Expense"),
                                        QStringLiteral("Stationary/Print"), QStringLiteral("Paper"),
                                        QStringLiteral("4.50")}));
        QCOMPARE(admin[2][2], QStringLiteral("Members"));
        QCOMPARE(admin[3].mid(1, 2).join(QLatin1Char('|')), QStringLiteral("|"));
    }

    void quotesAndSeparators_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QByteArray>("expectedLine");
        // With quoting, every field is quoted (empty ones as ""), and the embedded quotes are
        // doubled. Without quoting, the same text goes out with its quotes and comma untouched.
        // The date 05/05/2007 comes from id 5.
        QTest::newRow("quoted, comma") << true << QStringLiteral(",")
                                       << QByteArray("\"05/05/2007\",\"Income\",\"Sale\",\"Sale of \"\"ABC\"\" shares, part\",\"9.99\",\"\",\"\",\"\"\r\n");
        QTest::newRow("plain, tab") << false << QStringLiteral("\t")
                                    << QByteArray("05/05/2007\tIncome\tSale\tSale of \"ABC\" shares, part\t9.99\t\t\t\r\n");
    }
    void quotesAndSeparators()
    {
        QFETCH(bool, quote);
        QFETCH(QString, separator);
        QFETCH(QByteArray, expectedLine);
        const QString title = QStringLiteral("Sale of \"ABC\" shares, part");
        addDealing(m_env->database(), 5, QStringLiteral("IS"), title, 9.99);

        const Rows rows = exportRows(ExportList::DealingLedger, quote, false, separator[0]);
        QCOMPARE(m_lastBytes, expectedLine);
        // Only the quoted output is read back and checked, since that is where the doubled quotes
        // have to come back as one.
        if (quote) {
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].size(), 8);
            QCOMPARE(rows[0][3], title);
        }
    }

    // Typed text a spreadsheet would run is opened with an apostrophe, quoted
    // or not; a signed figure stays a number.
    void formulaLikeTextStaysText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("written");
        QTest::newRow("sum") << "=1+2" << "'=1+2";
        QTest::newRow("link") << "=HYPERLINK(\"http://x.uk\",\"Stmt\")" << "'=HYPERLINK(\"http://x.uk\",\"Stmt\")";
        QTest::newRow("telephone") << "+44 20 7946 0000" << "'+44 20 7946 0000";
        QTest::newRow("at sign") << "@SUM(1)" << "'@SUM(1)";
        QTest::newRow("dash note") << "-see letter" << "'-see letter";
        QTest::newRow("plain") << "Sale of shares" << "Sale of shares";
    }
    // Each title is checked in both quoting modes. The amount -12.5 must come out as "-12.50" with
    // no apostrophe, while a title starting with "-" does get one.
    void formulaLikeTextStaysText()
    {
        QFETCH(QString, title);
        QFETCH(QString, written);
        addDealing(m_env->database(), 5, QStringLiteral("IS"), title, -12.5);
        for (const bool quote : {true, false}) {
            const Rows rows = exportRows(ExportList::DealingLedger, quote, false, QLatin1Char('\t'));
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0][3], written);
            QCOMPARE(rows[0][4], QStringLiteral("-12.50"));
        }
    }

    void overwriteQuestionAndMessages()
    {
        addAdmin(m_env->database(), 1, QStringLiteral("OE"), QStringLiteral("Cake"));
        ExportSession session(m_env->database());
        session.open();
        // The default target is ExportData.csv in the Pellmark folder under Documents, and the
        // start folder offered for choosing must already exist.
        QCOMPARE(session.targetFile, folders().documents + QStringLiteral("Pellmark/ExportData.csv"));
        QVERIFY(QFileInfo(session.startFolder()).isDir());
        session.options.list = ExportList::AdminLedger;
        {
            QFile old(session.targetFile);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old text");
        }
        RecordingMessenger messages;
        // Answering No to the overwrite question makes run() return false and leaves the old file
        // untouched.
        messages.answer({Answer::No});
        QVERIFY(!session.run());
        QCOMPARE(TestEnvironment::readFile(session.targetFile), QByteArray("old text"));

        messages.answer({Answer::Yes});
        QVERIFY(session.run());
        // Each run asks the question once. Only the second run reaches the completion message, and
        // all messages name just the file's name.
        QCOMPARE(messages.texts(), (QStringList{
                                       QStringLiteral("File \"ExportData.csv\" already exists.  Overwrite?"),
                                       QStringLiteral("File \"ExportData.csv\" already exists.  Overwrite?"),
                                       QStringLiteral("Export complete, data written to file \"ExportData.csv\"")}));
        // The file that was overwritten now holds the title row plus the one admin entry.
        QCOMPARE(readCsv(TestEnvironment::readFile(session.targetFile), QLatin1Char(',')).size(), 2);
    }

    void failedWriteIsReportedAndLeavesNoPartialFile_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("target is a folder") << false;
    }
    void failedWriteIsReportedAndLeavesNoPartialFile()
    {
        QFETCH(bool, readOnlyFolder);
        addMember(m_env->database(), 1, QStringLiteral("Smith"), false, 1);
        const QString folder = m_env->root() + QStringLiteral("out/");
        QVERIFY(QDir().mkpath(folder));
        ExportSession session(m_env->database());
        session.options.list = ExportList::MembersAll;
        // The folder is made read and execute only. If it can still be written, as for root, its
        // permissions are restored and the row is skipped.
        if (readOnlyFolder) {
            session.targetFile = folder + QStringLiteral("members.csv");
            QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (QFileInfo(folder).isWritable()) {
                QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("This user writes into read-only folders (root); the folder-as-target row covers the failure");
            }
        } else {
            // A folder of that name already stands there and holds a file:
            // the finished text cannot be renamed over it.
            session.targetFile = folder + QStringLiteral("members.csv");
            // Here the target path is a directory that holds a file, so the finished export cannot
            // be renamed onto it.
            QVERIFY(QDir().mkpath(session.targetFile));
            QFile keep(session.targetFile + QStringLiteral("/keep.txt"));
            QVERIFY(keep.open(QIODevice::WriteOnly));
        }
        RecordingMessenger messages;
        // Yes is the default so that any overwrite question is passed and the failure comes from
        // the write itself.
        messages.setDefaultAnswer(Answer::Yes);
        QVERIFY(!session.run());
        // Write permission is given back before the checks, so that nothing after this line meets
        // a read-only folder.
        QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QStringList warnings = messages.texts(QStringLiteral("warning"));
        // The failure gives exactly one warning, naming the list "Member Details", and the same
        // text appears in the error log.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].startsWith(QStringLiteral("Error exporting data, Member Details, ")), qPrintable(warnings[0]));
        QVERIFY(logTexts().contains(warnings[0]));
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        // Nothing is left behind: the read-only folder stays empty, and the other case holds only
        // the directory that was already there.
        QCOMPARE(left, readOnlyFolder ? QStringList() : QStringList{QStringLiteral("members.csv")});
        if (!readOnlyFolder)
            QVERIFY(QFileInfo(session.targetFile).isDir());
    }
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
