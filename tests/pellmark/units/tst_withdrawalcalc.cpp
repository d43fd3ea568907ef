// The figures of a withdrawal, worked out without a table: the sale of a
// number of units with its rounding, the units that raise a net cash amount,
// a sale allocation and a repayment with their totals and history lines, and
// the ledger entries each asks for.

#include "PellError.h"
#include "units/WithdrawalCalc.h"

#include <QTest>

Q_DECLARE_METATYPE(LedgerEntryKind)

namespace {

// Every digit of a double, so that 1.019999999999996 and 1.02 differ where
// QCOMPARE would call them equal.
QString exact(double value)
{
    return QString::number(value, 'g', 17);
}

WithdrawalMember member(int id, const QString& first, const QString& surname, double held, double toSell,
                        double cashDue, double cashRepaid = 0)
{
    WithdrawalMember m;
    m.id = id;
    m.firstName = first;
    m.surname = surname;
    m.unitsHeld = held;
    m.unitsToSell = toSell;
    m.cashDuePounds = cashDue;
    m.cashRepaidPounds = cashRepaid;
    m.totalRepaidPounds = 40;
    return m;
}

// Smith sells 10 of his 100 units, Jones nothing, Brown the 50.51 units
// worked out for a net 100.00; sold at 200p with 1% brokerage, holdings
// priced at the club's 190p.
WithdrawalAllocation threeListedTwoSelling()
{
    return usrComputeWithdrawalAllocation({member(7, "John", "Smith", 100, 10, 5), member(9, "Ann", "Jones", 30, 0, 0),
                                           member(12, "Paul", "Brown", 60, 50.51, 0)},
                                          200, 0.01, 190, CashAmounts{{12, 100.0}, {9, 55.0}});
}

QString kindCode(LedgerEntryKind kind)
{
    switch (kind) {
    case LedgerEntryKind::DealingRepayment: return QStringLiteral("ER");
    case LedgerEntryKind::AdminMembers: return QStringLiteral("MI");
    case LedgerEntryKind::DealingOtherExpenditure: return QStringLiteral("EO");
    default: return QStringLiteral("other");
    }
}

QStringList written(const std::vector<LedgerRequest>& entries)
{
    QStringList lines;
    for (const LedgerRequest& e : entries)
        lines << kindCode(e.kind) + '|' + e.title + '|' + exact(e.amountPounds);
    return lines;
}

} // namespace

class TestWithdrawalCalc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sale_data();
    void sale();
    void saleForCashKeepsTheRestUnrounded();
    void unitsForNetCash_data();
    void unitsForNetCash();
    void unitsForNetCashGivesUpWhenNetFalls();
    void allocation();
    void nobodySellingKeepsHeaderOnly();
    void repayment();
    void saleLedgerEntries();
    void repaymentLedgerEntries();
};

void TestWithdrawalCalc::sale_data()
{
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("pence");
    QTest::addColumn<double>("sellRate");
    QTest::addColumn<double>("gross");
    QTest::addColumn<double>("brokerage");
    QTest::addColumn<double>("net");
    QTest::newRow("10 at 123.4567p, 1%") << 10.0 << 123.4567 << 0.01 << 12.35 << 0.12 << 12.23;
    // 103 × 150.5 × 0.01 is 155.01500000000001 in binary, where dividing by
    // 100 gives 155.015 and 155.01 after rounding: the club's rule multiplies.
    QTest::newRow("103 at 150.5p, no brokerage") << 103.0 << 150.5 << 0.0 << 155.02 << 0.0 << 155.02;
    QTest::newRow("103 at 150.5p, 1%") << 103.0 << 150.5 << 0.01 << 155.02 << 1.55 << 153.47;
    QTest::newRow("negative units") << -10.0 << 200.0 << 0.01 << -20.0 << -0.2 << -19.8;
}

void TestWithdrawalCalc::sale()
{
    QFETCH(double, units);
    QFETCH(double, pence);
    QFETCH(double, sellRate);
    QFETCH(double, gross);
    QFETCH(double, brokerage);
    QFETCH(double, net);
    const WithdrawalSale sale = usrWithdrawalSale(units, pence, sellRate);
    QCOMPARE(exact(sale.grossPounds), exact(gross));
    QCOMPARE(exact(sale.brokeragePounds), exact(brokerage));
    QCOMPARE(sale.netPounds, net);
}

