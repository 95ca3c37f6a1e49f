#include "tables/number_format.h"

#include <algorithm>
#include <charconv>

namespace
{
// Seventeen significant digits read back as the same double, always.
constexpr int max_general_digits = 17;

// Writes the exact general form into `buffer`; returns its length.
int write_exact(char (&buffer)[32], double value)
{
    // Locale-independent, like the readers of these texts.
    for (int digits = 6;; ++digits)
    {
        const std::to_chars_result written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
        double back = 0.0;
        std::from_chars(buffer, written.ptr, back);
        // A NaN never compares equal; it prints as the six-digit form does.
        if (back == value || digits >= max_general_digits || value != value)
            return int(written.ptr - buffer);
    }
}
} // namespace

QString format_g6(double value)
{
    return QString::number(value, 'g', 6);
}

QString format_exact(double value)
{
    char buffer[32];
    return QString::fromLatin1(buffer, write_exact(buffer, value));
}

void append_exact(QString& text, double value)
{
    char buffer[32];
    text += QLatin1String(buffer, write_exact(buffer, value));
}

QString format_fixed(double value, int precision)
{
    if (precision < 0)
        return format_g6(value);
    return QString::number(value, 'f', std::min(precision, max_fixed_precision));
}
