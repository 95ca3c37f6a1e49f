/*
 * Checks that run_on_threads rethrows a failure only after all its workers have ended, whether the
 * failure comes from a worker or from the poll callback. Workers spin until poll sets released,
 * then sleep 30 ms so that they are still running when the exception is thrown. The counter ended
 * records each worker that finishes, and the call must surface the matching message and leave
 * ended at count.
 */
#include "seams/worker_threads.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

class tst_worker_threads : public QObject
{
    Q_OBJECT

private slots:
    void failures_follow_the_join_data();
    void failures_follow_the_join();
};

void tst_worker_threads::failures_follow_the_join_data()
{
    QTest::addColumn<bool>("worker_throws");
    QTest::addColumn<QString>("expected");
    QTest::newRow("worker") << true << QStringLiteral("worker");
    QTest::newRow("poll") << false << QStringLiteral("poll");
}

// Workers still run when the failure comes: the call returns only after every
// one of them has ended, with the failure rethrown.
void tst_worker_threads::failures_follow_the_join()
{
    QFETCH(bool, worker_throws);
    QFETCH(QString, expected);
    constexpr int count = 4;
    std::atomic<bool> released{false};
    std::atomic<int> ended{0};
    const auto work = [&](int index)
    {
        while (!released)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++ended;
        // Only worker 0 throws, and it counts itself first, so ended still reaches count.
        if (worker_throws && index == 0)
            throw std::runtime_error("worker");
    };
    const auto poll = [&]
    {
        released = true;
        if (!worker_throws)
            throw std::runtime_error("poll");
    };
    QString caught;
    try
    {
        run_on_threads(count, work, poll);
    }
    catch (const std::runtime_error& e)
    {
        caught = QString::fromLatin1(e.what());
    }
    QCOMPARE(caught, expected);
    QCOMPARE(ended.load(), count);
}

QTEST_GUILESS_MAIN(tst_worker_threads)
#include "tst_worker_threads.moc"