// Asked for a net 100.00, the member is paid exactly that; the club keeps
// the rest of the gross as it comes out of the subtraction.
void TestWithdrawalCalc::saleForCashKeepsTheRestUnrounded()
{
    const WithdrawalSale sale = usrWithdrawalSaleForCash(50.51, 200, 100);
    QCOMPARE(exact(sale.grossPounds), exact(101.02));
    QCOMPARE(exact(sale.netPounds), exact(100));
    QCOMPARE(exact(sale.brokeragePounds), QStringLiteral("1.019999999999996"));
}

void TestWithdrawalCalc::unitsForNetCash_data()
{
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("pence");
    QTest::addColumn<double>("sellRate");
    QTest::addColumn<bool>("raised");
    QTest::addColumn<double>("units");
    // The estimate 50.50 nets 99.99; one step up nets 100.01.
    QTest::newRow("100.00 at 200p, 1%") << 100.0 << 1000.0 << 200.0 << 0.01 << true << 50.51;
    QTest::newRow("no brokerage") << 100.0 << 1000.0 << 200.0 << 0.0 << true << 50.0;
    QTest::newRow("exactly the whole holding") << 99.0 << 50.0 << 200.0 << 0.01 << true << 50.0;
    // Below a pound a unit, the estimate (248.34) nets the same penny as the
    // whole holding: the whole holding is sold, never more.
    QTest::newRow("whole holding at under 100p") << 151.33 << 248.33 << 60.9377 << 0.0 << true << 248.33;
    QTest::newRow("more than the holding nets") << 99.01 << 50.0 << 200.0 << 0.01 << false << 0.0;
    QTest::newRow("negative amount") << -20.0 << 50.0 << 200.0 << 0.01 << true << -10.1;
    // Stepped without keeping each step to the hundredth, these end on
    // 4.1499999999999995 and 74.00000000000001 units. The second would even
    // be stored as 74.00, whose net is only 182.40: kept to the hundredth at
    // each step, the solver goes on to 74.01, the first stored number that
    // raises the amount.
    QTest::newRow("steps kept to the hundredth") << 10.21 << 100.0 << 250.25 << 0.015 << true << 4.15;
    QTest::newRow("stored units raise the amount") << 182.41 << 100.0 << 250.25 << 0.015 << true << 74.01;
}

void TestWithdrawalCalc::unitsForNetCash()
{
    QFETCH(double, cash);
    QFETCH(double, held);
    QFETCH(double, pence);
    QFETCH(double, sellRate);
    QFETCH(bool, raised);
    QFETCH(double, units);
    const std::optional<double> found = usrUnitsForNetCash(cash, held, pence, sellRate);
    QCOMPARE(found.has_value(), raised);
    if (raised)
        QCOMPARE(exact(*found), exact(units));
}

// At a sell rate above 100% the net falls as more units are sold: the steps
// would never reach the amount, so the solver stops with a failure.
void TestWithdrawalCalc::unitsForNetCashGivesUpWhenNetFalls()
{
    QVERIFY_THROWS_EXCEPTION(PellError, usrUnitsForNetCash(-300, 100, 200, 2));
}

void TestWithdrawalCalc::allocation()
{
    const WithdrawalAllocation allocation = threeListedTwoSelling();
    QCOMPARE(allocation.sold.size(), size_t(2));
    const WithdrawalSaleResult& smith = allocation.sold[0];
    QCOMPARE(smith.id, 7);
    QCOMPARE(smith.unitsSold, 10.0);
    QCOMPARE(exact(smith.sale.brokeragePounds), exact(0.2));
    QCOMPARE(exact(smith.cashDuePounds), exact(24.8));
    QCOMPARE(exact(smith.unitsHeld), exact(90));
    QCOMPARE(exact(smith.unitsValuePounds), exact(171));
    const WithdrawalSaleResult& brown = allocation.sold[1];
    QCOMPARE(brown.id, 12);
    QCOMPARE(exact(brown.sale.netPounds), exact(100));
    QCOMPARE(exact(brown.cashDuePounds), exact(100));
    QCOMPARE(exact(brown.unitsHeld), exact(9.49));
    QCOMPARE(exact(brown.unitsValuePounds), exact(18.03));

    QCOMPARE(exact(allocation.netTotalPounds), exact(19.8 + 100.0));
    QCOMPARE(exact(allocation.unitsSold), exact(60.51));
    QCOMPARE(exact(allocation.brokeragePounds), exact(1.22));
    QCOMPARE(allocation.history, QStringLiteral("0/200.0000/1.00;7/19.80/10.00;12/100.00/50.51;"));
    QCOMPARE(allocation.ledger.size(), size_t(2));
    QCOMPARE(allocation.ledger[0].name, QStringLiteral("J.Smith"));
    QCOMPARE(allocation.ledger[1].name, QStringLiteral("P.Brown"));
    QCOMPARE(exact(allocation.ledger[1].amountPounds), QStringLiteral("1.019999999999996"));
}

