#pragma once

#include <limits>
#include <vector>

// One least-squares line z = slope * t + intercept over the samples of one interval
// between two adjacent breakpoints. Fitting uses running sums; the samples are kept so
// that the residual sum can be taken from them exactly.
class regression_segment
{
public:
    // Fewer samples than this never make a trustworthy line.
    static constexpr int min_good_samples = 5;

    void reset() { *this = regression_segment(); }
    void add_sample(double t, double z);
    void fit();

    // Sum of squared differences between line and samples; NaN once a fit was degenerate.
    double residual_sum() const;
    bool is_good(double threshold) const;

    // All samples at one t, or sums that no longer give a positive determinant: no line.
    bool is_degenerate() const { return m_degenerate; }
    int get_sample_count() const { return int(m_samples.size()); }
    double get_min() const { return m_min; }
    double get_max() const { return m_max; }
    double get_slope() const { return m_slope; }
    double get_intercept() const { return m_intercept; }
    double predict(double t) const { return m_slope * t + m_intercept; }

private:
    struct sample
    {
        double t;
        double z;
    };

    double m_min = std::numeric_limits<double>::max();
    double m_max = std::numeric_limits<double>::lowest();
    // One array of pairs (t less m_t_origin), held inline: a model appends to hundreds of segments in turn,
    // and each append then touches only the segment and its array's tail.
    std::vector<sample> m_samples;
    double m_slope = 0;
    double m_intercept = 0;
    double m_shifted_intercept = 0; // the line's value at m_t_origin
    double m_t_low = std::numeric_limits<double>::infinity();
    double m_t_high = -std::numeric_limits<double>::infinity();
    double m_t_origin = 0; // the first sample's t; the sums below are over t - m_t_origin
    double m_sum_tz = 0;
    double m_sum_t = 0;
    double m_sum_z = 0;
    double m_sum_tt = 0;
    bool m_degenerate = false;
    // The residual sum is asked for cell after cell; it changes only with the samples or the fit.
    mutable double m_residual = 0;
    mutable bool m_residual_known = false;
};
