#pragma once

#include "tables/table_axis.h"

#include <QList>

// The cell search of `table_axis::find_index` for strictly increasing breakpoints, done by
// bisection: the analysis asks it once or twice per log record, so it must not walk the axis.
// It holds the breakpoints by implicit sharing.
class breakpoint_lookup
{
public:
    explicit breakpoint_lookup(const QList<double>& breakpoints);

    int get_count() const { return int(m_values.size()); }
    int find_index(double v, axis_search_mode mode) const;

private:
    int find_lower(double v) const;
    int find_nearest(double v) const;

    QList<double> m_values;
    QList<double> m_halfway; // (b[i] + b[i+1]) / 2
};

// How many of `count` increasing values lie strictly below v (0 for NaN).
int count_below(const double* values, int count, double v);
