// The Apportionment page's profiles on a small club: saving with its
// questions, the year-end save that leaves a saved profile alone, names
// that cannot be section names, restoring a profile that names a member from
// outside the report year, a failed restore that puts back what was there,
// deleting the current profile, and the percentages' total and name.

#include "ApportionmentProfiles.h"
#include "ClubDatabase.h"
#include "ErrorLog.h"
#include "IniFile.h"
#include "RecordingMessenger.h"
#include "SideData.h"
#include "Table.h"
#include "TaxFixtures.h"
#include "TaxMainSession.h"
#include "TestEnvironment.h"

#include <QTest>
#include <memory>

namespace {

using Answer = Messenger::Answer;

// The report year the Club applies; it differs from the club's own 2009/10 tax state set below,
// and its end date appears in the year-end auto-save names the tests use.
const TaxPeriod k2007{QDate(2007, 4, 6), QDate(2008, 4, 5)};

// Reads the whole user error log as UTF-8 so a test can look for one logged line with contains().
QString logText()
{
    return QString::fromUtf8(TestEnvironment::readFile(usrErrorLogPath()));
}

// Returns raw bytes, so comparisons against it check exact CRLF line endings, key order and the
// two-decimal format.
QByteArray iniText()
{
    return TestEnvironment::readFile(iniFilePath());
}

// Writes a profile section straight into the club's ini file under the TAX_APPORTIONMENT_ prefix,
// bypassing the page's save and all of its questions.
void writeProfile(const QString& name, const QList<QPair<QString, QString>>& keys)
{
    clubIniFile().replaceSection(QStringLiteral("TAX_APPORTIONMENT_") + name, keys);
}

// Members 1 and 2 belong to the 2007 report year; member 3 left in 2005.
// The report year is applied (it is not the club's, so nothing is asked)
// and the two members are given 60 % and 40 % under the name "Spring".
struct Club {
    TestEnvironment env;
    // Records every message shown and hands back the answers queued with answer(), in order; a
    // question with no queued answer is not something these tests set up.
    RecordingMessenger messages;
    // Held by pointer so the session is built only after the tables are filled in the constructor.
    std::unique_ptr<TaxMainSession> main;
    // Refers to *main, so main must be created first; being declared later, it is also destroyed
    // before main.
    std::unique_ptr<ApportionmentSession> apportionment;

    Club()
    {
        ClubDatabase& db = env.database();
        // The club's own tax year is 2009/10, so the 2007 report year applied below is not the
        // club's year.
        setTaxState(db, QDate(2009, 4, 6), QDate(2010, 4, 5));
        addTaxMember(db, {1, QDate(2001, 1, 1), false, 10, 6, 0});
        addTaxMember(db, {2, QDate(2001, 1, 1), false, 10, 4, 0});
        addTaxMember(db, {3, QDate(2001, 1, 1), true, 0, 0, 0});
        Table members(db, QStringLiteral("Members"));
        // Member 3's leaving date of 30 June 2005 falls before the 2007 report year, so the year's
        // view hides him.
        members.findKey({3});
        members.edit();
        members.setValue("MEM_DATE_LEFT", QDate(2005, 6, 30));
        members.post();
        main = std::make_unique<TaxMainSession>(db);
        // The report year has to be applied before the page session is created on it.
        main->acmDateRangeApply(k2007);
        apportionment = std::make_unique<ApportionmentSession>(db, *main);
        // Typing 60 and 40 makes a total of 100; the profile is named only afterwards because an
        // edit that changes the total renames it Untitled.
        apportionment->edtMemberPercentExit(1, 60);
        apportionment->edtMemberPercentExit(2, 40);
        main->setApportionment(QStringLiteral("Spring"));
    }
    // Reads the percentage stored in the Members table, not what the page shows.
    double percent(int id) { return storedPercent(env.database(), id); }
};

}  // namespace

class TestApportionment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAsksAndOverwriteAsks();
    void yearEndSaveLeavesSavedProfileAlone();
    void newTaxYearSavesTheYearsMembers();
    void refusedNames_data();
    void refusedNames();
    void profileListFromSectionNames();
    void restoreMemberOutsideYear_data();
    void restoreMemberOutsideYear();
    void failedRestorePutsBackSnapshot();
    void savedYearRestoreAsksAboutMembersOutsideYear_data();
    void savedYearRestoreAsksAboutMembersOutsideYear();
    void deleteCurrentProfileNamesUntitled();
    void editedTotalNamesUntitledAndClearEmptiesAll();
};

