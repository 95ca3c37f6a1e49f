#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>

class settings_record;

struct color_scale_point
{
    QColor color;
    double value = 0.0;
};

// An ascending list of colour points; values between points get a blend of
// their colours, values beyond the ends the end colour.
class color_scale
{
public:
    QColor color_at(double value) const;

    // Keeps the points strictly ascending; a point at an existing value
    // replaces that point's colour.
    void insert_point(const color_scale_point& point);
    void add_point(double value, const QColor& color);
    void set_default_points(double min, double max);
    void clear_points() { points_.clear(); }

    const QList<color_scale_point>& points() const { return points_; }
    // Takes the points of `other`; the no-match colour stays.
    void set_points(const color_scale& other) { points_ = other.points_; }

    QColor no_match_color() const { return no_match_color_; }
    void set_no_match_color(const QColor& color) { no_match_color_ = color; }

    settings_record to_record() const;
    // False (and no points) when the stored list is not made of pairs, or holds more
    // points than a scale may have.
    bool from_record(const settings_record& record);

private:
    QList<color_scale_point> points_;
    QColor no_match_color_;
};

Q_DECLARE_METATYPE(color_scale)

QColor blend_colors(const QColor& a, const QColor& b, double t);
