#include "analysis/regression_segment.h"

#include "analysis/regression_logging.h"

#include <cmath>

void regression_segment::add_sample(double t, double z)
{
    if (z < min_)
        min_ = z;
    if (z > max_)
        max_ = z;
    if (samples_.empty())
        t_origin_ = t;
    if (t < t_low_)
        t_low_ = t;
    if (t > t_high_)
        t_high_ = t;
    // Sums over t taken from the first sample's t: the determinant then keeps the spread of t
    // instead of cancelling two near-equal large squares.
    t -= t_origin_;
    sum_tz_ += t * z;
    sum_t_ += t;
    sum_z_ += z;
    sum_tt_ += t * t;
    samples_.push_back({t, z});
    residual_known_ = false;
}

void regression_segment::fit()
{
    residual_known_ = false;
    degenerate_ = false;
    const double n = double(samples_.size());
    if (samples_.empty())
    {
        slope_ = 0;
        intercept_ = 0;
        shifted_intercept_ = 0;
        return;
    }
    const double d = n * sum_tt_ - sum_t_ * sum_t_;
    // All samples at one t have no line; nor do sums that overflowed (written so NaN fails too).
    if (!(t_low_ < t_high_) || !std::isfinite(d) || !(d > 0))
    {
        degenerate_ = true;
        slope_ = std::numeric_limits<double>::quiet_NaN();
        intercept_ = std::numeric_limits<double>::quiet_NaN();
        shifted_intercept_ = intercept_;
        return;
    }
    slope_ = (n * sum_tz_ - sum_t_ * sum_z_) / d;
    shifted_intercept_ = (sum_z_ * sum_tt_ - sum_tz_ * sum_t_) / d;
    intercept_ = shifted_intercept_ - slope_ * t_origin_;
}

double regression_segment::residual_sum() const
{
    if (!residual_known_)
    {
        double sum = 0;
        for (const sample& s : samples_)
        {
            const double e = s.t * slope_ + shifted_intercept_ - s.z;
            sum += e * e;
        }
        residual_ = sum;
        residual_known_ = true;
    }
    return residual_;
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
