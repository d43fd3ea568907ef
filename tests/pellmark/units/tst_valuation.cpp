// The valuation's figures on small clubs, the history it leaves, and a save
// that is all or nothing.

#include "ClubDatabase.h"
#include "Folders.h"
#include "Globals.h"
#include "IniFile.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "Valuation.h"
#include "ledgers/LedgerPostings.h"

#include <QFile>
#include <QTest>

namespace {

// Tests ValuationSession on small clubs written straight into the Members, Shares and Globals
// tables, with opening ledger balances where a club has them. Each test follows the session's
// order of calls: open, optionally set the date or cash option, usrCalcRevalue, then
// usrCommitValues. It then checks the figures, the values written back to the tables, the
// Pell32.ini history sections and the Pell32.log line. The failed-save test removes a member
// between the revaluation and the commit to show that nothing is written. closingAsks drives
// usrMayClose through RecordingMessenger's queued answers.
struct MemberRow {
    int id;
    double units;
    // Cash owed to the member, which comes off gross assets as withdrawals due.
    double cashDue = 0;
    // A member who has left. One with 234.56 due is still revalued, while one with no units and
    // nothing due keeps its old value.
    bool left = false;
    double subs = 0;
};

struct ShareRow {
    int id;
    int held;
    // Total cost of the holding in pounds. The price is per share in pence, so the value is held ×
    // price / 100; for example, 1,000 shares at 200p are 2,000.00.
    double cost;
    double price;  // pence
};

struct Club {
    QList<MemberRow> members;
    QList<ShareRow> shares;
    // Counted cash by place. In ledgerCashOption, bank and broker together give 750.50.
    double bank = 0;
    double broker = 0;
    double other = 0;
    double midPriceAdjustment = 0;  // per cent
    // Each ledger figure is posted as a start-balance entry only when it is non-zero.
    double dealingLedger = 0;       // one start balance entry
    double adminLedger = 0;
};

void build(ClubDatabase& db, const Club& club)
{
    Table members(db, QStringLiteral("Members"));
    for (const MemberRow& m : club.members) {
        members.insert();
        members.setValue("MEMBER_ID", m.id);
        members.setValue("MEM_L_NAME", QStringLiteral("Member%1").arg(m.id));
        members.setValue("MEM_TOT_UNITS_HELD", m.units);
        members.setValue("MEM_CASH_DUE", m.cashDue);
        members.setValue("MEM_LEFT", m.left);
        members.setValue("MEM_TOT_SUBS_TO_DATE", m.subs);
        // Tests compare against 1.23 to tell whether the valuation rewrote or kept a member's
        // value.
        members.setValue("MEM_TOT_UNITS_VALUE", 1.23);  // last valuation's figure
        members.post();
    }
    Table shares(db, QStringLiteral("Shares"));
    for (const ShareRow& s : club.shares) {
        shares.insert();
        shares.setValue("SHR_ID", s.id);
        shares.setValue("SHR_NAME", QStringLiteral("Share %1").arg(s.id));
        shares.setValue("SHR_TOT_NUM_HELD", s.held);
        shares.setValue("SHR_TOT_COST", s.cost);
        shares.setValue("SHR_CURRENT_VALUE", s.price);
        shares.post();
    }
    Table globals(db, QStringLiteral("Globals"));
    globals.insert();
    // The noUnits row expects this 100.0 back as the unit value.
    globals.setValue("G_UNIT_VALUE", 100.0);
    globals.setValue("G_BANK_CASH", club.bank);
    globals.setValue("G_BROKER_CASH", club.broker);
    globals.setValue("G_OTHER_CASH", club.other);
    globals.setValue("G_MID_PRICE_ADJ", club.midPriceAdjustment);
    globals.post();
    // Opening balances, posted as the treasurer's start balances are.
    const QDate opened(2000, 1, 1);
    if (club.dealingLedger != 0)
        usrAccountingLedgerEntry(db, LedgerEntryKind::DealingStartBalance, LedgerEntryKind::DealingStartBalance,
                                 QStringLiteral("Start balance"), opened, opened, {}, club.dealingLedger, 0, false, false);
    if (club.adminLedger != 0)
        usrAccountingLedgerEntry(db, LedgerEntryKind::AdminStartBalance, LedgerEntryKind::AdminStartBalance,
                                 QStringLiteral("Start balance"), opened, opened, {}, club.adminLedger, 0, false, false);
    // Called last, once the Globals row and the ledger entries exist.
    usrReadGlobals(db);
}

double memberValue(ClubDatabase& db, int id)
{
    Table members(db, QStringLiteral("Members"));
    // -1 marks a member that was not found, so it cannot be mistaken for any real value.
    return members.findKey({id}) ? members.asFloat("MEM_TOT_UNITS_VALUE") : -1;
}

}  // namespace

