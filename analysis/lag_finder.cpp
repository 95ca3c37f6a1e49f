#include "analysis/lag_finder.h"

#include "datalogs/zmdatalog.h"

#include <algorithm>
#include <cmath>
#include <limits>

lag_finder::lag_finder(const zmdatalog& log, double lag)
    : m_log(log), m_lag(lag), m_time_column(log.get_time_column()), m_rows(std::max(0, log.get_row_count()))
{
    // A NaN lag matches nothing, and without a time column the lagged row is computed.
    if (lag == 0 || std::isnan(lag) || m_time_column < 0)
        return;
    // Finite rising stamps keep the targets rising with the record index, also for an
    // infinite lag, whose targets then lie beyond every stamp.
    m_monotone = true;
    for (int row = 0; row < m_rows && m_monotone; ++row)
    {
        const double t = time_at(row);
        m_monotone = std::isfinite(t) && (row == 0 || t >= time_at(row - 1));
    }
    if (!m_monotone)
        build_tree();
}

double lag_finder::time_at(int row) const
{
    return m_log.get_cell_value(row, m_time_column);
}

int lag_finder::find_in_log(int row) const
{
    return m_log.find_lag_row(row, m_lag);
}

int lag_finder::find_monotone(int row)
{
    if (row < 0 || row >= m_rows)
        return -1;
    if (row < m_last_row)
        m_cursor = 0;
    m_last_row = row;
    const double target = time_at(row) + m_lag;
    if (m_lag > 0)
    {
        // Records in [row, cursor) all lie before an earlier, lower target.
        m_cursor = std::max(m_cursor, row);
        while (m_cursor < m_rows && !(time_at(m_cursor) >= target))
            ++m_cursor;
        return m_cursor < m_rows ? m_cursor : -1;
    }
    // The records at or before the target form a prefix; the walk down from row stops at
    // row itself or at the last record of that prefix.
    while (m_cursor < m_rows && time_at(m_cursor) <= target)
        ++m_cursor;
    return m_cursor > 0 ? std::min(m_cursor - 1, row) : -1;
}

void lag_finder::build_tree()
{
    m_leaves = 1;
    while (m_leaves < m_rows)
        m_leaves *= 2;
    // fmax and fmin pass over NaN, so a node is NaN only when every stamp below it is.
    m_extremes.assign(size_t(2) * size_t(m_leaves), std::numeric_limits<double>::quiet_NaN());
    for (int row = 0; row < m_rows; ++row)
        m_extremes[size_t(m_leaves + row)] = time_at(row);
    const bool later = m_lag > 0;
    for (int node = m_leaves - 1; node >= 1; --node)
    {
        const double a = m_extremes[size_t(2 * node)];
        const double b = m_extremes[size_t(2 * node + 1)];
        m_extremes[size_t(node)] = later ? std::fmax(a, b) : std::fmin(a, b);
    }
}

int lag_finder::find_in_tree(int row) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    const double target = time_at(row) + m_lag;
    const auto at = [this](int node) { return m_extremes[size_t(node)]; };
    int node = m_leaves + row;
    if (m_lag > 0)
    {
        // The first record from row on whose stamp reaches the target: climb until a
        // subtree to the right holds one, then descend to its leftmost such leaf.
        while (!(at(node) >= target))
        {
            while (node & 1)
            {
                if (node == 1)
                    return -1;
                node >>= 1;
            }
            ++node;
        }
        while (node < m_leaves)
        {
            node *= 2;
            if (!(at(node) >= target))
                ++node;
        }
        return node - m_leaves;
    }
    // The last record up to row whose stamp lies at or before the target, mirrored.
    while (!(at(node) <= target))
    {
        while (!(node & 1))
            node >>= 1;
        if (node == 1)
            return -1;
        --node;
    }
    while (node < m_leaves)
    {
        node = 2 * node + 1;
        if (!(at(node) <= target))
            --node;
    }
    return node - m_leaves;
}
