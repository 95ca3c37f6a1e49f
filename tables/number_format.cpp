#include "tables/number_format.h"

#include <algorithm>

QString format_g6(double value)
{
    return QString::number(value, 'g', 6);
}

QString format_fixed(double value, int precision)
{
    if (precision < 0)
        return format_g6(value);
    return QString::number(value, 'f', std::min(precision, max_fixed_precision));
}