void TestApportionment::saveAsksAndOverwriteAsks()
{
    Club club;
    bool focus = false;
    // An empty name is refused before any question: the call returns false and sets the focus flag
    // so the caller can return focus to the name box.
    QVERIFY(!club.apportionment->aceApportionmentSave(QString(), &focus));
    QVERIFY(focus);
    QCOMPARE(club.messages.texts(QStringLiteral("error")),
             QStringList{QStringLiteral("Please enter a name for the Apportionment.")});

    // One Yes answers "Save?"; no overwrite question follows because Autumn does not exist yet.
    club.messages.answer({Answer::Yes});
    QVERIFY(club.apportionment->aceApportionmentSave(QStringLiteral("Autumn")));
    // Only members 1 and 2 are written; member 3, outside the year, is left out.
    const QByteArray saved("[TAX_APPORTIONMENT_Autumn]\r\nMEMBER_1=60.00\r\nMEMBER_2=40.00\r\n");
    QCOMPARE(iniText(), saved);
    QCOMPARE(club.main->apportionment(), QStringLiteral("Autumn"));
    QCOMPARE(club.apportionment->profileNames(), QStringList{QStringLiteral("Autumn")});

    club.apportionment->edtMemberPercentExit(1, 55);
    // Yes to "Save?" and No to "Overwrite?": the save returns false and the file is unchanged.
    club.messages.answer({Answer::Yes, Answer::No});
    QVERIFY(!club.apportionment->aceApportionmentSave(QStringLiteral("Autumn")));
    QCOMPARE(iniText(), saved);
    club.messages.answer({Answer::Yes, Answer::Yes});
    QVERIFY(club.apportionment->aceApportionmentSave(QStringLiteral("Autumn")));
    QCOMPARE(iniText(), QByteArray("[TAX_APPORTIONMENT_Autumn]\r\nMEMBER_1=55.00\r\nMEMBER_2=40.00\r\n"));
    // Five confirmations in order: the first save, then save and overwrite for the declined
    // attempt, then save and overwrite again for the accepted one.
    QCOMPARE(club.messages.texts(QStringLiteral("confirm")),
             (QStringList{QStringLiteral("Save Apportionment \"Autumn\"?"), QStringLiteral("Save Apportionment \"Autumn\"?"),
                          QStringLiteral("Apportionment \"Autumn\" already exists.  Overwrite?"),
                          QStringLiteral("Save Apportionment \"Autumn\"?"),
                          QStringLiteral("Apportionment \"Autumn\" already exists.  Overwrite?")}));
}

void TestApportionment::yearEndSaveLeavesSavedProfileAlone()
{
    Club club;
    // A year-end profile with this name already exists, so the automatic save must neither
    // overwrite it nor change the current name.
    writeProfile(QStringLiteral("Year End 05/04/08 Auto-Save"), {{QStringLiteral("MEMBER_1"), QStringLiteral("10.00")}});
    const QByteArray before = iniText();
    QVERIFY(!club.apportionment->aceApportionmentSaveAuto(QStringLiteral("Year End 05/04/08 Auto-Save")));
    QCOMPARE(iniText(), before);
    QCOMPARE(club.main->apportionment(), QStringLiteral("Spring"));

    // A new name is saved without a question, members of the year only.
    Table members(club.env.database(), QStringLiteral("Members"));
    members.findKey({3});
    members.edit();
    // Member 3 is given 5 % while outside the year's view, to show that the auto-save writes
    // members of the year only.
    members.setValue("MEM_TAX_LIAB_PERCENT", 5.0);
    members.post();
    QVERIFY(club.apportionment->aceApportionmentSaveAuto(QStringLiteral("Year End 05/04/07 Auto-Save")));
    // endsWith because the earlier year-end section stays in front of the new one.
    QVERIFY(iniText().endsWith("[TAX_APPORTIONMENT_Year End 05/04/07 Auto-Save]\r\nMEMBER_1=60.00\r\nMEMBER_2=40.00\r\n"));
    // The automatic save never shows a message or asks a question.
    QVERIFY(club.messages.entries().isEmpty());
}

