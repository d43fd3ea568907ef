// The figures of a subscription allocation, worked out without a table: each
// member's units and totals with their rounding, the running totals, the
// history line, the ledger title and the ledger entries under both options.

#include "units/SubsAllocation.h"
#include "units/UnitValue.h"

#include <QTest>
#include <cmath>
#include <limits>

// Registers LedgerEntryKind with Qt's meta-type system, so the enum can be held in a QVariant, as
// QTest data columns and QFETCH require.
Q_DECLARE_METATYPE(LedgerEntryKind)

namespace {

// Only the id, names and pending amount vary between calls, so the same starting figures underlie
// every expected value worked out below.
SubsMember member(int id, const QString& first, const QString& surname, double pending)
{
    SubsMember m;
    m.id = id;
    m.firstName = first;
    m.surname = surname;
    m.pendingPounds = pending;
    m.unitsHeld = 100;
    m.taxUnits = 50;
    m.subsToDatePounds = 80;
    m.cashDuePounds = 1.5;
    m.cashRepaidPounds = 2;
    return m;
}

// Three listed members, the middle one with nothing pending.
SubsAllocation threeListedTwoPaying(double buyRateFraction)
{
    // The buy rate is passed as a fraction, so 0.01 is 1%. Ann's zero is passed in so the tests
    // can check that a listed member with nothing pending is counted but not allocated.
    return usrComputeSubsAllocation({member(7, "John", "Smith", 20), member(9, "Ann", "Jones", 0),
                                     member(12, "Paul", "Brown", 30)},
                                    123.46, buyRateFraction, 123.4567);
}

} // namespace

class TestSubsAllocation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allocationUnitValueIsStoredOneToThePenny();
    void unitValueUsable_data();
    void unitValueUsable();
    void memberFigures_data();
    void memberFigures();
    void memberAtZeroSkippedAndTotalsRun();
    void nobodyPendingKeepsHeaderOnly();
    void titles_data();
    void titles();
    void ledgerEntries_data();
    void ledgerEntries();
    void sameInitialAndSurnameGetOneEntryEach();
};

void TestSubsAllocation::allocationUnitValueIsStoredOneToThePenny()
{
    QCOMPARE(usrSubsAllocationUnitValue(123.4567), 123.46);
    QCOMPARE(usrSubsAllocationUnitValue(99.995), 100.0);
}

// Only a finite value above zero is usable. One penny is the smallest row that passes, and NaN and
// infinity are refused along with zero and negatives.
void TestSubsAllocation::unitValueUsable_data()
{
    QTest::addColumn<double>("pence");
    QTest::addColumn<bool>("usable");
    QTest::newRow("zero") << 0.0 << false;
    QTest::newRow("negative") << -5.0 << false;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("one penny") << 0.01 << true;
    QTest::newRow("ordinary") << 123.46 << true;
}

void TestSubsAllocation::unitValueUsable()
{
    QFETCH(double, pence);
    QFETCH(bool, usable);
    QCOMPARE(usrUnitValueUsable(pence), usable);
}

// Each member starts with 100 units, 50 tax units, 80.00 paid, 1.50 cash due
// and 2.00 repaid; allocated at 123.46p, his holding priced at 123.4567p.
void TestSubsAllocation::memberFigures_data()
{
    QTest::addColumn<double>("pending");
    QTest::addColumn<double>("buyRate");
    QTest::addColumn<double>("brokerage");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("unitsHeld");
    QTest::addColumn<double>("taxUnits");
    QTest::addColumn<double>("subsToDate");
    QTest::addColumn<double>("unitsValue");
    QTest::addColumn<double>("profit");
    // Worked through for 20.00 at 1%: brokerage 0.20 leaves 19.80, and 19.80 / 1.2346 = 16.037
    // units, stored as 16.04. Units held become 100 + 16.04 = 116.04, tax units 50 + 16.04 = 66.04
    // and subscriptions 80 + 20 = 100. The value is 116.04 × 1.234567 = 143.259, so 143.26, and
    // the expected profit 46.76 is 143.26 − 100.00 + 1.50 + 2.00.
    QTest::newRow("20.00 at 1%") << 20.0 << 0.01 << 0.20 << 16.04 << 116.04 << 66.04 << 100.0 << 143.26 << 46.76;
    // A negative amount runs the same sums with the signs carried through: brokerage −0.10, then
    // −9.90 / 1.2346 = −8.019 units, so −8.02, and units held fall to 91.98.
    QTest::newRow("negative amount") << -10.0 << 0.01 << -0.10 << -8.02 << 91.98 << 41.98 << 70.0 << 113.56
                                     << 47.06;
    // With no brokerage the whole 12.50 buys units: 12.50 / 1.2346 = 10.1247, stored as 10.12.
    QTest::newRow("no brokerage") << 12.5 << 0.0 << 0.0 << 10.12 << 110.12 << 60.12 << 92.5 << 135.95 << 46.95;
}

