#include "tablelayout/axis_text.h"

#include "datalogs/field_number.h"
#include "tables/number_format.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

const QList<double> autofill_steps = {0.01, 0.05, 0.1, 0.25, 0.5, 1,   1.5, 5,    10,    15,    20,
                                      25,   50,   100, 150,  200, 250, 500, 1000, 10000, 100000};

QStringList axis_text_tokens(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString spaced = text;
    spaced.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char('|'), QLatin1Char(' '));
    return spaced.split(blanks, Qt::SkipEmptyParts);
}

bool read_breakpoint(QStringView token, double& value)
{
    // Plain decimals, by far the most common, skip the framework's general conversion;
    // it gives the same result for them.
    char bytes[32];
    if (token.size() <= qsizetype(sizeof bytes))
    {
        qsizetype size = 0;
        for (QChar c : token)
        {
            if (c.unicode() > 0x7f)
                break;
            bytes[size++] = char(c.unicode());
        }
        if (size == token.size() && plain_decimal_number(bytes, size, &value))
            return true;
    }
    bool ok = false;
    value = token.toDouble(&ok);
    return ok && std::isfinite(value);
}

QList<double> axis_text_values(const QStringList& tokens, bool* all_numbers)
{
    QList<double> values;
    values.reserve(tokens.size());
    for (const QString& token : tokens)
    {
        double v = 0.0;
        if (!read_breakpoint(token, v))
        {
            if (all_numbers)
                *all_numbers = false;
            return {};
        }
        values.append(v);
    }
    if (all_numbers)
        *all_numbers = true;
    return values;
}

int axis_text_decimals(const QStringList& tokens)
{
    qsizetype decimals = 0;
    for (const QString& token : tokens)
    {
        const qsizetype point = token.indexOf(QLatin1Char('.'));
        if (point >= 0)
            decimals = std::max(decimals, token.size() - point - 1);
    }
    return int(std::min<qsizetype>(decimals, INT_MAX));
}

namespace
{
// The steps have at most two decimals, so a multiple means the decimal to the hundredth:
// without the product's binary residue (3 x 0.1 is 0.30000000000000004) its exact text
// stays short. Past 1e13 hundredths are no longer apart in a double; it stays as it is.
double to_hundredths(double value)
{
    return std::abs(value) < 1e13 ? std::round(value * 100.0) / 100.0 : value;
}
} // namespace

QStringList autofill_values(double min, double max, int count)
{
    QStringList list;
    if (!std::isfinite(min) || !std::isfinite(max) || min > max || count < 1)
        return list;
    const double span = (max - min) / count;
    double step = 0.0;
    for (double candidate : autofill_steps)
    {
        if (!(candidate < span))
        {
            step = candidate;
            break;
        }
    }
    if (step == 0.0)
        return list;
    // Multiples counted in whole steps rather than summed, so that no rounding drift
    // shows (0 stays 0) and a step too small for the magnitude cannot loop forever.
    const double first = std::floor(min / step + 1e-9);
    const double last = max / step + 1e-9;
    double previous = -std::numeric_limits<double>::infinity();
    for (qint64 i = 0; i <= count && first + double(i) <= last; ++i)
    {
        const double e = to_hundredths((first + double(i)) * step);
        if (!(e > previous))
            break;
        list.append(format_exact(e));
        previous = e;
    }
    return list;
}
