/*
 * Parses, prints and checks table axes, and the X/Y layouts built from them. to_text and from_text
 * turn an axis into the "*NAME|PRECISION|v1|..." text that table_geometry writes into GEOMETRY
 * records and reads back. is_valid needs a set precision and strictly increasing breakpoints, and
 * it decides what a layout may write. layout_refusal measures a pair of axes against a cell limit
 * before anything is built from them.
 */
#include "tables/table_axis.h"

#include "seams/budgets.h"
#include "store/settings_record.h"
#include "tables/number_format.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

void table_axis::clear()
{
    name.clear();
    values.clear();
    precision = -1;
}

int table_axis::find_index(double v, axis_search_mode mode) const
{
    const int count = get_count();
    // Nearest mode: fewer than two breakpoints, including none, give 0 without reading any value.
    if (mode == axis_search_mode::nearest)
    {
        if (count < 2)
            return 0;
        if (v > values[count - 1])
            return count - 1;
        // v <= last breakpoint, so i stays below count - 1 and i + 1 is in range
        int i = count - 1;
        while (i > 0 && !(values[i] < v))
            --i;
        // Example: with breakpoints 0, 10, 20 and v = 15 the walk stops at i = 1, the midpoint is
        // 15, so the result is 2; v = 5 stops at i = 0, the midpoint is 5, so 1.
        return v >= (values[i] + values[i + 1]) / 2 ? i + 1 : i;
    }
    if (count == 0)
        return -1;
    // Lower mode gives the highest index whose breakpoint is strictly below v, else 0. With 0, 10,
    // 20: v = 15 gives 1, v = 10 gives 0, v = 25 gives 2.
    for (int i = count - 1; i >= 1; --i)
    {
        if (values[i] < v)
            return i;
    }
    return 0;
}

bool table_axis::equals(const table_axis& other) const
{
    // Element by element: a NaN must never compare equal, and 0.0 must equal -0.0.
    return precision == other.precision &&
           std::equal(values.cbegin(), values.cend(), other.values.cbegin(), other.values.cend());
}

bool table_axis::is_valid() const
{
    // An unset precision fails even with good breakpoints; an empty axis fails through
    // is_increasing.
    return precision != -1 && is_increasing();
}

bool table_axis::is_increasing() const
{
    if (values.isEmpty())
        return false;
    for (int i = 1; i < get_count(); ++i)
    {
        // Negated so that a NaN breakpoint breaks the order too.
        if (!(values[i - 1] < values[i]))
            return false;
    }
    return true;
}

QString table_axis::to_text() const
{
    // A bar in the name would split the text on reading, so it becomes a space.
    QString text = QLatin1Char('*') + QString(name).replace(QLatin1Char('|'), QLatin1Char(' ')) +
                   QLatin1Char('|') + QString::number(precision) + QLatin1Char('|');
    for (int i = 0; i < get_count(); ++i)
    {
        if (i > 0)
            text += QLatin1Char('|');
        // Exact: breakpoints that differ past the sixth digit stay apart when read back.
        append_exact(text, values[i]);
    }
    return text;
}

bool table_axis::from_text(const QString& text)
{
    values.clear();
    // Piece by piece: a long text from outside is never split up front, and the walk
    // ends at the first piece that no usable axis holds.
    const QStringView all(text);
    const qsizetype first_bar = all.indexOf(QLatin1Char('|'));
    // A text with no bar at all reads as an empty axis and is accepted, with the name cleared and
    // the precision unset.
    if (first_bar < 0)
    {
        clear();
        return true;
    }
    const QStringView head = all.left(first_bar);
    if (!head.startsWith(QLatin1Char('*')))
        return false;
    name = head.mid(1).toString();
    const qsizetype second_bar = all.indexOf(QLatin1Char('|'), first_bar + 1);
    bool ok = false;
    // Without a second bar the precision runs to the end of the text; an unreadable precision
    // becomes 0, not unset.
    precision = all.mid(first_bar + 1, second_bar < 0 ? -1 : second_bar - first_bar - 1).toInt(&ok);
    if (!ok)
        precision = 0;
    if (second_bar < 0)
        return true;
    for (qsizetype from = second_bar + 1;;)
    {
        const qsizetype bar = all.indexOf(QLatin1Char('|'), from);
        const double v = all.mid(from, bar < 0 ? -1 : bar - from).toDouble(&ok);
        if (!ok || !std::isfinite(v) || (!values.isEmpty() && !(values.last() < v)) ||
            values.size() >= budgets::axis_text_breakpoints)
        {
            // On refusal only the values are dropped; the name and precision keep what was read.
            values.clear();
            return false;
        }
        values.append(v);
        if (bar < 0)
            return true;
        from = bar + 1;
    }
}