void TestSubsAllocation::memberFigures()
{
    QFETCH(double, pending);
    QFETCH(double, buyRate);
    // With one member only, the allocation's totals must equal that member's own brokerage and
    // units, which is what the last two checks rely on.
    const SubsAllocation allocation =
        usrComputeSubsAllocation({member(7, "John", "Smith", pending)}, 123.46, buyRate, 123.4567);
    QCOMPARE(allocation.allocated.size(), size_t(1));
    const SubsMemberResult& m = allocation.allocated.front();
    QCOMPARE(m.id, 7);
    // The ledger name is the first name's initial, a full stop and the surname, with no space.
    QCOMPARE(m.initialAndSurname, QStringLiteral("J.Smith"));
    // The amount paid is the pending amount unchanged, brokerage included, whether positive or
    // negative.
    QCOMPARE(m.paidPounds, pending);
    QTEST(m.brokeragePounds, "brokerage");
    QTEST(m.unitsIssued, "units");
    QTEST(m.unitsHeld, "unitsHeld");
    QTEST(m.taxUnits, "taxUnits");
    QTEST(m.subsToDatePounds, "subsToDate");
    QTEST(m.unitsValuePounds, "unitsValue");
    QTEST(m.profitPounds, "profit");
    QTEST(allocation.totalBrokeragePounds, "brokerage");
    QTEST(allocation.totalUnitsIssued, "units");
}

void TestSubsAllocation::memberAtZeroSkippedAndTotalsRun()
{
    // Brokerage at 1% of 20.00 and 30.00 gives 0.20 + 0.30 = 0.50 in total.
    const SubsAllocation allocation = threeListedTwoPaying(0.01);
    QCOMPARE(allocation.listedCount, 3);
    QCOMPARE(allocation.allocated.size(), size_t(2));
    QCOMPARE(allocation.allocated[0].id, 7);
    QCOMPARE(allocation.allocated[1].id, 12);
    // Brown's 30.00 less 0.30 brokerage is 29.70, and 29.70 / 1.2346 = 24.056 units, so 24.06.
    // With Smith's 16.04 that totals 40.10.
    QCOMPARE(allocation.allocated[1].unitsIssued, 24.06);
    QCOMPARE(allocation.totalPaidPounds, 50.0);
    QCOMPARE(allocation.totalUnitsIssued, 40.10);
    QCOMPARE(allocation.totalBrokeragePounds, 0.50);
    // The history line starts with a header entry of id 0, holding the unit value to four places
    // and the buy rate as a percentage to two. Then comes one "id/paid/units;" entry per allocated
    // member in listed order; Ann, at zero, gets none.
    QCOMPARE(allocation.history, QStringLiteral("0/123.4600/1.00;7/20.00/16.04;12/30.00/24.06;"));
}

void TestSubsAllocation::nobodyPendingKeepsHeaderOnly()
{
    // The allocation value 123.4567 is passed unrounded here, and the header keeps it to four
    // places. The rate 0.025 is shown as 2.50 percent.
    const SubsAllocation allocation =
        usrComputeSubsAllocation({member(3, "A", "B", 0)}, 123.4567, 0.025, 123.4567);
    QVERIFY(allocation.allocated.empty());
    QCOMPARE(allocation.history, QStringLiteral("0/123.4567/2.50;"));
    QCOMPARE(allocation.totalPaidPounds, 0.0);
}

void TestSubsAllocation::titles_data()
{
    QTest::addColumn<std::vector<double>>("pending");
    QTest::addColumn<QString>("title");
    // The title's "04/05" is the month and the last two digits of the year, each two digits wide.
    // A single allocated member is named even when he is the only one listed. Otherwise, when
    // every listed member pays (a negative amount counts as paying) the title reads "All members",
    // as it does for an empty list. In any other case it gives the count of allocated members,
    // down to "0 members".
    QTest::newRow("empty list") << std::vector<double>{} << "Subs 04/05: All members";
    QTest::newRow("the one listed member") << std::vector<double>{20} << "Subs 04/05: M.Smith1";
    QTest::newRow("one of three") << std::vector<double>{0, 20, 0} << "Subs 04/05: M.Smith2";
    QTest::newRow("all three") << std::vector<double>{5, 20, -3} << "Subs 04/05: All members";
    QTest::newRow("two of three") << std::vector<double>{5, 0, 7} << "Subs 04/05: 2 members";
    QTest::newRow("none of two") << std::vector<double>{0, 0} << "Subs 04/05: 0 members";
}

