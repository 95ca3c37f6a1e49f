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
    bool is_degenerate() const { return degenerate_; }
    int get_sample_count() const { return int(samples_.size()); }
    double get_min() const { return min_; }
    double get_max() const { return max_; }
    double get_slope() const { return slope_; }
    double get_intercept() const { return intercept_; }
    double predict(double t) const { return slope_ * t + intercept_; }

private:
    struct sample
    {
        double t;
        double z;
    };

    double min_ = std::numeric_limits<double>::max();
    double max_ = std::numeric_limits<double>::lowest();
    // One array of pairs (t less t_origin_), held inline: a model appends to hundreds of segments in turn,
    // and each append then touches only the segment and its array's tail.
    std::vector<sample> samples_;
    double slope_ = 0;
    double intercept_ = 0;
    double shifted_intercept_ = 0; // the line's value at t_origin_
    double t_low_ = std::numeric_limits<double>::infinity();
    double t_high_ = -std::numeric_limits<double>::infinity();
    double t_origin_ = 0; // the first sample's t; the sums below are over t - t_origin_
    double sum_tz_ = 0;
    double sum_t_ = 0;
    double sum_z_ = 0;
    double sum_tt_ = 0;
    bool degenerate_ = false;
    // The residual sum is asked for cell after cell; it changes only with the samples or the fit.
    mutable double residual_ = 0;
    mutable bool residual_known_ = false;
};
