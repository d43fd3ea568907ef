// The date box typed into as the treasurer types: over a selected date, into
// an empty box, in the short forms, and with dates that do not exist, left
// by Tab or Enter.

#include "DateBox.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class TestDateBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { pell::setDateSeparatorOverride(QLatin1Char('/')); }
    void typed_data();
    void typed();
    void calendarChoice();
};

void TestDateBox::typed_data()
{
    QTest::addColumn<QDate>("before");
    QTest::addColumn<bool>("emptyAllowed");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<QString>("shown");    // the text once left (or refused)
    QTest::addColumn<QDate>("taken");      // the date announced; none when not announced
    QTest::addColumn<QString>("warning");  // empty when none
    const QDate oct15(2026, 10, 15);
    const int tab = Qt::Key_Tab;
    const int enter = Qt::Key_Return;
    QTest::newRow("over a selected date") << oct15 << false << "01/10/2026" << tab << "01/10/2026" << QDate(2026, 10, 1)
                                          << "";
    QTest::newRow("into an empty box") << QDate() << true << "31/01/2027" << tab << "31/01/2027" << QDate(2027, 1, 31)
                                       << "";
    QTest::newRow("day and month short, year short") << oct15 << false << "1/2/27" << tab << "01/02/2027"
                                                     << QDate(2027, 2, 1) << "";
    QTest::newRow("dots") << oct15 << false << "1.2.2027" << enter << "01/02/2027" << QDate(2027, 2, 1) << "";
    QTest::newRow("dashes") << oct15 << false << "01-02-27" << tab << "01/02/2027" << QDate(2027, 2, 1) << "";
    QTest::newRow("last century") << oct15 << false << "5/4/98" << tab << "05/04/1998" << QDate(1998, 4, 5) << "";
    QTest::newRow("same date again") << oct15 << false << "15/10/26" << tab << "15/10/2026" << QDate() << "";
    QTest::newRow("no such day") << oct15 << false << "31/02/2026" << tab << "31/02/2026" << QDate()
                                 << "\"31/02/2026\" is not a valid date.";
    QTest::newRow("year nought") << oct15 << false << "15/12/0000" << tab << "15/12/0000" << QDate()
                                 << "\"15/12/0000\" is not a valid date.";
    QTest::newRow("not a date, by Enter") << oct15 << false << "1/13" << enter << "1/13" << QDate()
                                          << "\"1/13\" is not a valid date.";
    QTest::newRow("emptied where allowed") << oct15 << true << "" << tab << "" << QDate(1, 1, 1) << "";
    QTest::newRow("emptied where a date is needed") << oct15 << false << "" << tab << "" << QDate()
                                                    << "\"\" is not a valid date.";
}

// The box is typed into over its whole text (as when the treasurer tabs into
// it) and left; QDate(1, 1, 1) in "taken" stands for "announced as no date".
void TestDateBox::typed()
{
    QFETCH(QDate, before);
    QFETCH(bool, emptyAllowed);
    QFETCH(QString, keys);
    QFETCH(int, leaveKey);
    QFETCH(QString, shown);
    QFETCH(QDate, taken);
    QFETCH(QString, warning);

    RecordingMessenger messages;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new DateBox(before, &window);
    box->setEmptyAllowed(emptyAllowed);
    auto* next = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
    QSignalSpy announced(box, &DateBox::valueEdited);

    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (keys.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, keys);
    QTest::keyClick(box, Qt::Key(leaveKey));

    QCOMPARE(box->text(), shown);
    QCOMPARE(messages.texts(QStringLiteral("warning")), warning.isEmpty() ? QStringList() : QStringList{warning});
    // A refused text keeps the focus; an accepted one lets Tab move on.
    if (!warning.isEmpty())
        QVERIFY(box->hasFocus());
    else if (leaveKey == Qt::Key_Tab)
        QVERIFY(next->hasFocus());
    if (!taken.isValid()) {
        QCOMPARE(announced.size(), 0);
    } else {
        QCOMPARE(announced.size(), 1);
        const QDate expected = taken == QDate(1, 1, 1) ? QDate() : taken;
        QCOMPARE(announced.first().first().toDate(), expected);
        QCOMPARE(box->value(), expected);
    }
}

// A day picked in the calendar is put in the box and announced.
void TestDateBox::calendarChoice()
{
    RecordingMessenger messages;
    QWidget window;
    auto* box = new DateBox(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy announced(box, &DateBox::valueEdited);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(box->calendar()->isVisible());
    QCOMPARE(box->calendar()->selectedDate(), QDate::currentDate());  // an empty box opens on today
    box->calendar()->setSelectedDate(QDate(2026, 12, 24));
    QTest::keyClick(box->calendar()->focusWidget() ? box->calendar()->focusWidget() : box->calendar(), Qt::Key_Return);
    QTRY_VERIFY(!box->calendar()->isVisible());
    QCOMPARE(box->text(), QStringLiteral("24/12/2026"));
    QCOMPARE(announced.size(), 1);
    QVERIFY(messages.entries().isEmpty());
}

QTEST_MAIN(TestDateBox)
#include "tst_datebox.moc"
