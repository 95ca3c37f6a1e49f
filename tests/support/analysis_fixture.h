#pragma once

#include "analysis/analysis_filter.h"
#include "tables/table_axis.h"

#include <QList>
#include <QString>

// An axis bound to the log column `name`.
inline table_axis make_axis(const QString& name, const QList<double>& values, int precision = 0)
{
    table_axis axis;
    axis.name = name;
    axis.values = values;
    axis.precision = precision;
    return axis;
}

// "term1 op value", or "term1 op term2" when `term2_static` is false.
inline analysis_filter make_filter(const QString& term1, int op, double value, const QString& term2 = {},
                                   bool term2_static = true)
{
    analysis_filter filter;
    filter.term1_column = term1;
    filter.op = op;
    filter.term2_value = value;
    filter.term2_column = term2;
    filter.term2_static = term2_static;
    return filter;
}
