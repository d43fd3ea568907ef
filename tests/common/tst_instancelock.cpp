// The programs' single-instance markers: the folder they live in (the
// user's own, never a shared one), a marker held by another program, and a
// marker file that cannot be opened, which is not "held".

#include "InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points the runtime and temporary folders into a fresh folder for one test
// and puts them back afterwards.
class MarkerFolders {
public:
    MarkerFolders()
        : m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")), m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")),
          m_oldTemp(qgetenv("TMPDIR")), m_hadTemp(qEnvironmentVariableIsSet("TMPDIR"))
    {
        QDir().mkpath(runtime());
        QDir().mkpath(temp());
        qputenv("TMPDIR", QFile::encodeName(temp()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
    }
    ~MarkerFolders()
    {
        restore("XDG_RUNTIME_DIR", m_hadRuntime, m_oldRuntime);
        restore("TMPDIR", m_hadTemp, m_oldTemp);
    }

    QString runtime() const { return m_dir.path() + QStringLiteral("/runtime"); }
    QString temp() const { return m_dir.path() + QStringLiteral("/tmp"); }
    // The folder of the user's own below the temporary folder.
    QString fallback() const { return temp() + QStringLiteral("/pellmark-") + QString::number(::geteuid()); }

private:
    static void restore(const char* name, bool had, const QByteArray& value)
    {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldRuntime;
    bool m_hadRuntime;
    QByteArray m_oldTemp;
    bool m_hadTemp;
};

mode_t folderMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

}  // namespace

class TestInstanceLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void markerFolder_data();
    void markerFolder();
    void runtimeFolderOfAnotherUser();
    void fallbackFolderNotOurs_data();
    void fallbackFolderNotOurs();
    void heldElsewhere();
    void markerFileCannotBeOpened();
};

void TestInstanceLock::markerFolder_data()
{
    QTest::addColumn<QString>("runtime");  // "unset", "missing" or "own"
    QTest::addColumn<bool>("inRuntime");
    QTest::newRow("own runtime folder") << "own" << true;
    QTest::newRow("no runtime folder") << "unset" << false;
    QTest::newRow("runtime folder missing") << "missing" << false;
}

void TestInstanceLock::markerFolder()
{
    QFETCH(QString, runtime);
    QFETCH(bool, inRuntime);
    MarkerFolders folders;
    if (runtime == QLatin1String("unset"))
        qunsetenv("XDG_RUNTIME_DIR");
    else if (runtime == QLatin1String("missing"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folders.runtime() + QStringLiteral("/gone")));

    const QString folder = inRuntime ? folders.runtime() : folders.fallback();
    InstanceLock lock(QStringLiteral("PellOpen"));
    const InstanceLock::Attempt attempt = lock.tryAcquire();
    QCOMPARE(attempt.outcome, InstanceLock::Outcome::Acquired);
    QCOMPARE(attempt.reason, QString());
    QCOMPARE(InstanceLock::lockFilePath(QStringLiteral("PellOpen")), folder + QStringLiteral("/PellOpen.lock"));
    QVERIFY(QFile::exists(folder + QStringLiteral("/PellOpen.lock")));
    QVERIFY(InstanceLock::isHeld(QStringLiteral("PellOpen")));
    if (!inRuntime)
        QCOMPARE(folderMode(folder), mode_t(0700));
}

void TestInstanceLock::runtimeFolderOfAnotherUser()
{
    // After "su" the runtime folder may still name the first user's folder.
    if (::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    MarkerFolders folders;
    QCOMPARE(::chown(QFile::encodeName(folders.runtime()).constData(), 65534, 65534), 0);
    InstanceLock lock(QStringLiteral("PellOpen"));
    QCOMPARE(lock.tryAcquire().outcome, InstanceLock::Outcome::Acquired);
    QCOMPARE(InstanceLock::lockFilePath(QStringLiteral("PellOpen")), folders.fallback() + QStringLiteral("/PellOpen.lock"));
}

void TestInstanceLock::fallbackFolderNotOurs_data()
{
    QTest::addColumn<QString>("squatter");  // what stands where the folder should
    QTest::newRow("link to a folder") << "link";
    QTest::newRow("folder of another user") << "other user";
}

void TestInstanceLock::fallbackFolderNotOurs()
{
    // Anyone may create the fallback folder's name in the shared temporary
    // folder first. That is reported as a failure, never as a second copy.
    QFETCH(QString, squatter);
    MarkerFolders folders;
    qunsetenv("XDG_RUNTIME_DIR");
    const QByteArray fallback = QFile::encodeName(folders.fallback());
    if (squatter == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(folders.temp() + QStringLiteral("/elsewhere")));
        QCOMPARE(::symlink(QFile::encodeName(folders.temp() + QStringLiteral("/elsewhere")).constData(),
                           fallback.constData()),
                 0);
    } else {
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QCOMPARE(::mkdir(fallback.constData(), 0777), 0);
        QCOMPARE(::chown(fallback.constData(), 65534, 65534), 0);
    }
    InstanceLock lock(QStringLiteral("PellOpen"));
    const InstanceLock::Attempt attempt = lock.tryAcquire();
    QCOMPARE(attempt.outcome, InstanceLock::Outcome::CannotOpen);
    QCOMPARE(attempt.reason, QStringLiteral("\"%1\" is not a folder of this user's own").arg(folders.fallback()));
    QVERIFY(!lock.acquire());
    QVERIFY(!lock.isAcquired());
    QVERIFY(!InstanceLock::isHeld(QStringLiteral("PellOpen")));
}

void TestInstanceLock::heldElsewhere()
{
    MarkerFolders folders;
    InstanceLock first(QStringLiteral("PellTaxOpen"));
    QVERIFY(first.acquire());
    QVERIFY(first.acquire());  // taking it again keeps it
    InstanceLock second(QStringLiteral("PellTaxOpen"));
    const InstanceLock::Attempt attempt = second.tryAcquire();
    QCOMPARE(attempt.outcome, InstanceLock::Outcome::HeldElsewhere);
    QCOMPARE(attempt.reason, QString());
    first.release();
    QCOMPARE(second.tryAcquire().outcome, InstanceLock::Outcome::Acquired);
}

void TestInstanceLock::markerFileCannotBeOpened()
{
    // A folder where the marker file should be stands for any file that
    // cannot be opened (permissions do not stop a test running as root).
    MarkerFolders folders;
    const QString path = folders.runtime() + QStringLiteral("/PellOpen.lock");
    QVERIFY(QDir().mkpath(path));
    InstanceLock lock(QStringLiteral("PellOpen"));
    const InstanceLock::Attempt attempt = lock.tryAcquire();
    QCOMPARE(attempt.outcome, InstanceLock::Outcome::CannotOpen);
    QCOMPARE(attempt.reason, QStringLiteral("Cannot open \"%1\" - Is a directory").arg(path));
    QVERIFY(!lock.isAcquired());
    QVERIFY(!InstanceLock::isHeld(QStringLiteral("PellOpen")));
}

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
