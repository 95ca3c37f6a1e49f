#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

// The middle value of `values` (the upper middle one of an even count).
inline double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Times `frame(i)` for i = 0 .. frames - 1 and prints the median frame with the
// fastest beside it (the machine may be shared).
template <typename F> void report_frames(const char* label, int frames, F&& frame)
{
    std::vector<double> ms(frames);
    QElapsedTimer timer;
    for (int i = 0; i < frames; ++i)
    {
        timer.start();
        frame(i);
        ms[i] = double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-32s median %7.2f ms/frame   fastest %7.2f ms/frame\n", label, ms[frames / 2], ms.front());
}
