#pragma once

class zmdatalog;

// The lagged record of each record of one log, with the answers of `zmdatalog::find_lag_row`.
// On a time column whose stamps never decrease the search resumes where the previous
// record's ended, so a walk over all records is linear instead of quadratic.
class lag_finder
{
public:
    lag_finder(const zmdatalog& log, double lag);

    // -1 when the lagged record lies outside the log.
    int find(int row)
    {
        if (m_lag == 0)
            return row;
        return m_monotone ? find_monotone(row) : find_in_log(row);
    }

private:
    int find_in_log(int row) const;
    int find_monotone(int row);

    double time_at(int row) const;

    const zmdatalog& m_log; // not owned
    double m_lag;
    int m_time_column = -1;
    int m_rows = 0;
    bool m_monotone = false;
    int m_last_row = -1;
    // Lag > 0: the first record not yet known to lie before the target.
    // Lag < 0: the number of records known to lie at or before the target.
    int m_cursor = 0;
};