// "New Tax Year" keeps the ending year's apportionment through this
// program's automatic save: the percentages of the year's members, worked
// out from their tax units, not a share for a member who left before the
// year (the shared service alone would give member 3 half).
void TestApportionment::newTaxYearSavesTheYearsMembers()
{
    Club club;
    ApportionmentSession& apportionment = *club.apportionment;
    // Wires the year-end hook to the page's automatic save, as the window does.
    club.main->saveApportionmentAtYearEnd = [&apportionment](const QString& name) {
        return apportionment.aceApportionmentSaveAuto(name);
    };
    Table members(club.env.database(), QStringLiteral("Members"));
    QVERIFY(members.findKey({3}));
    members.edit();
    // Gives member 3 tax units, so any share worked out over all members would give him part of
    // it.
    members.setValue("MEM_TAX_UNITS", 10.0);
    members.post();

    // This Yes answers the new-year confirmation.
    club.messages.answer({Answer::Yes});
    // The asker accepts the dates it is shown unchanged.
    const TaxPeriodAsker sameDates = [](const QString&, const TaxPeriod& shown) { return std::optional<TaxPeriod>(shown); };
    QVERIFY(club.main->usrTaxStartNewYear(sameDates));
    // The name uses the end of the closing club year, 5 April 2010.
    QVERIFY(iniText().endsWith("[TAX_APPORTIONMENT_Year End 05/04/10 Auto-Save]\r\nMEMBER_1=60.00\r\nMEMBER_2=40.00\r\n"));
}

void TestApportionment::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Each row names the message expected for it; the first four rows get the character message,
    // the last two the space message.
    const QString characters = QStringLiteral("An Apportionment name cannot contain \"[\", \"]\", \"=\" or a line break.");
    const QString blanks = QStringLiteral("An Apportionment name cannot begin or end with a space.");
    QTest::newRow("opening bracket") << QStringLiteral("2007 [final") << characters;
    QTest::newRow("closing bracket") << QStringLiteral("final]") << characters;
    QTest::newRow("equals") << QStringLiteral("a=b") << characters;
    QTest::newRow("line break") << QStringLiteral("two\r\nlines") << characters;
    QTest::newRow("trailing space") << QStringLiteral("Spring ") << blanks;
    QTest::newRow("leading space") << QStringLiteral(" Spring") << blanks;
}

void TestApportionment::refusedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Club club;
    // An existing Spring profile, used to check that a refused save leaves both the file and the
    // current name alone.
    writeProfile(QStringLiteral("Spring"), {{QStringLiteral("MEMBER_1"), QStringLiteral("1.00")}});
    const QByteArray before = iniText();
    bool focus = false;
    QVERIFY(!club.apportionment->aceApportionmentSave(name, &focus));
    QVERIFY(focus);
    // texts() with no kind lists every entry, so a single error proves no confirmation was asked.
    QCOMPARE(club.messages.texts(), QStringList{message});  // refused before any question
    QCOMPARE(iniText(), before);
    QCOMPARE(club.main->apportionment(), QStringLiteral("Spring"));
}

void TestApportionment::profileListFromSectionNames()
{
    TestEnvironment env;
    QFile file(iniFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The GENERAL section is ignored, the lower-case prefix is not matched, an empty section still
    // counts, and the 300-character name is cut to 255.
    file.write("[TAX_APPORTIONMENT_b]\r\nMEMBER_1=1.00\r\n[GENERAL]\r\nx=1\r\n[TAX_APPORTIONMENT_A two]\r\n"
               "[tax_apportionment_lower]\r\n[TAX_APPORTIONMENT_" + QByteArray(300, 'x') + "]\r\n");
    file.close();
    const QStringList names = usrApportionmentProfileNames();
    QCOMPARE(names.size(), 3);
    // The names come back sorted, not in file order (b, A two, x…).
    QCOMPARE(names[0], QStringLiteral("A two"));
    QCOMPARE(names[1], QStringLiteral("b"));
    QCOMPARE(names[2], QString(255, QLatin1Char('x')));
}

void TestApportionment::restoreMemberOutsideYear_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QList<double>>("percents");
    QTest::addColumn<QString>("name");
    // Cancel keeps the Spring snapshot; OK restores 80/20, and member 2, who is not in the
    // profile, gets 0.
    QTest::newRow("Cancel puts back the snapshot") << false << QList<double>{60, 40, 0} << QStringLiteral("Spring");
    QTest::newRow("OK shows all and restores") << true << QList<double>{80, 0, 20} << QStringLiteral("Old Club");
}

