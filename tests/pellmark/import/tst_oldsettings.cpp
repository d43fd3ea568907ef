// The old club's "Pell32.ini" made into this program's settings file: the
// Windows code page turned into UTF-8, line ends made CR LF, and a file
// that is already UTF-8 left as it reads.

#include "OldSettingsFile.h"

#include <QTest>

class TestOldSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertsToUtf8WithCrLf_data();
    void convertsToUtf8WithCrLf();
};

void TestOldSettings::convertsToUtf8WithCrLf_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("converted");
    QTest::newRow("pound in the code page") << QByteArray("[MEMBER_2]\r\nTaxOffice=\xA3 office\r\n")
                                            << QByteArray("[MEMBER_2]\r\nTaxOffice=\xC2\xA3 office\r\n");
    // 0x80..0x9F are where code page 1252 differs from Latin-1.
    QTest::newRow("euro and quotes") << QByteArray("a=\x80 \x93x\x94 \xE9\r\n")
                                     << QByteArray("a=\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC3\xA9\r\n");
    QTest::newRow("undefined byte kept as its control") << QByteArray("a=\x81\xA3")
                                                        << QByteArray("a=\xC2\x81\xC2\xA3");
    QTest::newRow("already UTF-8") << QByteArray("a=\xC2\xA3\r\nb=\xC3\xA9\r\n")
                                   << QByteArray("a=\xC2\xA3\r\nb=\xC3\xA9\r\n");
    QTest::newRow("LF and CR line ends") << QByteArray("[A]\nk=1\rj=2\n") << QByteArray("[A]\r\nk=1\r\nj=2\r\n");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestOldSettings::convertsToUtf8WithCrLf()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, converted);
    QCOMPARE(usrConvertOldSettingsText(old), converted);
}

QTEST_GUILESS_MAIN(TestOldSettings)
#include "tst_oldsettings.moc"
