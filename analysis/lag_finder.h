#pragma once

#include <vector>

class zmdatalog;

// The lagged record of each record of one log, with the answers of `zmdatalog::find_lag_row`.
// On a time column whose stamps never decrease the search resumes where the previous
// record's ended, so a walk over all records is linear. On any other stamps a tree of
// extremes over the stamps answers each record in logarithmic time instead of a walk
// that may run to the end of the log for every record.
class lag_finder
{
public:
    lag_finder(const zmdatalog& log, double lag);

    // -1 when the lagged record lies outside the log.
    int find(int row)
    {
        if (lag_ == 0)
            return row;
        if (monotone_)
            return find_monotone(row);
        return extremes_.empty() ? find_in_log(row) : find_in_tree(row);
    }

private:
    int find_in_log(int row) const;
    int find_monotone(int row);
    int find_in_tree(int row) const;
    void build_tree();

    double time_at(int row) const;

    const zmdatalog& log_; // not owned
    double lag_;
    int time_column_ = -1;
    int rows_ = 0;
    bool monotone_ = false;
    int last_row_ = -1;
    // Lag > 0: the first record not yet known to lie before the target.
    // Lag < 0: the number of records known to lie at or before the target.
    int cursor_ = 0;
    // Stamps that are not monotone: a complete binary tree over them, leaves from
    // leaves_ on, each node the largest stamp below it (lag > 0) or the smallest
    // (lag < 0). NaN stamps never match and are left out of the extremes.
    std::vector<double> extremes_;
    int leaves_ = 0;
};