void TestSubsAllocation::titles()
{
    QFETCH(std::vector<double>, pending);
    std::vector<SubsMember> listed;
    for (size_t i = 0; i < pending.size(); ++i)
        listed.push_back(member(int(i) + 1, "Mary", QStringLiteral("Smith%1").arg(i + 1), pending[i]));
    // Unit value 100 and no brokerage keep the figures simple; only which members pay matters to
    // the title.
    const SubsAllocation allocation = usrComputeSubsAllocation(listed, 100, 0, 100);
    QTEST(usrSubsLedgerTitle(allocation, 4, 2005), "title");
}

void TestSubsAllocation::ledgerEntries_data()
{
    QTest::addColumn<bool>("aggregate");
    QTest::addColumn<bool>("brokerageToAdmin");
    QTest::addColumn<double>("buyRate");
    QTest::addColumn<QStringList>("entries");  // "code|title|amount"
    // With aggregate set, the subscriptions go in as one "IU" entry carrying the ledger title;
    // without it, there is one "IU" per allocated member. The brokerage pair, "MI" into the admin
    // ledger and "EO" out of the dealing ledger for the 0.50 total, appears only with brokerage to
    // admin set, and never at buy rate 0.
    QTest::newRow("aggregate, brokerage to admin")
        << true << true << 0.01
        << QStringList{"IU|Subs 04/05: 2 members|50.00", "MI|04/05 Subs brok. from Deal. a/c|0.50",
                       "EO|04/05 Subs brok. to Admin. a/c|0.50"};
    QTest::newRow("aggregate, buy rate 0")
        << true << true << 0.0 << QStringList{"IU|Subs 04/05: 2 members|50.00"};
    QTest::newRow("aggregate, brokerage kept") << true << false << 0.01 << QStringList{"IU|Subs 04/05: 2 members|50.00"};
    QTest::newRow("per member, brokerage to admin")
        << false << true << 0.01
        << QStringList{"IU|Subs 04/05: J.Smith|20.00", "IU|Subs 04/05: P.Brown|30.00",
                       "MI|04/05 Subs brok. from Deal. a/c|0.50", "EO|04/05 Subs brok. to Admin. a/c|0.50"};
    QTest::newRow("per member, buy rate 0")
        << false << true << 0.0 << QStringList{"IU|Subs 04/05: J.Smith|20.00", "IU|Subs 04/05: P.Brown|30.00"};
    QTest::newRow("per member, brokerage kept")
        << false << false << 0.01 << QStringList{"IU|Subs 04/05: J.Smith|20.00", "IU|Subs 04/05: P.Brown|30.00"};
}

// Reduces an entry kind to the two-letter code used in the expected data. Any other kind yields
// "other", so an unexpected entry still shows up, and fails, in the comparison.
static QString kindCode(LedgerEntryKind kind)
{
    switch (kind) {
    case LedgerEntryKind::DealingSubscriptions: return QStringLiteral("IU");
    case LedgerEntryKind::AdminMembers: return QStringLiteral("MI");
    case LedgerEntryKind::DealingOtherExpenditure: return QStringLiteral("EO");
    default: return QStringLiteral("other");
    }
}

void TestSubsAllocation::ledgerEntries()
{
    QFETCH(bool, aggregate);
    QFETCH(bool, brokerageToAdmin);
    QFETCH(double, buyRate);
    QStringList written;
    for (const LedgerRequest& e :
         usrSubsLedgerEntries(threeListedTwoPaying(buyRate), 4, 2005, aggregate, brokerageToAdmin))
        written << kindCode(e.kind) + '|' + e.title + '|' + QString::number(e.amountPounds, 'f', 2);
    QTEST(written, "entries");
}

void TestSubsAllocation::sameInitialAndSurnameGetOneEntryEach()
{
    // Two members sharing the initial J and the surname Smith must still get separate entries with
    // their own amounts, not one merged 35.00 entry.
    const SubsAllocation allocation = usrComputeSubsAllocation(
        {member(1, "John", "Smith", 20), member(2, "Jane", "Smith", 15)}, 100, 0, 100);
    const auto entries = usrSubsLedgerEntries(allocation, 4, 2005, false, true);
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[0].title, QStringLiteral("Subs 04/05: J.Smith"));
    QCOMPARE(entries[0].amountPounds, 20.0);
    QCOMPARE(entries[1].title, QStringLiteral("Subs 04/05: J.Smith"));
    QCOMPARE(entries[1].amountPounds, 15.0);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, as nothing here needs widgets; the
// moc output for this file's Q_OBJECT class is included below.
QTEST_GUILESS_MAIN(TestSubsAllocation)
#include "tst_subsallocation.moc"
