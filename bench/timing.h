#pragma once

#include <QElapsedTimer>
#include <cstdio>
#include <functional>

// Runs `body` `repeat` times and prints the mean duration per call in ns.
inline double time_ns_per_call(const char* label, long repeat, const std::function<void()>& body)
{
    QElapsedTimer timer;
    timer.start();
    for (long i = 0; i < repeat; ++i)
        body();
    const double ns = double(timer.nsecsElapsed()) / double(repeat);
    std::printf("%-40s %12.1f ns/call\n", label, ns);
    return ns;
}
