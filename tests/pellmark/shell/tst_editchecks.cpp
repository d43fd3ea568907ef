// The checks on what was typed into an edit box: what passes, the message for
// what does not, and the focus put back in the box.

#include "DateBox.h"
#include "EditChecks.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "TableOps.h"

#include <QLineEdit>
#include <QTest>

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the table of rows
// that the slot of the same name then runs once per row.
class TestEditChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checks_data();
    void checks();
    void dateBox();
    void ratioIsZero_data();
    void ratioIsZero();
};

void TestEditChecks::checks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty when accepted
    QTest::addColumn<QVariant>("value");   // what an accepted entry gives
    QTest::newRow("text") << "text" << "  Smith " << "" << QVariant(QStringLiteral("Smith"));
    QTest::newRow("text blank") << "text" << "   " << "Please enter a value." << QVariant();
    QTest::newRow("float") << "float" << "12.5" << "" << QVariant(12.5);
    QTest::newRow("float negative, blanks") << "float" << " -0.25 " << "" << QVariant(-0.25);
    QTest::newRow("float whole") << "float" << "7" << "" << QVariant(7.0);
    QTest::newRow("float junk") << "float" << "12.5p" << "\"12.5p\" is not a valid number." << QVariant();
    QTest::newRow("integer") << "integer" << "42" << "" << QVariant(qint64(42));
    QTest::newRow("integer negative") << "integer" << "-3" << "" << QVariant(qint64(-3));
    // Plain integers are 64-bit, so five billion passes here while the same size of number is
    // refused for shares below.
    QTest::newRow("integer beyond 32 bits") << "integer" << "5000000000" << "" << QVariant(qint64(5000000000));
    QTest::newRow("integer decimal") << "integer" << "4.2" << "\"4.2\" is not a valid number." << QVariant();
    QTest::newRow("shares") << "shares" << "2147483647" << "" << QVariant(qint64(2147483647));
    QTest::newRow("shares negative") << "shares" << "-2147483648" << "" << QVariant(qint64(-2147483648LL));
    // Shares are held to the 32-bit signed range: 2147483647 and -2147483648 pass, and one past
    // either end gets the range message.
    QTest::newRow("shares beyond 32 bits")
        << "shares" << "2147483648"
        << "\"2147483648\" is out of range: a number of shares must lie between -2,147,483,648 and 2,147,483,647."
        << QVariant();
    QTest::newRow("shares below 32 bits")
        << "shares" << "-5000000000000000000"
        << "\"-5000000000000000000\" is out of range: a number of shares must lie between -2,147,483,648 and "
           "2,147,483,647."
        << QVariant();
    QTest::newRow("shares not whole") << "shares" << "2.5" << "\"2.5\" is not a valid number." << QVariant();
    QTest::newRow("money") << "money" << "1000000000000" << "" << QVariant(1000000000000.0);
    QTest::newRow("money negative") << "money" << "-1000000000000" << "" << QVariant(-1000000000000.0);
    // Money passes at exactly plus or minus one million million, and a cent beyond that is out of
    // range.
    QTest::newRow("money too large")
        << "money" << "1000000000000.01"
        << "\"1000000000000.01\" is out of range: an amount must lie between -1,000,000,000,000 and "
           "1,000,000,000,000."
        << QVariant();
    QTest::newRow("money far too large")
        << "money" << "1e308"
        << "\"1e308\" is out of range: an amount must lie between -1,000,000,000,000 and 1,000,000,000,000."
        << QVariant();
    // A value of 1e308 still parses as a double and so gets the range message, but 1e999 lies
    // beyond any double, so it fails as a number before any range test.
    QTest::newRow("money junk") << "money" << "1e999" << "\"1e999\" is not a valid number." << QVariant();
    // The separator is forced to '/' in checks(), and the day comes first, so 05/04/2006 is 5
    // April and 31/04 fails because April has 30 days.
    QTest::newRow("date") << "date" << "05/04/2006" << "" << QVariant(QDate(2006, 4, 5));
    QTest::newRow("date impossible") << "date" << "31/04/2006" << "\"31/04/2006\" is not a valid date." << QVariant();
}

void TestEditChecks::checks()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QVariant, value);
    RecordingMessenger messages;
    // The override makes the date rows independent of the machine's locale; it is cleared before
    // the first QCOMPARE because a failing compare returns at once and would leave it set for
    // later rows.
    pell::setDateSeparatorOverride(QLatin1Char('/'));
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* box = new QLineEdit(&window);
    box->setText(typed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    other->setFocus();

    // Each result starts as something no row expects, so that a check that
    // leaves it alone is caught.
    bool ok = false;
    QVariant result;
    if (kind == QLatin1String("text")) {
        QString text = QStringLiteral("unset");
        ok = usrCheckEditText(box, text);
        result = text;
    } else if (kind == QLatin1String("float")) {
        double number = -999.0;
        ok = usrCheckEditFloat(box, number);
        result = number;
    } else if (kind == QLatin1String("integer")) {
        qint64 number = -999;
        ok = usrCheckEditInteger(box, number);
        result = number;
    } else if (kind == QLatin1String("shares")) {
        qint64 number = -999;
        ok = usrCheckEditShareCount(box, number);
        result = number;
    } else if (kind == QLatin1String("money")) {
        double number = -999.0;
        ok = usrCheckEditMoney(box, number);
        result = number;
    } else {
        QDate date(1999, 1, 1);
        ok = usrCheckEditDate(box, date);
        result = date;
    }
    pell::setDateSeparatorOverride(QChar());
    // An entry is accepted exactly when its row expects no message, and the value is compared only
    // then, since a refused entry's result is not checked.
    QCOMPARE(ok, message.isEmpty());
    if (ok)
        QCOMPARE(result, value);
    // A refusal is reported as exactly one information message, and an accepted entry reports
    // nothing.
    QCOMPARE(messages.texts(QStringLiteral("information")), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(box->hasFocus(), !ok);
}

void TestEditChecks::dateBox()
{
    RecordingMessenger messages;
    // The date box is checked without the separator override, and the leap day 29 February 2008
    // must come back unchanged.
    DateBox box(QDate(2008, 2, 29), nullptr);
    QDate date;
    QVERIFY(usrCheckEditDate(&box, date));
    QCOMPARE(date, QDate(2008, 2, 29));
}

void TestEditChecks::ratioIsZero_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("refused");
    QTest::newRow("positive") << 0.5 << false;
    // Zero and negative ratios are both refused, and each refusal posts one error message; a
    // positive ratio posts none.
    QTest::newRow("zero") << 0.0 << true;
    QTest::newRow("negative") << -2.0 << true;
}

void TestEditChecks::ratioIsZero()
{
    QFETCH(double, number);
    QFETCH(bool, refused);
    RecordingMessenger messages;
    QCOMPARE(usrRatioIsZero(number), refused);
    QCOMPARE(messages.texts(QStringLiteral("error")),
             refused ? QStringList{QStringLiteral("Ratio numbers cannot be zero")} : QStringList{});
}

QTEST_MAIN(TestEditChecks)
#include "tst_editchecks.moc"
