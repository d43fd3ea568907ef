// The export dialog binds its session: its defaults, Browse, and the
// options as clicked reaching the file written.

#include "Folders.h"
#include "LocaleFormats.h"
#include "RecordingMessenger.h"
#include "Table.h"
#include "TestEnvironment.h"
#include "utilities/TfrmExport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestExportWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void optionsAsClickedReachTheFile()
    {
        TestEnvironment env;
        // Every date the export writes uses '/' between its parts, so the expected file line below
        // reads "01/06/2007" whatever the machine's own date format.
        pell::setDateSeparatorOverride(QLatin1Char('/'));
        {
            // The inner braces let this Table go out of scope once its one posted record is
            // written, before the dialog is made on the same database.
            Table admin(env.database(), QStringLiteral("HkpAdmin"));
            admin.insert();
            admin.setValue("HKAD_ID", 1);
            admin.setValue("HKAD_DATE", QDate(2007, 6, 1));
            admin.setValue("HKAD_TYPE", QStringLiteral("PE"));
            admin.setValue("HKAD_TITLE", QStringLiteral("Stamps"));
            admin.setValue("HKAD_AMOUNT", 2.5);
            admin.post();
        }
        TfrmExport dialog(env.database());
        const auto radio = [&](const char* name) { return dialog.findChild<QRadioButton*>(QLatin1String(name)); };
        const auto check = [&](const char* name) { return dialog.findChild<QCheckBox*>(QLatin1String(name)); };
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export"));
        QVERIFY(radio("radioMembersCurrent")->isChecked());
        QVERIFY(radio("radioComma")->isChecked());
        QVERIFY(check("chkQuoteValues")->isChecked());
        QVERIFY(check("chkFirstLineColumnTitle")->isChecked());
        auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("edtFile"));
        QCOMPARE(file->text(), folders().documents + QStringLiteral("Pellmark/ExportData.csv"));

        const QString chosen = env.root() + QStringLiteral("admin.txt");
        QString startFolder;
        // Browse calls askFile with the folder to start in and takes the returned path as the
        // file. This lambda records that folder and returns a path under the test's root, so no
        // file picker is shown.
        dialog.askFile = [&](const QString& folder) {
            startFolder = folder;
            return chosen;
        };
        dialog.findChild<QPushButton*>(QStringLiteral("btnBrowse"))->click();
        QCOMPARE(startFolder, folders().documents + QStringLiteral("Pellmark/"));
        QCOMPARE(file->text(), chosen);

        // Both check boxes start ticked, so each click unticks one. The file therefore gets
        // tab-separated values with no quotes and no title line, and a record from HkpAdmin is
        // exported as date, "Expense", "Post/Phones", title and an amount with two decimals (2.5
        // becomes 2.50), ending in CRLF.
        radio("radioAdminLedger")->click();
        radio("radioTab")->click();
        check("chkQuoteValues")->click();
        check("chkFirstLineColumnTitle")->click();
        // The messenger is created before Export is clicked so that it records the completion
        // message. The message names the file by its name alone, not by its folder.
        RecordingMessenger messages;
        dialog.findChild<QPushButton*>(QStringLiteral("btnExport"))->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Export complete, data written to file \"admin.txt\"")});
        QCOMPARE(TestEnvironment::readFile(chosen), QByteArray("01/06/2007\tExpense\tPost/Phones\tStamps\t2.50\r\n"));
    }
};

QTEST_MAIN(TestExportWindow)
#include "tst_export_window.moc"
