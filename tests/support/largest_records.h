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

// The widest breakpoints an axis text writes ("-1.2345678901234567e+101", 24 characters):
// neighbouring doubles, each of which takes all seventeen digits to read back.
inline QList<double> widest_breakpoints(qsizetype count)
{
    QList<double> values;
    values.reserve(count);
    double v = -1.2345678901234567e101;
    for (qsizetype k = 0; k < count; ++k)
    {
        values.append(v);
        v = std::nextafter(v, 0.0);
    }
    return values;
}

// The widest six-digit breakpoints ("-9.99999e+101", 13 characters), strictly increasing.
inline QList<double> widest_six_digit_breakpoints(qsizetype count)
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
