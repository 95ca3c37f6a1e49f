#include "analysis/regression_line.h"

#include "analysis/breakpoint_lookup.h"
#include "analysis/regression_logging.h"

#include <algorithm>
#include <cmath>
#include <limits>

void regression_line::set_axis(const QList<double>& breakpoints)
{
    m_midpoints.clear();
    m_boundaries.clear();
    for (qsizetype i = 0; i + 1 < breakpoints.size(); ++i)
        m_midpoints.append((breakpoints[i] + breakpoints[i + 1]) * 0.5);
    for (qsizetype i = 0; i + 1 < m_midpoints.size(); ++i)
        m_boundaries.append((m_midpoints[i] + m_midpoints[i + 1]) * 0.5);
    m_segments = QList<regression_segment>(m_midpoints.size());
    m_average_error = 0;
}

int regression_line::find_segment(double t) const
{
    const int m = int(m_midpoints.size());
    if (m <= 1)
        return 0;
    if (t > m_midpoints.last())
        return m - 1;
    // Largest index whose midpoint lies strictly below t; t is at most the last midpoint,
    // so i + 1 exists. Half-way between two midpoints goes to the upper segment.
    const int i = std::max(0, count_below(m_midpoints.constData(), m, t) - 1);
    return i + (t < m_boundaries[i] ? 0 : 1);
}

void regression_line::add_sample(double t, double z)
{
    if (m_segments.isEmpty())
        return;
    m_segments[find_segment(t)].add_sample(t, z);
}

void regression_line::fit()
{
    double total = 0;
    int counted = 0;
    for (regression_segment& segment : m_segments)
    {
        segment.fit();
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
    m_average_error = counted > 0 ? total / counted : std::numeric_limits<double>::max();
    qCDebug(lc_regression) << "CALC AVG ERR" << m_segments.size() << m_average_error;
}

regression_line::contributors regression_line::find_contributors(double t) const
{
    contributors found;
    if (m_segments.isEmpty())
        return found;
    const int a = find_segment(t);
    const int neighbour = m_midpoints[a] > t ? a - 1 : a + 1;
    const double threshold = get_threshold();
    for (const int index : {a, neighbour})
    {
        if (index >= 0 && index < m_segments.size() && m_segments[index].is_good(threshold))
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
        sum += m_segments[found.index[i]].predict(t);
    if (std::isnan(sum))
        return 0;
    return sum / found.count;
}
