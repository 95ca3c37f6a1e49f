#include "analysis/breakpoint_lookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// More breakpoints than this in one slice and the slices are not worth their steps.
constexpr int max_per_slice = 2;
constexpr int slices_per_breakpoint = 4;
constexpr int max_slices = 1 << 16;
} // namespace

breakpoint_lookup::breakpoint_lookup(const QList<double>& breakpoints) : values_(breakpoints)
{
    for (qsizetype i = 0; i + 1 < values_.size(); ++i)
        halfway_.append((values_[i] + values_[i + 1]) / 2);
    build_slices();
}

void breakpoint_lookup::build_slices()
{
    const int count = get_count();
    if (count < 2 || count > max_slices / slices_per_breakpoint)
        return;
    const double first = values_.first();
    const double range = values_.last() - first;
    const int slices = count * slices_per_breakpoint;
    const double scale = slices / range;
    if (!std::isfinite(range) || !(range > 0) || !std::isfinite(scale) || !(scale > 0))
        return;
    // The slice of each breakpoint by the same arithmetic the search uses, which never
    // decreases with the value: the breakpoints of earlier slices all lie below a value of
    // slice s, those of later slices all above it, and only those of s itself need a test.
    std::vector<int> start(size_t(slices) + 1, count);
    int crowd = 0;
    int previous_slice = -1;
    for (int i = 0; i < count; ++i)
    {
        const int slice = std::min(int((values_[i] - first) * scale), slices - 1);
        crowd = slice == previous_slice ? crowd + 1 : 1;
        if (crowd > max_per_slice)
            return;
        if (slice != previous_slice)
            start[size_t(slice)] = i;
        previous_slice = slice;
    }
    // A slice without breakpoints starts where the next one with any does.
    for (int s = slices - 1; s >= 0; --s)
        start[size_t(s)] = std::min(start[size_t(s)], start[size_t(s) + 1]);
    start.pop_back();
    slice_start_ = std::move(start);
    scale_ = scale;
    padded_.assign(values_.cbegin(), values_.cend());
    padded_.insert(padded_.end(), max_per_slice, std::numeric_limits<double>::infinity());
}

int breakpoint_lookup::count_below(double v) const
{
    const double* values = values_.constData();
    const int count = get_count();
    if (slice_start_.empty())
        return ::count_below(values, count, v);
    // NaN and everything up to the first breakpoint have none below; beyond the last, all.
    if (!(v > values[0]))
        return 0;
    if (v > values[count - 1])
        return count;
    // v lies in (first, last], so the product is finite and at least 0.
    const double position = (v - values[0]) * scale_;
    const int slice = int(std::min(position, double(slice_start_.size() - 1)));
    // Random log values would mispredict a loop here: the slice's breakpoints are tested
    // without a branch (a failed test makes the next one repeat it).
    static_assert(max_per_slice == 2);
    int i = slice_start_[size_t(slice)];
    i += int(padded_[size_t(i)] < v);
    i += int(padded_[size_t(i)] < v);
    return i;
}

int count_below(const double* values, int count, double v)
{
    // Log lookups get random values, so the search must not branch on comparisons: a
    // mispredicted jump costs more than a whole step. Short axes (every table a person lays
    // out) are counted in one pass of independent compares; long ones halved.
    constexpr int short_axis = 64;
    if (count <= short_axis)
    {
        // A counter as wide as a double lets the compiler compare several breakpoints at once.
        qint64 below = 0;
        for (int i = 0; i < count; ++i)
            below += qint64(values[i] < v);
        return int(below);
    }
    const double* base = values;
    int length = count;
    while (length > 1)
    {
        const int half = length / 2;
        base += half * int(base[half - 1] < v);
        length -= half;
    }
    return int(base - values) + int(base[0] < v);
}
