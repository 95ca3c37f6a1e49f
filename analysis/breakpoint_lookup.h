#pragma once

#include "tables/table_axis.h"

#include <QList>

#include <vector>

// The cell search of `table_axis::find_index` for strictly increasing breakpoints: the
// analysis asks it once or twice per log record, so it must not walk the axis. Breakpoints
// spread evenly enough are found through a table of equal slices of the axis' range (one
// multiplication and a step or two); others by counting or halving. It holds the breakpoints
// by implicit sharing.
class breakpoint_lookup
{
public:
    explicit breakpoint_lookup(const QList<double>& breakpoints);

    int get_count() const { return int(values_.size()); }
    int find_index(double v, axis_search_mode mode) const
    {
        return mode == axis_search_mode::lower ? find_lower(v) : find_nearest(v);
    }

private:
    int find_lower(double v) const { return values_.isEmpty() ? -1 : std::max(0, count_below(v) - 1); }
    int find_nearest(double v) const
    {
        const int count = get_count();
        if (count < 2)
            return 0;
        if (v > values_.constData()[count - 1])
            return count - 1;
        // v is at most the last breakpoint, so i + 1 is always a breakpoint.
        const int i = std::max(0, count_below(v) - 1);
        return i + (v >= halfway_.constData()[i] ? 1 : 0);
    }

    // How many breakpoints lie strictly below v (0 for NaN).
    int count_below(double v) const;
    void build_slices();

    QList<double> values_;
    QList<double> halfway_; // (b[i] + b[i+1]) / 2
    // Slice s holds the values whose (v - first) * scale_ truncates to s; slice_start_[s]
    // counts the breakpoints of the slices before it. Empty when the breakpoints crowd.
    std::vector<int> slice_start_;
    double scale_ = 0;
    // The breakpoints and then +inf, so that the steps within a slice never test the end.
    std::vector<double> padded_;
};

// How many of `count` increasing values lie strictly below v (0 for NaN).
int count_below(const double* values, int count, double v);