// Lets Club travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Club)

class TestValuation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figures_data();
    void figures();
    void midPriceAdjustment();
    void ledgerCashOption();
    void ledgerCashOptionRead_data();
    void ledgerCashOptionRead();
    void assetHistory();
    void departedMemberKeepsFigures();
    void failedSaveChangesNothing();
    void closingAsks_data();
    void closingAsks();
};

void TestValuation::figures_data()
{
    QTest::addColumn<Club>("club");
    QTest::addColumn<bool>("noAssets");
    QTest::addColumn<double>("unitValue");
    QTest::addColumn<int>("memberId");
    QTest::addColumn<double>("memberValue");

    Club cashOnly;
    cashOnly.members = {{1, 100}};
    cashOnly.bank = 150;
    // 150.00 / 100 units = 1.50, that is 150.0 pence, and member 1's 100 units are worth 150.00.
    QTest::newRow("no assets: value from cash alone") << cashOnly << true << 150.0 << 1 << 150.0;

    Club noUnits;
    noUnits.members = {{1, 0}};
    noUnits.shares = {{1, 100, 50, 80}};
    noUnits.bank = 500;
    // There are no units to divide by, so the unit value stays at the 100.0 build seeded and the
    // member's zero units are worth 0.
    QTest::newRow("no units in issue") << noUnits << false << 100.0 << 1 << 0.0;

    Club thousand;
    thousand.members = {{1, 10}, {2, 990}};
    thousand.bank = 1234.56;
    // 1,234.56 / 1,000 = 1.23456, so member 1's 10 units come to 12.3456, stored as 12.35.
    QTest::newRow("1,234.56 over 1,000 units") << thousand << true << 123.456 << 1 << 12.35;

    Club twoThousand;
    twoThousand.members = {{1, 1000}, {2, 1000}};
    twoThousand.shares = {{4, 1000, 900, 200}};  // 2,000.00
    twoThousand.bank = 469.135;                   // round2 gives 469.14
    twoThousand.broker = 0;
    // 2,000.00 + 469.14 = 2,469.14, and 2,469.14 / 2,000 = 1.23457, so member 1's 1,000 units give
    // 1,234.57.
    QTest::newRow("2,469.14 over 2,000 units") << twoThousand << false << 123.457 << 1 << 1234.57;

    Club owed;
    owed.members = {{1, 500}, {2, 500, 234.56, true}};
    owed.shares = {{2, 1000, 100, 100}};  // 1,000.00
    owed.bank = 469.12;                    // gross 1,469.12, net 1,234.56
    // Member 2 has left with 234.56 due. The net 1,234.56 / 1,000 units = 1.23456, and member 2's
    // 500 units still give 617.28.
    QTest::newRow("withdrawals due come off") << owed << false << 123.456 << 2 << 617.28;
}

void TestValuation::figures()
{
    QFETCH(Club, club);
    TestEnvironment env;
    RecordingMessenger messages;
    build(env.database(), club);
    ValuationSession session(env.database());
    QVERIFY(session.open());
    // Whether there are assets is known as soon as the session opens, before any revaluation.
    QTEST(session.noAssets(), "noAssets");
    session.setValuationDate(QDate(2006, 4, 28));
    QVERIFY(session.usrCalcRevalue());
    QTEST(session.figures().unitValue, "unitValue");
    QVERIFY(session.usrCommitValues());
    QFETCH(int, memberId);
    QTEST(memberValue(env.database(), memberId), "memberValue");
    // The committed unit value also lands in the globals, together with the valuation date.
    QTEST(clubGlobals().unitValue, "unitValue");
    QCOMPARE(clubGlobals().lastValuationDate, QDate(2006, 4, 28));
    QVERIFY(messages.entries().isEmpty());
    // A successful save leaves this line in Pell32.log.
    QVERIFY(TestEnvironment::readFile(folders().data + "Pell32.log").contains("Asset revaluation saved. UV = "));
}

