// Keeping a start-up helper thread off the window thread's processor.

#include "ThreadPlacement.h"

#include <QTest>

#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A thread that waits until told to end, so that its affinity can be read.
class ParkedThread {
public:
    // m_thread is declared after m_mutex, m_wake and m_end, so those are built before the thread's
    // lambda first touches them.
    ParkedThread()
        : m_thread([this] {
              std::unique_lock lock(m_mutex);
              // The predicate covers a wakeup with m_end still false and a notify sent before the
              // wait began; the thread stays alive, and its handle valid, until the destructor
              // runs.
              m_wake.wait(lock, [this] { return m_end; });
          })
    {
    }
    ~ParkedThread()
    {
        {
            // m_end is set under the lock before the notify, so the waiting thread cannot miss it;
            // join then waits until the thread has left its wait.
            const std::lock_guard lock(m_mutex);
            m_end = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    pthread_t handle() { return m_thread.native_handle(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_end = false;
    std::thread m_thread;
};

cpu_set_t affinityOf(pthread_t thread)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(thread, sizeof set, &set);
    return set;
}

}  // namespace

class TestThreadPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void helperLeavesTheGivenProcessor()
    {
        const cpu_set_t mine = affinityOf(pthread_self());
        // Leaving a processor out of a one-processor set would leave none, which the other test
        // covers.
        if (CPU_COUNT(&mine) < 2)
            QSKIP("this machine lets the test use a single processor");
        // Stops at the lowest processor the test thread may use.
        int processor = 0;
        while (!CPU_ISSET(processor, &mine))
            ++processor;

        ParkedThread helper;
        usrKeepThreadOffProcessor(helper.handle(), processor);
        const cpu_set_t placed = affinityOf(helper.handle());
        QVERIFY(!CPU_ISSET(processor, &placed));
        // The helper starts with the test thread's affinity, so one processor fewer means only the
        // given one went: {0,1,2,3} with processor 0 gives {1,2,3}, count 3.
        QCOMPARE(CPU_COUNT(&placed), CPU_COUNT(&mine) - 1);
    }

    void aLoneProcessorOrAnUnknownOneChangesNothing()
    {
        const cpu_set_t mine = affinityOf(pthread_self());
        int processor = 0;
        while (!CPU_ISSET(processor, &mine))
            ++processor;

        ParkedThread helper;
        // -1 names no processor, so the helper keeps the set it inherited.
        usrKeepThreadOffProcessor(helper.handle(), -1);
        cpu_set_t placed = affinityOf(helper.handle());
        QVERIFY(CPU_EQUAL(&placed, &mine));

        // Confined to one processor: it keeps it rather than have none.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        // The helper is confined first, so the call below meets a set holding only the processor
        // it is asked to leave.
        QCOMPARE(pthread_setaffinity_np(helper.handle(), sizeof one, &one), 0);
        usrKeepThreadOffProcessor(helper.handle(), processor);
        placed = affinityOf(helper.handle());
        QVERIFY(CPU_EQUAL(&placed, &one));
    }
};

QTEST_MAIN(TestThreadPlacement)
#include "tst_threadplacement.moc"
