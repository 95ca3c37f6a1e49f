#include "analysis/regression_segment.h"

#include "analysis/regression_logging.h"

#include <cmath>

namespace
{
// Below this share of n * sum(t * t) the determinant is rounding noise: the samples share one t.
constexpr double degenerate_share = 1e-9;
} // namespace

void regression_segment::add_sample(double t, double z)
{
    if (z < m_min)
        m_min = z;
    if (z > m_max)
        m_max = z;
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
        return;
    }
    const double d = n * m_sum_tt - m_sum_t * m_sum_t;
    // Written so that a NaN determinant (overflowing sums) counts as degenerate too.
    if (!(d > degenerate_share * n * m_sum_tt))
    {
        m_degenerate = true;
        m_slope = std::numeric_limits<double>::quiet_NaN();
        m_intercept = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    m_slope = (n * m_sum_tz - m_sum_t * m_sum_z) / d;
    m_intercept = (m_sum_z * m_sum_tt - m_sum_tz * m_sum_t) / d;
}

double regression_segment::residual_sum() const
{
    if (!m_residual_known)
    {
        double sum = 0;
        for (const sample& s : m_samples)
        {
            const double e = s.t * m_slope + m_intercept - s.z;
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