void TestValuation::midPriceAdjustment()
{
    TestEnvironment env;
    Club club;
    club.members = {{1, 1000}};
    club.shares = {{1, 1000, 800, 100}};  // 1,000.00 at mid-price
    club.midPriceAdjustment = 1;
    build(env.database(), club);
    ValuationSession session(env.database());
    QVERIFY(session.open());
    QVERIFY(session.usrCalcRevalue());
    // 1,000 × 100p = 1,000.00, less 1 per cent, is 990.00; less the 800.00 cost, that is 190.00 of
    // profit.
    QCOMPARE(session.figures().portfolioValue, 990.0);
    QCOMPARE(session.figures().portfolioProfit, 190.0);
    QVERIFY(session.usrCommitValues());
    Table shares(env.database(), QStringLiteral("Shares"));
    QVERIFY(shares.findKey({1}));
    // The commit writes both figures to the share row.
    QCOMPARE(shares.asFloat("SHR_TOT_CURRENT_VALUE"), 990.0);
    QCOMPARE(shares.asFloat("SHR_PROFIT_TO_DATE"), 190.0);
}

void TestValuation::ledgerCashOption()
{
    TestEnvironment env;
    Club club;
    club.members = {{1, 1000}};
    club.bank = 700;
    club.broker = 50.5;
    club.dealingLedger = 1000;
    club.adminLedger = 234.56;
    build(env.database(), club);
    ValuationSession session(env.database());
    QVERIFY(session.open());
    // Ledger cash is off when no ini setting exists.
    QVERIFY(!session.useLedgerCash());
    QCOMPARE(session.ledgerTotal(), 1234.56);
    // Counted cash is 700.00 + 50.50. The ledger total adds dealing 1,000.00 and admin 234.56.
    QCOMPARE(session.cashBalance(), 750.5);
    session.setUseLedgerCash(true);
    // Switching the option changes the cash balance at once, before any revaluation.
    QCOMPARE(session.cashBalance(), 1234.56);
    QVERIFY(session.usrCalcRevalue());
    // 1,234.56 / 1,000 units gives 1.23456, that is 123.456 pence.
    QCOMPARE(session.figures().unitValue, 123.456);
    QVERIFY(session.usrCommitValues());
    Table globals(env.database(), QStringLiteral("Globals"));
    QVERIFY(globals.first());
    QCOMPARE(globals.asFloat("G_TOTAL_CASH"), 750.5);  // still the counted cash
    // The choice is saved as UseLedgerCash=1 in the GENERAL section, and a new session reads it
    // back as true.
    QCOMPARE(IniFile(folders().data + "Pell32.ini").readString("GENERAL", "UseLedgerCash"), QStringLiteral("1"));
    ValuationSession next(env.database());
    QVERIFY(next.open());  // while the club record is still being looked at
    QVERIFY(next.useLedgerCash());
}

void TestValuation::ledgerCashOptionRead_data()
{
    // A flag is true only when it reads as a whole number other than 0; what
    // is not a number gives the default, false.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("useLedger");
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("1") << QByteArray("UseLedgerCash=1") << true;
    QTest::newRow("other integer") << QByteArray("UseLedgerCash=-1") << true;
    QTest::newRow("blanks around") << QByteArray("UseLedgerCash = 1 ") << true;
    QTest::newRow("hexadecimal") << QByteArray("UseLedgerCash=0x10") << true;
    QTest::newRow("0") << QByteArray("UseLedgerCash=0") << false;
    QTest::newRow("00") << QByteArray("UseLedgerCash=00") << false;
    QTest::newRow("false") << QByteArray("UseLedgerCash=false") << false;
    QTest::newRow("no") << QByteArray("UseLedgerCash=no") << false;
    QTest::newRow("true is not a number") << QByteArray("UseLedgerCash=true") << false;
    QTest::newRow("empty") << QByteArray("UseLedgerCash=") << false;
}

