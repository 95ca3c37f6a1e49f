#include "tablelayout/axis_text.h"

#include "datalogs/field_number.h"
#include "seams/budgets.h"
#include "tables/number_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

const QList<double> autofill_steps = {0.01, 0.05, 0.1, 0.25, 0.5, 1,   1.5, 5,    10,    15,    20,
                                      25,   50,   100, 150,  200, 250, 500, 1000, 10000, 100000};

namespace
{
bool separates(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('|') || c.isSpace();
}

// Lines shown one per line; longer texts are folded into rows of this many lines.
constexpr qsizetype unfolded_lines = 10000;
constexpr int lines_per_row = 1000;
} // namespace

QStringList axis_text_tokens(const QString& text)
{
    QStringList tokens;
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    for (const QChar* c = begin; c != end && tokens.size() <= budgets::axis_text_breakpoints;)
    {
        while (c != end && separates(*c))
            ++c;
        const QChar* const start = c;
        while (c != end && !separates(*c))
            ++c;
        if (c != start)
            tokens.append(QString(start, c - start));
    }
    return tokens;
}

QString fold_axis_text(const QString& text)
{
    if (text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) <= unfolded_lines)
        return text;
    QString folded = text;
    QChar* const begin = folded.data();
    QChar* const end = begin + folded.size();
    int lines_in_row = 0;
    for (QChar* c = begin; c != end; ++c)
    {
        if (*c != QLatin1Char('\n') && *c != QLatin1Char('\r'))
            continue;
        // CR LF ends one line.
        const bool pair = *c == QLatin1Char('\r') && c + 1 != end && c[1] == QLatin1Char('\n');
        if (pair || ++lines_in_row < lines_per_row)
        {
            *c = QLatin1Char(' ');
            continue;
        }
        *c = QLatin1Char('\n');
        lines_in_row = 0;
    }
    return folded;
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
