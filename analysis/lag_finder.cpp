#include "analysis/lag_finder.h"

#include "datalogs/zmdatalog.h"

#include <algorithm>
#include <cmath>

namespace
{
bool never_decreases(const QList<double>& time)
{
    for (qsizetype i = 0; i < time.size(); ++i)
    {
        if (!std::isfinite(time[i]) || (i > 0 && time[i] < time[i - 1]))
            return false;
    }
    return true;
}
} // namespace

lag_finder::lag_finder(const zmdatalog& log, double lag) : m_log(log), m_lag(lag)
{
    // Finite stamps and a finite lag keep every target finite or infinite, never NaN,
    // and targets then rise with the record index.
    if (lag == 0 || !std::isfinite(lag) || log.get_time_column() < 0)
        return;
    m_time = log.get_column_data(log.get_time_column());
    m_monotone = m_time.size() == log.get_row_count() && never_decreases(m_time);
    if (!m_monotone)
        m_time.clear();
}

int lag_finder::find_in_log(int row) const
{
    return m_log.find_lag_row(row, m_lag);
}

int lag_finder::find_monotone(int row)
{
    const int count = int(m_time.size());
    if (row < 0 || row >= count)
        return -1;
    if (row < m_last_row)
        m_cursor = 0;
    m_last_row = row;
    const double target = m_time[row] + m_lag;
    if (m_lag > 0)
    {
        // Records in [row, cursor) all lie before an earlier, lower target.
        m_cursor = std::max(m_cursor, row);
        while (m_cursor < count && !(m_time[m_cursor] >= target))
            ++m_cursor;
        return m_cursor < count ? m_cursor : -1;
    }
    // The records at or before the target form a prefix; the walk down from row stops at
    // row itself or at the last record of that prefix.
    while (m_cursor < count && m_time[m_cursor] <= target)
        ++m_cursor;
    return m_cursor > 0 ? std::min(m_cursor - 1, row) : -1;
}
