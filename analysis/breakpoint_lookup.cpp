#include "analysis/breakpoint_lookup.h"

#include <algorithm>

breakpoint_lookup::breakpoint_lookup(const QList<double>& breakpoints) : m_values(breakpoints)
{
    for (qsizetype i = 0; i + 1 < m_values.size(); ++i)
        m_halfway.append((m_values[i] + m_values[i + 1]) / 2);
}

int breakpoint_lookup::find_index(double v, axis_search_mode mode) const
{
    return mode == axis_search_mode::lower ? find_lower(v) : find_nearest(v);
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

int breakpoint_lookup::find_lower(double v) const
{
    if (m_values.isEmpty())
        return -1;
    return std::max(0, count_below(m_values.constData(), get_count(), v) - 1);
}

int breakpoint_lookup::find_nearest(double v) const
{
    const int count = get_count();
    if (count < 2)
        return 0;
    if (v > m_values.last())
        return count - 1;
    // v is at most the last breakpoint, so i + 1 is always a breakpoint.
    const int i = std::max(0, count_below(m_values.constData(), count, v) - 1);
    return i + (v >= m_halfway[i] ? 1 : 0);
}
