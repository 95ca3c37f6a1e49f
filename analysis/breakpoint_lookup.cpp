#include "analysis/breakpoint_lookup.h"

#include <algorithm>

breakpoint_lookup::breakpoint_lookup(const QList<double>& breakpoints) : m_values(breakpoints) {}

int breakpoint_lookup::find_index(double v, axis_search_mode mode) const
{
    return mode == axis_search_mode::lower ? find_lower(v) : find_nearest(v);
}

int breakpoint_lookup::count_below(double v) const
{
    const auto below =
        std::partition_point(m_values.cbegin(), m_values.cend(), [v](double b) { return b < v; });
    return int(below - m_values.cbegin());
}

int breakpoint_lookup::find_lower(double v) const
{
    if (m_values.isEmpty())
        return -1;
    return std::max(0, count_below(v) - 1);
}

int breakpoint_lookup::find_nearest(double v) const
{
    const int count = get_count();
    if (count < 2)
        return 0;
    if (v > m_values.last())
        return count - 1;
    // v is at most the last breakpoint, so i + 1 is always a breakpoint.
    const int i = std::max(0, count_below(v) - 1);
    return v >= (m_values[i] + m_values[i + 1]) / 2 ? i + 1 : i;
}