void TestWithdrawalCalc::nobodySellingKeepsHeaderOnly()
{
    const WithdrawalAllocation allocation =
        usrComputeWithdrawalAllocation({member(3, "A", "B", 10, 0, 0)}, 123.4567, 0.025, 123.4567, {});
    QVERIFY(allocation.sold.empty());
    QVERIFY(allocation.ledger.empty());
    QCOMPARE(allocation.history, QStringLiteral("0/123.4567/2.50;"));
    QCOMPARE(allocation.netTotalPounds, 0.0);
}

// Smith is repaid more than he is due, Jones nothing, Brown part of his due.
void TestWithdrawalCalc::repayment()
{
    const WithdrawalRepayment repayment = usrComputeWithdrawalRepayment(
        {member(7, "John", "Smith", 0, 0, 30, 50), member(9, "Ann", "Jones", 0, 0, 10, 0),
         member(12, "Paul", "Brown", 0, 0, 100, 12.5)});
    QCOMPARE(repayment.repaid.size(), size_t(2));
    QCOMPARE(repayment.repaid[0].id, 7);
    QCOMPARE(exact(repayment.repaid[0].cashDuePounds), exact(-20));
    QCOMPARE(exact(repayment.repaid[0].totalRepaidPounds), exact(90));
    QCOMPARE(repayment.repaid[1].id, 12);
    QCOMPARE(exact(repayment.repaid[1].cashDuePounds), exact(87.5));
    QCOMPARE(exact(repayment.repaid[1].totalRepaidPounds), exact(52.5));
    QCOMPARE(exact(repayment.totalPounds), exact(62.5));
    QCOMPARE(repayment.history, QStringLiteral("7/50.00;12/12.50;"));
    QCOMPARE(repayment.ledger.size(), size_t(2));
    QCOMPARE(repayment.ledger[1].name, QStringLiteral("P.Brown"));
}

// A pair of entries per seller whose brokerage comes to a penny, each
// amount rounded to the penny as it is posted.
void TestWithdrawalCalc::saleLedgerEntries()
{
    const std::vector<WithdrawalLedgerItem> items{
        {"J.Smith", 0.2}, {"A.Jones", 0}, {"P.Brown", 1.019999999999996}, {"M.Green", 0.004}};
    QCOMPARE(written(usrWithdrawalSaleLedgerEntries(items)),
             QStringList({"EO|J.Smith w/d brok. to Admin a/c|" + exact(0.2),
                          "MI|J.Smith w/d brok. from Deal. a/c|" + exact(0.2),
                          "EO|P.Brown w/d brok. to Admin a/c|" + exact(1.02),
                          "MI|P.Brown w/d brok. from Deal. a/c|" + exact(1.02)}));
}

void TestWithdrawalCalc::repaymentLedgerEntries()
{
    const std::vector<WithdrawalLedgerItem> items{{"J.Smith", 50}, {"P.Brown", 0.1 + 0.2}};
    QCOMPARE(written(usrWithdrawalRepaymentLedgerEntries(items)),
             QStringList({"ER|J.Smith cash repaid|" + exact(50), "ER|P.Brown cash repaid|" + exact(0.3)}));
}

QTEST_GUILESS_MAIN(TestWithdrawalCalc)
#include "tst_withdrawalcalc.moc"
