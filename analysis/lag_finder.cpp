#include "analysis/lag_finder.h"

#include "datalogs/zmdatalog.h"

#include <algorithm>
#include <cmath>
#include <limits>

lag_finder::lag_finder(const zmdatalog& log, double lag)
    : log_(log), lag_(lag), time_column_(log.get_time_column()), rows_(std::max(0, log.get_row_count()))
{
    // A NaN lag matches nothing, and without a time column the lagged row is computed.
    if (lag == 0 || std::isnan(lag) || time_column_ < 0)
        return;
    // Finite rising stamps keep the targets rising with the record index, also for an
    // infinite lag, whose targets then lie beyond every stamp.
    monotone_ = true;
    for (int row = 0; row < rows_ && monotone_; ++row)
    {
        const double t = time_at(row);
        monotone_ = std::isfinite(t) && (row == 0 || t >= time_at(row - 1));
    }
    if (!monotone_)
        build_tree();
}

double lag_finder::time_at(int row) const
{
    return log_.get_cell_value(row, time_column_);
}

int lag_finder::find_in_log(int row) const
{
    return log_.find_lag_row(row, lag_);
}

int lag_finder::find_monotone(int row)
{
    if (row < 0 || row >= rows_)
        return -1;
    if (row < last_row_)
        cursor_ = 0;
    last_row_ = row;
    const double target = time_at(row) + lag_;
    if (lag_ > 0)
    {
        // Records in [row, cursor) all lie before an earlier, lower target.
        cursor_ = std::max(cursor_, row);
        while (cursor_ < rows_ && !(time_at(cursor_) >= target))
            ++cursor_;
        return cursor_ < rows_ ? cursor_ : -1;
    }
    // The records at or before the target form a prefix; the walk down from row stops at
    // row itself or at the last record of that prefix.
    while (cursor_ < rows_ && time_at(cursor_) <= target)
        ++cursor_;
    return cursor_ > 0 ? std::min(cursor_ - 1, row) : -1;
}

void lag_finder::build_tree()
{
    leaves_ = 1;
    while (leaves_ < rows_)
        leaves_ *= 2;
    // fmax and fmin pass over NaN, so a node is NaN only when every stamp below it is.
    extremes_.assign(size_t(2) * size_t(leaves_), std::numeric_limits<double>::quiet_NaN());
    for (int row = 0; row < rows_; ++row)
        extremes_[size_t(leaves_ + row)] = time_at(row);
    const bool later = lag_ > 0;
    for (int node = leaves_ - 1; node >= 1; --node)
    {
        const double a = extremes_[size_t(2 * node)];
        const double b = extremes_[size_t(2 * node + 1)];
        extremes_[size_t(node)] = later ? std::fmax(a, b) : std::fmin(a, b);
    }
}

int lag_finder::find_in_tree(int row) const
{
    if (row < 0 || row >= rows_)
        return -1;
    const double target = time_at(row) + lag_;
    const auto at = [this](int node) { return extremes_[size_t(node)]; };
    int node = leaves_ + row;
    if (lag_ > 0)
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
        while (node < leaves_)
        {
            node *= 2;
            if (!(at(node) >= target))
                ++node;
        }
        return node - leaves_;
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
    while (node < leaves_)
    {
        node = 2 * node + 1;
        if (!(at(node) <= target))
            --node;
    }
    return node - leaves_;
}
