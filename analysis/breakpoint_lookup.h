#pragma once

#include "tables/table_axis.h"

#include <QList>

// The cell search of `table_axis::find_index` for strictly increasing breakpoints, done by
// bisection: the analysis asks it once or twice per log record, so it must not walk the axis.
// It holds the breakpoints by implicit sharing; building one copies nothing.
class breakpoint_lookup
{
public:
    explicit breakpoint_lookup(const QList<double>& breakpoints);

    int get_count() const { return int(m_values.size()); }
    int find_index(double v, axis_search_mode mode) const;

private:
    // Number of breakpoints strictly below v (0 for NaN).
    int count_below(double v) const;
    int find_lower(double v) const;
    int find_nearest(double v) const;

    QList<double> m_values;
};