void TestApportionment::restoreMemberOutsideYear()
{
    QFETCH(bool, showAll);
    QFETCH(QList<double>, percents);
    QFETCH(QString, name);
    Club club;
    writeProfile(QStringLiteral("Old Club"),
                 {{QStringLiteral("MEMBER_1"), QStringLiteral("80.00")}, {QStringLiteral("MEMBER_3"), QStringLiteral("20.00")}});
    // The first Yes answers "Restore?" (asked because the second argument is true); the second
    // answers the show-all question.
    club.messages.answer({Answer::Yes, showAll ? Answer::Yes : Answer::No});

    QCOMPARE(club.apportionment->acmApportionmentRestore(QStringLiteral("Old Club"), true), showAll);

    QCOMPARE(QList<double>({club.percent(1), club.percent(2), club.percent(3)}), percents);
    QCOMPARE(club.main->apportionment(), name);
    // The year's filter stays on when the user declines to show all members.
    QCOMPARE(club.apportionment->yearFilterOn(), !showAll);
    QCOMPARE(club.messages.texts(QStringLiteral("confirm")),
             (QStringList{QStringLiteral("Restore Apportionment \"Old Club\"?"),
                          QStringLiteral("One or more members in this Apportionment did not belong to the club in this "
                                         "tax year.\r\n\r\nChange display to show all members?")}));
    // The "Clearing filters" line is logged only when every member is shown.
    QCOMPARE(logText().contains(QStringLiteral(" : Cannot locate member (3). Clearing filters\r\n")), showAll);
    // Both rows total 100, so the total text is the same either way.
    QCOMPARE(club.apportionment->totalText(), QStringLiteral("100.00 "));
}

void TestApportionment::failedRestorePutsBackSnapshot()
{
    Club club;
    // Member 99 is in no view at all: once every member is shown, the
    // restore cannot place him and fails.
    writeProfile(QStringLiteral("Stale"),
                 {{QStringLiteral("MEMBER_2"), QStringLiteral("70.00")}, {QStringLiteral("MEMBER_99"), QStringLiteral("30.00")}});
    // With no "Restore?" question (false), this single Yes answers the show-all question.
    club.messages.answer({Answer::Yes});

    QVERIFY(!club.apportionment->acmApportionmentRestore(QStringLiteral("Stale"), false));

    // The failure is shown as a warning and also logged under the method's name.
    QCOMPARE(club.messages.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Error restoring apportionment\r\nCannot locate member (99)")});
    QVERIFY(logText().contains(QStringLiteral(" : acmApportionmentRestore: Cannot locate member (99)\r\n")));
    // The figures, the name and the snapshot are all back to the Spring state set up by Club.
    QCOMPARE(club.percent(1), 60.0);
    QCOMPARE(club.percent(2), 40.0);
    QCOMPARE(club.main->apportionment(), QStringLiteral("Spring"));
    QCOMPARE(club.apportionment->snapshot().name, QStringLiteral("Spring"));
}

void TestApportionment::savedYearRestoreAsksAboutMembersOutsideYear_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QList<double>>("percents");
    QTest::addColumn<QString>("name");
    // Declining at start-up leaves every member at 0 and the name Untitled, unlike the page's
    // restore, which puts the snapshot back.
    QTest::newRow("Cancel: the year starts unapportioned") << false << QList<double>{0, 0, 0} << QStringLiteral("Untitled");
    QTest::newRow("OK: restored onto all members") << true << QList<double>{80, 0, 20} << QStringLiteral("Old Club");
}

// At start-up the saved year's profile is put back through the page's
// restore (as the window wires it): no "Restore?" question, but a member
// from outside the year is asked about.
void TestApportionment::savedYearRestoreAsksAboutMembersOutsideYear()
{
    QFETCH(bool, showAll);
    QFETCH(QList<double>, percents);
    QFETCH(QString, name);
    Club club;
    writeProfile(QStringLiteral("Old Club"),
                 {{QStringLiteral("MEMBER_1"), QStringLiteral("80.00")}, {QStringLiteral("MEMBER_3"), QStringLiteral("20.00")}});
    // These settings tell start-up which report year and which profile were saved.
    IniFile ini = clubIniFile();
    ini.writeString(QStringLiteral("TAX_GENERAL"), QStringLiteral("Report_Year_Start_Date"), QStringLiteral("2007-04-06"));
    ini.writeString(QStringLiteral("TAX_GENERAL"), QStringLiteral("Report_Year_End_Date"), QStringLiteral("2008-04-05"));
    ini.writeString(QStringLiteral("TAX_GENERAL"), QStringLiteral("Apportionment"), QStringLiteral("Old Club"));
    // Start-up restores through the page with false, so no "Restore?" question is asked.
    club.main->restoreApportionment = [&club](const QString& profile) {
        return club.apportionment->acmApportionmentRestore(profile, false);
    };
    // The only queued answer is for the show-all question.
    club.messages.answer({showAll ? Answer::Yes : Answer::No});

    club.main->usrStartup();

    QCOMPARE(club.messages.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("One or more members in this Apportionment did not belong to the club in this "
                                        "tax year.\r\n\r\nChange display to show all members?")});
    QCOMPARE(QList<double>({club.percent(1), club.percent(2), club.percent(3)}), percents);
    QCOMPARE(club.main->apportionment(), name);
}

