#pragma once

#include "seams/budgets.h"
#include "tables/color_scale.h"

#include <QList>
#include <QString>

#include <cmath>

// Pieces of the largest records the budgets admit.

// 0, 1, ..., count - 1
inline QList<double> counting(int count)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(i);
    return values;
}

// The widest breakpoints an axis text writes ("-9.99999e+101", 13 characters), strictly
// increasing at six significant digits, as the axis text reads them back.
inline QList<double> widest_breakpoints(qsizetype count)
{
    QList<double> values;
    values.reserve(count);
    for (int exponent : {96, 95})
        for (qsizetype k = 0; k < count / 2; ++k)
            values.append(QString::number(-double(999999 - k) * std::pow(10.0, exponent), 'g', 6).toDouble());
    return values;
}

// A colour scale of as many points as a record may hold.
inline color_scale most_points()
{
    color_scale scale;
    for (qsizetype i = 0; i < budgets::color_scale_points; ++i)
        scale.add_point(double(i), QColor::fromHsv(int(i * 10 % 360), 200, 200));
    return scale;
}