void TestValuation::ledgerCashOptionRead()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, useLedger);
    TestEnvironment env;
    Club club;
    club.members = {{1, 1000}};
    club.bank = 700;
    club.adminLedger = 234.56;
    build(env.database(), club);
    // Replaces the ini with a single GENERAL section holding the stored line, using CRLF line
    // ends.
    QFile ini(folders().data + "Pell32.ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[GENERAL]\r\n" + stored + "\r\n");
    ini.close();
    ValuationSession session(env.database());
    QVERIFY(session.open());
    QCOMPARE(session.useLedgerCash(), useLedger);
    // Only the admin ledger is set, so the ledger cash is 234.56 against 700.00 counted.
    QCOMPARE(session.cashBalance(), useLedger ? 234.56 : 700.0);
}

void TestValuation::assetHistory()
{
    TestEnvironment env;
    Club club;
    club.members = {{1, 1000}};
    club.shares = {{3, 100, 100, 250}, {7, 200, 100, 87.5}, {9, 0, 0, 10}};  // 9 is no longer held
    build(env.database(), club);
    ValuationSession session(env.database());
    QVERIFY(session.open());
    QVERIFY(session.usrCalcRevalue());
    QVERIFY(session.usrCommitValues());
    // 100 at 250p and 200 at 87.5p: 425.00 over 1,000 units, 42.5p a unit.
    const QString assetLine = QStringLiteral("0/42.5000;3/250.00;7/87.50;");
    // The line holds the unit value first under id 0, then each held share as id/price. Share 9,
    // with none held, is left out.
    QCOMPARE(session.assetHistory(), assetLine);
    const IniFile ini(folders().data + "Pell32.ini");
    const QStringList assetKeys = ini.readSection(QStringLiteral("ASSET_VALUES"));
    // One save makes one entry in each section, keyed by a timestamp matching the pattern below.
    QCOMPARE(assetKeys.size(), 1);
    QCOMPARE(ini.readString(QStringLiteral("ASSET_VALUES"), assetKeys.first()), assetLine);
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d-\\d\\d:\\d\\d:\\d\\d$")).match(assetKeys.first()).hasMatch());
    const QStringList memberKeys = ini.readSection(QStringLiteral("MEMBER_INFO"));
    QCOMPARE(memberKeys.size(), 1);
    // The member line holds id 1, two zero figures, 1,000.00 units and the 425.00 value.
    QCOMPARE(ini.readString(QStringLiteral("MEMBER_INFO"), memberKeys.first()),
             QStringLiteral("1/0.00/0.00/1000.00/425.00;"));
}

void TestValuation::departedMemberKeepsFigures()
{
    TestEnvironment env;
    Club club;
    // Member 2 has left with no units and no cash due.
    club.members = {{1, 1000}, {2, 0, 0, true}};
    club.bank = 2000;
    build(env.database(), club);
    ValuationSession session(env.database());
    QVERIFY(session.open());
    QVERIFY(session.usrCalcRevalue());
    QVERIFY(session.usrCommitValues());
    // 2,000.00 / 1,000 units is 2.00 a unit, all of it to member 1.
    QCOMPARE(memberValue(env.database(), 1), 2000.0);
    QCOMPARE(memberValue(env.database(), 2), 1.23);
    QCOMPARE(Table(env.database(), QStringLiteral("Wizmem")).recordCount(), 1);
}

