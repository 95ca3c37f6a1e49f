/*
 * Runs numbered work items on their own std::threads and joins them all before returning.
 * Meanwhile the calling thread optionally polls. The first worker exception, then any poll
 * exception, is rethrown once every thread has been joined. for_each_range splits an index range
 * into equal contiguous slices, one per worker.
 */
#include "seams/worker_threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

int hardware_workers()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void run_on_threads(int count, const std::function<void(int)>& work, const std::function<void()>& poll)
{
    std::mutex mutex;
    std::condition_variable all_done;
    int running = count;
    std::exception_ptr failure;
    std::vector<std::thread> threads;
    threads.reserve(size_t(count));
    // The exception is caught inside the thread because one escaping a std::thread calls
    // std::terminate. Only the first failure is kept. The decrement happens under the mutex so the
    // waiter cannot miss the last notify.
    auto run = [&](int index)
    {
        std::exception_ptr caught;
        try
        {
            work(index);
        }
        catch (...)
        {
            caught = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        if (caught && !failure)
            failure = caught;
        if (--running == 0)
            all_done.notify_one();
    };
    try
    {
        for (int index = 0; index < count; ++index)
            threads.emplace_back(run, index);
    }
    catch (...)
    {
        // No further thread could be started: the rest runs here, so no part is skipped.
        for (int index = int(threads.size()); index < count; ++index)
            run(index);
    }
    // A throwing poll must not leave the threads unjoined: it is polled no more,
    // and its exception follows the join.
    std::exception_ptr poll_failure;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0)
        {
            if (!poll || poll_failure)
            {
                all_done.wait(lock, [&] { return running == 0; });
                break;
            }
            // The mutex is released during poll so that finishing workers can take it to count
            // themselves done.
            if (all_done.wait_for(lock, std::chrono::milliseconds(20), [&] { return running == 0; }))
                break;
            lock.unlock();
            try
            {
                poll();
            }
            catch (...)
            {
                poll_failure = std::current_exception();
            }
            lock.lock();
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    // A worker's failure takes precedence over the poll's.
    if (failure)
        std::rethrow_exception(failure);
    if (poll_failure)
        std::rethrow_exception(poll_failure);
}

void for_each_range(qsizetype total, qsizetype min_size,
                    const std::function<void(qsizetype begin, qsizetype end)>& work)
{
    // Example: total 1000 with min_size 300 gives most 3; on 8 hardware threads count is 3, giving
    // ranges [0,333), [333,666), [666,1000). With total 100 and min_size 200, most is 1, so
    // work(0,100) runs once on the calling thread. With total 0, work(0,0) is called.
    const qsizetype most = std::max<qsizetype>(1, total / std::max<qsizetype>(1, min_size));
    const int count = int(std::min<qsizetype>(hardware_workers(), most));
    if (count <= 1)
    {
        work(0, total);
        return;
    }
    run_on_threads(count, [&](int index) { work(total * index / count, total * (index + 1) / count); });
}