void TestApportionment::deleteCurrentProfileNamesUntitled()
{
    Club club;
    writeProfile(QStringLiteral("Spring"), {{QStringLiteral("MEMBER_1"), QStringLiteral("60.00")}});
    writeProfile(QStringLiteral("Other"), {{QStringLiteral("MEMBER_2"), QStringLiteral("100.00")}});
    // With no name selected, a warning is shown and nothing is deleted.
    QVERIFY(!club.apportionment->acmApportionmentDelete(QString()));
    QCOMPARE(club.messages.texts(QStringLiteral("warning")), QStringList{QStringLiteral("No Apportionment has been selected.")});

    // No declines the first delete of Other, Yes accepts the second, and the last Yes is for
    // deleting Spring.
    club.messages.answer({Answer::No, Answer::Yes, Answer::Yes});
    QVERIFY(!club.apportionment->acmApportionmentDelete(QStringLiteral("Other")));
    QVERIFY(club.apportionment->acmApportionmentDelete(QStringLiteral("Other")));
    // Deleting a profile that is not the current one keeps the current name.
    QCOMPARE(club.main->apportionment(), QStringLiteral("Spring"));
    QVERIFY(club.apportionment->acmApportionmentDelete(QStringLiteral("Spring")));
    QCOMPARE(club.main->apportionment(), QStringLiteral("Untitled"));
    QVERIFY(club.apportionment->profileNames().isEmpty());
    QVERIFY(!clubIniFile().sectionExists(QStringLiteral("TAX_APPORTIONMENT_Spring")));
    QCOMPARE(club.percent(1), 60.0);  // deleting a profile leaves the percentages
}

void TestApportionment::editedTotalNamesUntitledAndClearEmptiesAll()
{
    Club club;
    // Sets the baseline total that the edits below are compared with.
    club.apportionment->acmRefreshLiabilityTotal();
    // An edit that leaves the total unchanged keeps the profile name.
    QVERIFY(club.apportionment->edtMemberPercentExit(2, 40));  // same figure, same total
    QCOMPARE(club.main->apportionment(), QStringLiteral("Spring"));
    // 40.004 shows as 40.00, so the shown total is still 100.00 and the name stays Spring.
    QVERIFY(club.apportionment->edtMemberPercentExit(2, 40.004));
    QCOMPARE(club.apportionment->totalText(), QStringLiteral("100.00 "));  // 40.00 rounded as shown
    QCOMPARE(club.main->apportionment(), QStringLiteral("Spring"));
    // The total drops to 90.00, so the profile can no longer be Spring and is named Untitled.
    QVERIFY(club.apportionment->edtMemberPercentExit(2, 30));
    QCOMPARE(club.apportionment->totalText(), QStringLiteral("90.00 "));
    QCOMPARE(club.main->apportionment(), QStringLiteral("Untitled"));

    // Names the profile Spring again so the clear below can be seen to rename it.
    club.main->setApportionment(QStringLiteral("Spring"));
    Table members(club.env.database(), QStringLiteral("Members"));
    members.findKey({3});
    members.edit();
    // Member 3 is outside the year's view; the clear must still zero him.
    members.setValue("MEM_TAX_LIAB_PERCENT", 5.0);  // outside the year's view
    members.post();
    QVERIFY(club.apportionment->acmApportionmentClear());
    QCOMPARE(QList<double>({club.percent(1), club.percent(2), club.percent(3)}), QList<double>({0, 0, 0}));
    QCOMPARE(club.main->apportionment(), QStringLiteral("Untitled"));
    QCOMPARE(club.apportionment->totalText(), QStringLiteral("0.00 "));
    // Clearing asks no question and shows no message.
    QVERIFY(club.messages.entries().isEmpty());
}

QTEST_GUILESS_MAIN(TestApportionment)
#include "tst_apportionment.moc"
