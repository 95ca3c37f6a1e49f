#include "analysis/regression_segment.h"

#include "analysis/regression_logging.h"

#include <cmath>

void regression_segment::add_sample(double t, double z)
{
    if (z < m_min)
        m_min = z;
    if (z > m_max)
        m_max = z;
    if (m_samples.empty())
        m_t_origin = t;
    if (t < m_t_low)
        m_t_low = t;
    if (t > m_t_high)
        m_t_high = t;
    // Sums over t taken from the first sample's t: the determinant then keeps the spread of t
    // instead of cancelling two near-equal large squares.
    t -= m_t_origin;
    m_sum_tz += t * z;
    m_sum_t += t;
    m_sum_z += z;
    m_sum_tt += t * t;
    m_samples.push_back({t, z});
    m_residual_known = false;
}

void regression_segment::fit()
{
    m_residual_known = false;
    m_degenerate = false;
    const double n = double(m_samples.size());
    if (m_samples.empty())
    {
        m_slope = 0;
        m_intercept = 0;
        m_shifted_intercept = 0;
        return;
    }
    const double d = n * m_sum_tt - m_sum_t * m_sum_t;
    // All samples at one t have no line; nor do sums that overflowed (written so NaN fails too).
    if (!(m_t_low < m_t_high) || !std::isfinite(d) || !(d > 0))
    {
        m_degenerate = true;
        m_slope = std::numeric_limits<double>::quiet_NaN();
        m_intercept = std::numeric_limits<double>::quiet_NaN();
        m_shifted_intercept = m_intercept;
        return;
    }
    m_slope = (n * m_sum_tz - m_sum_t * m_sum_z) / d;
    m_shifted_intercept = (m_sum_z * m_sum_tt - m_sum_tz * m_sum_t) / d;
    m_intercept = m_shifted_intercept - m_slope * m_t_origin;
}

double regression_segment::residual_sum() const
{
    if (!m_residual_known)
    {
        double sum = 0;
        for (const sample& s : m_samples)
        {
            const double e = s.t * m_slope + m_shifted_intercept - s.z;
            sum += e * e;
        }
        m_residual = sum;
        m_residual_known = true;
    }
    return m_residual;
}

bool regression_segment::is_good(double threshold) const
{
    if (get_sample_count() < min_good_samples)
        return false;
    const double r = residual_sum();
    qCDebug(lc_regression) << get_sample_count() << r << threshold;
    if (std::isnan(r))
        return false;
    return r <= threshold;
}