void table_axis::guess_precision()
{
    precision = 0;
    for (double v : values)
    {
        // The shortest fixed form prints 0.25 as "0.25", which needs 2 decimals, and 500 needs
        // none. The result is the most decimals any breakpoint needs, or 0 on an empty axis.
        const QString printed = QString::number(v, 'f', QLocale::FloatingPointShortest);
        const qsizetype point = printed.indexOf(QLatin1Char('.'));
        if (point >= 0)
            precision = std::max(precision, int(printed.size() - point - 1));
    }
}

void table_geometry::clear()
{
    name.clear();
    x.clear();
    y.clear();
}

QString table_geometry::size_text() const
{
    if (x.is_valid())
        return QStringLiteral("(%1x%2)").arg(x.get_count()).arg(y.get_count());
    // An X axis that is not valid counts as absent: 16 by 8 prints "(16x8)", and a Y axis of 8
    // alone prints "(8)".
    return QStringLiteral("(%1)").arg(y.get_count());
}

settings_record table_geometry::to_record() const
{
    settings_record record;
    const bool has_x = x.is_valid();
    // An invalid Y axis, or an X axis that has values but fails is_valid, writes nothing; an empty
    // X axis writes a 2D layout.
    if (!y.is_valid() || !(has_x || x.values.isEmpty()))
        return record;
    record.name = name;
    record.set_value(QStringLiteral("IS2D"), !has_x);
    record.set_value(QStringLiteral("YAXIS"), y.to_text());
    record.set_value(QStringLiteral("YAXISNAME"), y.name);
    if (has_x)
    {
        record.set_value(QStringLiteral("XAXIS"), x.to_text());
        record.set_value(QStringLiteral("XAXISNAME"), x.name);
    }
    return record;
}

bool table_geometry::from_record(const settings_record& record)
{
    name = record.name;
    const bool is_2d = record.get_value(QStringLiteral("IS2D"), false).toBool();
    // A damaged axis text leaves that axis without values; the layout reader goes on.
    y.from_text(record.get_value(QStringLiteral("YAXIS")).toString());
    y.name = record.get_value(QStringLiteral("YAXISNAME")).toString();
    // For a 2D record the X axis is left as it was.
    if (!is_2d)
    {
        x.from_text(record.get_value(QStringLiteral("XAXIS")).toString());
        x.name = record.get_value(QStringLiteral("XAXISNAME")).toString();
    }
    return y.is_valid() && (is_2d || x.is_valid());
}

QList<cell_coord> cell_range::to_cells() const
{
    QList<cell_coord> cells;
    if (column_count <= 0 || row_count <= 0)
        return cells;
    cells.reserve(qsizetype(column_count) * row_count);
    for (int i = 0; i < column_count; ++i)
    {
        for (int j = 0; j < row_count; ++j)
            cells.append({col + i, row + j});
    }
    return cells;
}

QString layout_refusal(const table_axis& x, const table_axis& y, qint64 max_cells, const QString& holder)
{
    // With an empty X axis the count is the Y count, so 10 Y breakpoints against a limit of 5 are
    // refused.
    const qint64 cells = layout_cell_count(x, y);
    if (cells <= max_cells)
        return QString();
    return QStringLiteral("The layout has %1 cells; %2 holds at most %3.")
        .arg(cells)
        .arg(holder)
        .arg(max_cells);
}
