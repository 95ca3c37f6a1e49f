#include "analysis/lag_finder.h"

#include "datalogs/zmdatalog.h"

#include <algorithm>
#include <cmath>

lag_finder::lag_finder(const zmdatalog& log, double lag)
    : m_log(log), m_lag(lag), m_time_column(log.get_time_column()), m_rows(std::max(0, log.get_row_count()))
{
    // Finite stamps and a finite lag keep every target finite or infinite, never NaN,
    // and targets then rise with the record index.
    if (lag == 0 || !std::isfinite(lag) || m_time_column < 0)
        return;
    m_monotone = true;
    for (int row = 0; row < m_rows && m_monotone; ++row)
    {
        const double t = time_at(row);
        m_monotone = std::isfinite(t) && (row == 0 || t >= time_at(row - 1));
    }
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
