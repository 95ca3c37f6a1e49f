#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <algorithm>

class settings_record;

// How `table_axis::find_index` assigns a value to a cell.
enum class axis_search_mode
{
    lower = 0,  // the cell whose lower breakpoint lies strictly below the value
    nearest = 2 // the nearer breakpoint; exactly half-way goes up
};

// One axis of a table: caption, breakpoints and the decimals of its labels.
class table_axis
{
public:
    QString name;
    QList<double> values;
    int precision = -1; // -1 = unset

    table_axis() = default;
    table_axis(const QString& axis_name, int axis_precision, const QList<double>& axis_values)
        : name(axis_name), values(axis_values), precision(axis_precision)
    {
    }

    void assign(const table_axis& other) { *this = other; }
    void clear();

    int get_count() const { return int(values.size()); }
    int get_precision() const { return precision; }

    // Past the end gives the last breakpoint; negative, or no breakpoints, gives 0.0.
    // Inline: models answer every breakpoint read of a lookup through it.
    double value_at(int index) const
    {
        if (index < 0 || values.isEmpty())
            return 0.0;
        return values[index < get_count() ? index : get_count() - 1];
    }
    // Searches from the last breakpoint downward; -1 only for mode lower on an empty axis.
    int find_index(double v, axis_search_mode mode) const;

    // Values and precision; names are not compared.
    bool equals(const table_axis& other) const;
    bool is_valid() const;
    bool is_increasing() const;

    // "*NAME|PRECISION|v1|v2|..." with values in the general form, six significant digits
    // or as many more as reading back the same breakpoint takes.
    QString to_text() const;
    // Refuses, with no values left, a text whose breakpoints are not finite numbers in
    // strictly increasing order or number more than `budgets::axis_text_breakpoints`.
    bool from_text(const QString& text);

    void guess_precision();
};

// The cells of a table over these axes: one column over Y alone. 64-bit, so that axes
// from outside can be measured against a budget before any table is made of them.
inline qint64 layout_cell_count(const table_axis& x, const table_axis& y)
{
    return qint64(std::max(1, x.get_count())) * y.get_count();
}

// Why a table that holds at most `max_cells` cells cannot take these axes, naming the
// count ("The layout has N cells; `holder` holds at most M."); empty when it can.
QString layout_refusal(const table_axis& x, const table_axis& y, qint64 max_cells, const QString& holder);

// A named X/Y layout; an X axis without valid values makes it a 2D layout.
class table_geometry
{
public:
    QString name;
    int id = -1; // in memory only
    table_axis x;
    table_axis y;

    void clear();
    QString size_text() const;

    // The GEOMETRY record; an empty invalid record when the layout is not writable.
    settings_record to_record() const;
    // Reads every key it finds, a damaged axis text as an axis without values; false when
    // what it read is no layout that to_record writes, so that no caller uses a layout
    // that lost an axis.
    bool from_record(const settings_record& record);
};

// One cell, column first.
struct cell_coord
{
    int col = 0;
    int row = 0;

    friend bool operator==(const cell_coord& a, const cell_coord& b)
    {
        return a.col == b.col && a.row == b.row;
    }
    friend bool operator!=(const cell_coord& a, const cell_coord& b) { return !(a == b); }
};

inline size_t qHash(const cell_coord& cell, size_t seed = 0) noexcept
{
    return qHashMulti(seed, cell.col, cell.row);
}

// A rectangle of cells: first row, first column, column count, row count.
struct cell_range
{
    int row = 0;
    int col = 0;
    int column_count = 0;
    int row_count = 0;

    bool contains(int r, int c) const
    {
        // 64-bit ends so that ranges near the int limits cannot overflow
        return r >= row && r < qint64(row) + row_count && c >= col && c < qint64(col) + column_count;
    }
    // Column by column, and within a column from the first row down.
    QList<cell_coord> to_cells() const;

    friend bool operator==(const cell_range& a, const cell_range& b)
    {
        return a.row == b.row && a.col == b.col && a.column_count == b.column_count &&
               a.row_count == b.row_count;
    }
};
