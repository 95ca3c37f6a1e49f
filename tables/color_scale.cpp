/*
 * Maps numbers to colours by blending linearly between ascending colour points. The points are
 * stored as alternating colour/value pairs in a settings record. insert_point keeps the list
 * ordered as it grows, while from_record reads pairs back in stored order without sorting.
 */
#include "tables/color_scale.h"

#include "seams/budgets.h"
#include "store/settings_record.h"
#include "tables/zmtablemodel.h"

#include <algorithm>
#include <cmath>

namespace
{
const QColor default_low(240, 117, 117);
const QColor default_mid(222, 218, 135);
const QColor default_high(141, 220, 137);
} // namespace

QColor blend_colors(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // The result is truncated by int(): for example, t = 0.25 between red 200 and 100 gives 175.
    const auto mix = [t](int ca, int cb) { return int(ca * (1.0 - t) + cb * t); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QColor color_scale::color_at(double value) const
{
    const int n = points_.size();
    if (n == 0)
        return no_match_color_;
    // A NaN value fails every comparison here and in the loop, so it gets no_match_color_.
    if (n == 1 || value <= points_.first().value)
        return points_.first().color;
    if (value >= points_.last().value)
        return points_.last().color;
    for (int i = 0; i + 1 < n; ++i)
    {
        const color_scale_point& lo = points_[i];
        const color_scale_point& hi = points_[i + 1];
        if (lo.value <= value && value < hi.value)
        {
            // The value's position between lo and hi is mapped onto 1..2 and shifted back to 0..1;
            // for example, lo 10, hi 20, value 15 gives 0.5.
            const double t = linear_map(lo.value, hi.value, 1.0, 2.0, value) - 1.0;
            // Points at infinite or huge values give inf / inf here.
            if (!std::isfinite(t))
                return no_match_color_;
            return blend_colors(lo.color, hi.color, t);
        }
    }
    // Reached for NaN, or when stored points are out of order so that no adjacent pair brackets
    // the value.
    return no_match_color_;
}

void color_scale::insert_point(const color_scale_point& point)
{
    // The ends are tested first: a scale read from a record may hold its points out of order.
    if (points_.isEmpty() || point.value > points_.last().value)
    {
        points_.append(point);
        return;
    }
    if (point.value < points_.first().value)
    {
        points_.prepend(point);
        return;
    }
    // An exact value match only recolours that point, so values never repeat.
    for (color_scale_point& p : points_)
    {
        if (p.value == point.value)
        {
            p.color = point.color;
            return;
        }
    }
    // A value no point exceeds (NaN) lands at the end.
    const auto later = std::find_if(points_.begin(), points_.end(),
                                    [&](const color_scale_point& p) { return p.value > point.value; });
    points_.insert(later, point);
}

void color_scale::add_point(double value, const QColor& color)
{
    insert_point({color, value});
}

void color_scale::set_default_points(double min, double max)
{
    points_.clear();
    // Example: min 0 and max 100 give points at 0, 50 and 100; with min equal to max, the later
    // calls recolour that one point.
    add_point(min, default_low);
    add_point((min + max) * 0.5, default_mid);
    add_point(max, default_high);
}

settings_record color_scale::to_record() const
{
    QVariantList list;
    list.reserve(points_.size() * 2);
    for (const color_scale_point& p : points_)
        list << QVariant(p.color) << QVariant(p.value);
    settings_record record;
    record.set_value(QStringLiteral("POINTS"), list);
    return record;
}

bool color_scale::from_record(const settings_record& record)
{
    points_.clear();
    const QVariantList list = record.get_value(QStringLiteral("POINTS")).toList();
    // Every painted cell searches the points: a list beyond the budget is damage, like an odd one.
    if (list.size() % 2 != 0 || list.size() / 2 > budgets::color_scale_points)
        return false;
    for (int i = 0; i < list.size(); i += 2)
        points_.append({list[i].value<QColor>(), list[i + 1].toDouble()});
    return true;
}
