#pragma once

#include "analysis/regression_segment.h"

#include <QList>

// The segments of one axis, one per pair of adjacent breakpoints, with the line's average
// error that decides which segments are trusted. A value belongs to the segment with the
// nearest midpoint; its neighbour is the segment on the value's side of that midpoint.
class regression_line
{
public:
    // The good segments that serve a value: the owning segment and its neighbour.
    struct contributors
    {
        int index[2] = {-1, -1};
        int count = 0;
    };

    void set_axis(const QList<double>& breakpoints);

    int find_segment(double t) const;
    void add_sample(double t, double z);
    void fit();

    double get_average_error() const { return average_error_; }
    double get_threshold() const { return 2 * average_error_; }
    bool is_good_at(double t) const { return find_contributors(t).count > 0; }
    double predict_at(double t) const;
    contributors find_contributors(double t) const;

    int get_segment_count() const { return int(segments_.size()); }
    const regression_segment& segment_at(int index) const { return segments_[index]; }

private:
    QList<double> midpoints_;
    QList<double> boundaries_; // half-way between adjacent midpoints
    QList<regression_segment> segments_;
    double average_error_ = 0;
};
