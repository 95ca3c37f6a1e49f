#pragma once

#include <QtGlobal>

#include <functional>

// The threads the hardware runs at once; at least 1.
int hardware_workers();

// Runs work(0) .. work(count - 1) at once, each on a thread of its own, and
// returns when all are joined. Meanwhile the calling thread calls `poll` (when
// given) about every 20 ms. An exception thrown by a worker, or else by `poll`,
// is rethrown here, after the join.
void run_on_threads(int count, const std::function<void(int)>& work,
                    const std::function<void()>& poll = nullptr);

// Splits [0, total) into one contiguous range per worker (no range shorter than
// `min_size` unless it is the only one) and runs work(begin, end) for each on
// run_on_threads.
void for_each_range(qsizetype total, qsizetype min_size,
                    const std::function<void(qsizetype begin, qsizetype end)>& work);
