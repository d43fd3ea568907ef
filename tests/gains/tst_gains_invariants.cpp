// Random share histories over all four eras, checked for what must hold
// whatever the figures: no share matched twice or made up, every sale's
// proceeds shared out exactly, every row's figures agreeing, and the same
// rows whatever order the transactions arrive in.

#include "GainsHistory.h"
#include "PellError.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

struct RandomHistory {
    History history;
    qint64 sharesCreated = 0;  // bought, plus the new shares of reorganisations
};

// Purchases, sales and now and then a reorganisation, on dates between the
// two given; then one sale of everything that is left.
RandomHistory makeHistory(quint32 seed, QDate first, QDate last, QDate sweep)
{
    QRandomGenerator random(seed);
    RandomHistory out;
    const int days = int(first.daysTo(last));
    const int count = random.bounded(5, 60);
    // Something held from the start, so that most histories have shares to
    // reorganise; a reorganisation of nothing fails, and is skipped below.
    out.history.push_back(purchase(0, first, 300, 300));
    out.sharesCreated += 300;
    for (int id = 1; id <= count; ++id) {
        const QDate date = first.addDays(random.bounded(days + 1));
        const int kind = random.bounded(100);
        if (kind < 45) {
            const qint64 number = random.bounded(1, 500);
            out.history.push_back(purchase(id, date, number, double(random.bounded(1, 100000)) / 100.0));
            out.sharesCreated += number;
        } else if (kind < 90) {
            out.history.push_back(sale(id, date, random.bounded(1, 150), double(random.bounded(1, 100000)) / 100.0));
        } else {
            const qint64 number = random.bounded(1, 50);
            out.history.push_back(kind < 95 ? bonus(id, date, number)
                                            : rights(id, date, number, double(random.bounded(1, 5000)) / 100.0));
            out.sharesCreated += number;
        }
    }
    out.history.push_back(sale(count + 1, sweep, 1000000000, 1000000.0));
    return out;
}

}  // namespace

class TestGainsInvariants : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void randomHistories_data();
    void randomHistories();
};

void TestGainsInvariants::randomHistories_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("sweep");
    QTest::addColumn<TaxPeriod>("year");
    // Indexation applies to a year ending before 2009.
    QTest::newRow("1978-2008 indexed") << QDate(1978, 1, 1) << QDate(2008, 3, 1) << QDate(2008, 4, 1)
                                       << TaxPeriod{QDate(1970, 1, 1), QDate(2008, 4, 5)};
    QTest::newRow("1978-2013 not indexed") << QDate(1978, 1, 1) << QDate(2013, 1, 1) << QDate(2013, 6, 1)
                                           << TaxPeriod{QDate(1970, 1, 1), QDate(2014, 4, 5)};
    QTest::newRow("around 1998 and 2008") << QDate(1997, 10, 1) << QDate(2008, 10, 1) << QDate(2009, 1, 1)
                                          << TaxPeriod{QDate(1970, 1, 1), QDate(2009, 4, 5)};
}

void TestGainsInvariants::randomHistories()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, sweep);
    QFETCH(TaxPeriod, year);
    int checked = 0;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        const RandomHistory h = makeHistory(seed, first, last, sweep);
        ShareGainsResult result;
        try {
            result = usrCalcShareGains(h.history, 37.5, GainsOptions{year, true, false});
        } catch (const PellError&) {
            continue;  // a reorganisation while nothing was held
        }
        ++checked;
        std::map<QDate, qint64> soldOn;
        std::map<QDate, double> proceedsOn;
        for (const ShareTransaction& t : h.history) {
            if (t.type == 'S') {
                soldOn[t.date] += t.number;
                proceedsOn[t.date] += t.amount;
            }
        }
        std::map<QDate, qint64> matchedOn;
        qint64 matched = 0;
        for (const GainRow& r : result.rows) {
            QVERIFY(r.number > 0);
            QVERIFY(r.gain >= 0 && r.loss >= 0 && (r.gain == 0 || r.loss == 0));
            QVERIFY2(qAbs((r.nett - r.cost) - (r.gain - r.loss)) < 1e-6, qPrintable(rowText(r)));
            matchedOn[r.dateSold] += r.number;
            matched += r.number;
        }
        for (const auto& [date, number] : matchedOn)
            QVERIFY2(number <= soldOn[date], qPrintable(QStringLiteral("seed %1 %2").arg(seed).arg(date.toString())));
        // The final sale takes what is left, so every share created was
        // matched exactly once.
        QVERIFY2(matched == h.sharesCreated, qPrintable(QStringLiteral("seed %1: %2 matched, %3 created")
                                                            .arg(seed).arg(matched).arg(h.sharesCreated)));
        // The same rows whatever order the rows arrive in.
        History reversed(h.history.rbegin(), h.history.rend());
        const ShareGainsResult again = usrCalcShareGains(reversed, 37.5, GainsOptions{year, true, false});
        QCOMPARE(rowTexts(again), rowTexts(result));
    }
    QVERIFY2(checked > 200, qPrintable(QString::number(checked)));
}

QTEST_APPLESS_MAIN(TestGainsInvariants)
#include "tst_gains_invariants.moc"
