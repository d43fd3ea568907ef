// The questions as the treasurer sees them: the buttons each kind shows and
// the answer Enter gives, pressed on the real message box.

#include "BoxMessenger.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestBoxMessenger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterAnswers_data();
    void enterAnswers();
};

void TestBoxMessenger::enterAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("enterGives");
    // Confirm boxes for deleting, clearing or replacing answer No on Enter. A request the
    // treasurer just made, and OK/Cancel boxes, answer yes on Enter.
    QTest::newRow("deleting, clearing, replacing") << "confirm" << QStringList{"&Yes", "&No"} << false;
    QTest::newRow("what was just asked for") << "request" << QStringList{"&Yes", "&No"} << true;
    QTest::newRow("OK and Cancel") << "okCancel" << QStringList{"OK", "Cancel"} << true;
}

void TestBoxMessenger::enterAnswers()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, buttons);
    QFETCH(bool, enterGives);
    BoxMessenger messenger(QStringLiteral("Pellmark"));
    QStringList shown;
    // A zero-delay timer fires once the box's own event loop is running, because each confirm call
    // blocks until the box is closed.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns only from the lambda, and the box then stays open.
        QVERIFY(box);
        for (QAbstractButton* button : box->buttons())
            shown << button->text();
        // Return presses the box's default button, so the answer shows which button is the
        // default.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const QString question = QStringLiteral("Question ?");
    bool answer = false;
    if (kind == QLatin1String("confirm"))
        answer = messenger.confirm(question);
    else if (kind == QLatin1String("request"))
        answer = messenger.confirmRequest(question);
    else
        answer = messenger.confirmOkCancel(question);
    // Both lists are sorted, because the order in which the box lays out its buttons depends on
    // the platform style.
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
    QCOMPARE(answer, enterGives);
}

QTEST_MAIN(TestBoxMessenger)
#include "tst_boxmessenger.moc"
