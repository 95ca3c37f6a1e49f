/*
 * Builds a line's segments from an axis, sends each sample to the segment with the nearest
 * midpoint, fits them and keeps the average error whose double is the threshold for a good
 * segment. set_axis must come before add_sample, and fit before predict_at.
 */
#include "analysis/regression_line.h"

#include "analysis/breakpoint_lookup.h"
#include "analysis/regression_logging.h"

#include <algorithm>
#include <cmath>
#include <limits>

void regression_line::set_axis(const QList<double>& breakpoints)
{
    midpoints_.clear();
    boundaries_.clear();
    for (qsizetype i = 0; i + 1 < breakpoints.size(); ++i)
        midpoints_.append((breakpoints[i] + breakpoints[i + 1]) * 0.5);
    for (qsizetype i = 0; i + 1 < midpoints_.size(); ++i)
        boundaries_.append((midpoints_[i] + midpoints_[i + 1]) * 0.5);
    segments_ = QList<regression_segment>(midpoints_.size());
    average_error_ = 0;
}

int regression_line::find_segment(double t) const
{
    const int m = int(midpoints_.size());
    if (m <= 1)
        return 0;
    if (t > midpoints_.last())
        return m - 1;
    // Largest index whose midpoint lies strictly below t; t is at most the last midpoint,
    // so i + 1 exists. Half-way between two midpoints goes to the upper segment.
    const int i = std::max(0, count_below(midpoints_.constData(), m, t) - 1);
    // With midpoints 5, 15, 25: t = 12 has one midpoint below, i = 0, and 12 is not below boundary
    // 10, so segment 1; t = 3 gives i = 0 and 3 < 10, so segment 0.
    return i + (t < boundaries_[i] ? 0 : 1);
}

void regression_line::add_sample(double t, double z)
{
    if (segments_.isEmpty())
        return;
    segments_[find_segment(t)].add_sample(t, z);
}

void regression_line::fit()
{
    double total = 0;
    int counted = 0;
    for (regression_segment& segment : segments_)
    {
        segment.fit();
        // An empty segment counts toward the average with error 0; a NaN residual is left out of
        // both total and count.
        if (segment.get_sample_count() == 0)
        {
            ++counted;
            continue;
        }
        const double r = segment.residual_sum();
        if (std::isnan(r))
            continue;
        total += r;
        ++counted;
    }
    // With nothing counted the error is the largest double, and the threshold 2 × that overflows
    // to infinity.
    average_error_ = counted > 0 ? total / counted : std::numeric_limits<double>::max();
    qCDebug(lc_regression) << "CALC AVG ERR" << segments_.size() << average_error_;
}

regression_line::contributors regression_line::find_contributors(double t) const
{
    contributors found;
    if (segments_.isEmpty())
        return found;
    const int a = find_segment(t);
    // The neighbour lies on t's side of the owning midpoint; at the ends it may be -1 or one past
    // the last, which the range test drops.
    const int neighbour = midpoints_[a] > t ? a - 1 : a + 1;
    const double threshold = get_threshold();
    for (const int index : {a, neighbour})
    {
        if (index >= 0 && index < segments_.size() && segments_[index].is_good(threshold))
            found.index[found.count++] = index;
    }
    return found;
}

double regression_line::predict_at(double t) const
{
    const contributors found = find_contributors(t);
    if (found.count == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < found.count; ++i)
        sum += segments_[found.index[i]].predict(t);
    // A NaN prediction makes the whole value 0 instead of spreading.
    if (std::isnan(sum))
        return 0;
    return sum / found.count;
}