void TestValuation::failedSaveChangesNothing()
{
    TestEnvironment env;
    RecordingMessenger messages;
    Club club;
    club.members = {{1, 500}, {2, 500}};
    club.shares = {{1, 1000, 500, 120}};
    club.bank = 300;
    build(env.database(), club);
    ValuationSession session(env.database());
    QVERIFY(session.open());
    QVERIFY(session.usrCalcRevalue());
    // Member 2 disappears while the wizard is open: the members copy fails.
    {
        // The block ends the Table's life before usrCommitValues runs.
        Table members(env.database(), QStringLiteral("Members"));
        QVERIFY(members.findKey({2}));
        members.deleteRecord();
    }
    // The commit reports failure, and the session stays unsaved and does not allow closing.
    QVERIFY(!session.usrCommitValues());
    QVERIFY(!session.saved());
    QVERIFY(!session.mayClose());
    QCOMPARE(messages.texts(QStringLiteral("information")),
             QStringList{QStringLiteral("Failed to commit Members data : Failed to locate member id 2")});
    Table shares(env.database(), QStringLiteral("Shares"));
    QVERIFY(shares.findKey({1}));
    QVERIFY(shares.isNull("SHR_TOT_CURRENT_VALUE"));  // the asset copy was rolled back too
    QCOMPARE(memberValue(env.database(), 1), 1.23);
    Table globals(env.database(), QStringLiteral("Globals"));
    QVERIFY(globals.first());
    // Neither the globals nor the ini history sections were written.
    QVERIFY(globals.isNull("G_LAST_VALUATION_DATE"));
    const QByteArray ini = TestEnvironment::readFile(folders().data + "Pell32.ini");
    QVERIFY(!ini.contains("ASSET_VALUES"));
    QVERIFY(!ini.contains("MEMBER_INFO"));
    // The failure is also written to Pell32.log with the member id.
    QVERIFY(TestEnvironment::readFile(folders().data + "Pell32.log")
                .contains("TfrmWizard.usrCommitMembers Failed to locate member id 2"));
}

// Before a revaluation the question is whether to cancel. After it, the question is whether to
// save: Yes saves, No closes unsaved and Cancel stays. Once saved, nothing is asked. The answer
// column holds an int that is cast back to Messenger::Answer.
void TestValuation::closingAsks_data()
{
    QTest::addColumn<bool>("revalued");
    QTest::addColumn<bool>("onConfirmPage");
    QTest::addColumn<bool>("savedFirst");
    QTest::addColumn<int>("answer");  // Messenger::Answer
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("mayClose");
    QTest::addColumn<bool>("saved");
    const QStringList giveUp{QStringLiteral("Cancel valuation?")};
    const QStringList saveNow{QStringLiteral("Valuation not saved.  Save now ?")};
    const int yes = int(Messenger::Answer::Yes);
    const int no = int(Messenger::Answer::No);
    const int cancel = int(Messenger::Answer::Cancel);
    QTest::newRow("before the revaluation, Yes") << false << false << false << yes << giveUp << true << false;
    QTest::newRow("before the revaluation, No") << false << false << false << no << giveUp << false << false;
    // On the confirm page without a revaluation, it still only asks whether to cancel.
    QTest::newRow("confirm page, not revalued") << false << true << false << yes << giveUp << true << false;
    QTest::newRow("revalued, Yes saves") << true << true << false << yes << saveNow << true << true;
    QTest::newRow("revalued, No") << true << true << false << no << saveNow << true << false;
    QTest::newRow("revalued, Cancel stays") << true << true << false << cancel << saveNow << false << false;
    QTest::newRow("saved: nothing asked") << true << true << true << yes << QStringList{} << true << true;
}

void TestValuation::closingAsks()
{
    QFETCH(bool, revalued);
    QFETCH(bool, onConfirmPage);
    QFETCH(bool, savedFirst);
    QFETCH(int, answer);
    TestEnvironment env;
    RecordingMessenger messages;
    Club club;
    club.members = {{1, 500}};
    club.shares = {{1, 1000, 500, 120}};
    club.bank = 300;
    build(env.database(), club);
    ValuationSession session(env.database());
    QVERIFY(session.open());
    if (revalued)
        QVERIFY(session.usrCalcRevalue());
    if (savedFirst)
        QVERIFY(session.usrCommitValues());
    QFETCH(QStringList, questions);
    // Drops the messages from open, revalue and commit, so only usrMayClose's question is
    // compared.
    messages.clear();
    if (!questions.isEmpty())
        messages.answer({Messenger::Answer(answer)});
    QTEST(session.usrMayClose(onConfirmPage), "mayClose");
    QCOMPARE(messages.texts(), questions);
    QTEST(session.saved(), "saved");
}

QTEST_GUILESS_MAIN(TestValuation)
#include "tst_valuation.moc"
