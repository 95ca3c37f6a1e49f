/*
 * Implements the base table model's default answers, selection bookkeeping, breakpoint searches,
 * lookups and clipboard texts on top of the few virtuals a derived model supplies: counts, labels
 * and cell text. The defaults read numbers out of labels and cell text, so a model that supplies
 * only text still gets axes, values and lookups. Each lookup uses find_x_index/find_y_index and
 * bracket to pick two neighbouring breakpoints per axis, then interpolates between their four
 * cells or takes the nearest one. A change only sets a pending flag and starts a zero-interval
 * single-shot timer, so any number of marks in one event-loop pass ends in one do_update and at
 * most one signal per kind.
 */
#include "tables/zmtablemodel.h"

#include "tables/number_format.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Lookups answer NaN when there is no value; callers test for it with std::isnan, because NaN
// never compares equal to itself.
constexpr double no_value = std::numeric_limits<double>::quiet_NaN();

// Text that does not parse as a number, such as an empty label or a name, reads as 0.0 rather than
// failing.
double number_or_zero(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

// The breakpoint of a label at index, with table_axis::value_at's clamping, without
// building the whole axis.
template <typename Label> double label_value_at(int index, int count, Label label)
{
    // A negative index or an empty axis gives 0.0. An index past the end reads the last label, so
    // with three labels index 7 reads label 2.
    if (index < 0 || count <= 0)
        return 0.0;
    return number_or_zero(label(std::min(index, count - 1)));
}

// The first index whose breakpoint is >= v, else the last index.
template <typename Breakpoint> int first_at_or_above(double v, int count, Breakpoint breakpoint)
{
    // A linear scan that assumes increasing breakpoints. For breakpoints 0, 10, 20: a value of 15
    // gives 2, 20 gives 2, -5 gives 0, and 25 finds none and also gives 2. An empty axis gives -1.
    for (int i = 0; i < count; ++i)
    {
        if (breakpoint(i) >= v)
            return i;
    }
    return count - 1;
}

// The bracketing pair of an index from first_at_or_above, kept inside [0, count - 1].
std::pair<int, int> bracket(int index, int count)
{
    // Index 0 pairs with 1, so a point below the first breakpoint uses the first two; any other
    // index k pairs k-1 with k. For breakpoints 0, 10, 20, both v = 15 (index 2) and v = 25 give
    // (1, 2). With a single breakpoint, both ends clamp to 0.
    const int last = std::max(count - 1, 0);
    const int upper = index <= 0 ? 1 : index;
    const int lower = index <= 0 ? 0 : index - 1;
    return {std::clamp(lower, 0, last), std::clamp(upper, 0, last)};
}
} // namespace

// Maps v from the span a..b onto c..d: for a = 0, b = 10, c = 100, d = 200 and v = 5 the result is
// 150.
double linear_map(double a, double b, double c, double d, double v)
{
    return c + (v - a) / (b - a) * (d - c);
}

zmtablemodel::zmtablemodel()
{
    // Single-shot with interval 0: start() on a running timer restarts it, so every mark made
    // before control returns to the event loop leads to one timeout.
    update_timer_.setSingleShot(true);
    update_timer_.setInterval(0);
    connect(&update_timer_, &QTimer::timeout, this, &zmtablemodel::do_update, Qt::QueuedConnection);
}

zmtablemodel::~zmtablemodel() = default;

table_kind zmtablemodel::get_table_kind() const
{
    // The base reports no kind, which makes is_valid false; a model must override this to be
    // usable.
    return table_kind::undetermined;
}

bool zmtablemodel::has_common_column_width() const
{
    return true;
}

bool zmtablemodel::is_read_only() const
{
    return true;
}

bool zmtablemodel::is_valid() const
{
    return get_table_kind() != table_kind::undetermined && get_column_count() > 0 && get_row_count() > 0;
}

QString zmtablemodel::get_column_label(int col) const
{
    return QString::number(col);
}

QString zmtablemodel::get_row_label(int row) const
{
    return QString::number(row);
}

int zmtablemodel::get_column_width(int) const
{
    // The argument is not used: every column gets the character count of the longest column label,
    // which matches has_common_column_width answering true.
    qsizetype width = 0;
    for (int c = 0; c < get_column_count(); ++c)
        width = std::max(width, get_column_label(c).size());
    return int(width);
}

table_axis zmtablemodel::get_x_axis() const
{
    // Each breakpoint is its label read as a number; no axis name is set here.
    table_axis axis;
    axis.values.reserve(get_column_count());
    for (int c = 0; c < get_column_count(); ++c)
        axis.values.append(number_or_zero(get_column_label(c)));
    return axis;
}

table_axis zmtablemodel::get_y_axis() const
{
    table_axis axis;
    axis.values.reserve(get_row_count());
    for (int r = 0; r < get_row_count(); ++r)
        axis.values.append(number_or_zero(get_row_label(r)));
    return axis;
}

double zmtablemodel::get_x_value(int col) const
{
    // Reads one label instead of building the whole axis, which matters because the searches call
    // this once per step.
    return label_value_at(col, get_column_count(), [this](int c) { return get_column_label(c); });
}

double zmtablemodel::get_y_value(int row) const
{
    return label_value_at(row, get_row_count(), [this](int r) { return get_row_label(r); });
}

QString zmtablemodel::get_x_axis_name() const
{
    return get_x_axis().name;
}

QString zmtablemodel::get_y_axis_name() const
{
    return get_y_axis().name;
}

QList<double> zmtablemodel::get_all_values() const
{
    // Collects only non-empty cells, column by column: in a 2 x 2 table the (row, col) order is
    // (0,0), (1,0), (0,1), (1,1).
    QList<double> all;
    for (int c = 0; c < get_column_count(); ++c)
    {
        for (int r = 0; r < get_row_count(); ++r)
        {
            if (!is_cell_empty(r, c))
                all.append(get_cell_value(r, c));
        }
    }
    return all;
}

double zmtablemodel::get_cell_value(int row, int col) const
{
    // Cells outside the table read 0.0, as the header requires of every model.
    return is_inside(row, col) ? number_or_zero(get_cell_text(row, col)) : 0.0;
}

bool zmtablemodel::is_cell_empty(int row, int col) const
{
    // By default a cell inside the table is never empty.
    return !is_inside(row, col);
}

bool zmtablemodel::set_cell_value(double, int, int)
{
    // The base is read-only: edits are refused and nothing changes.
    return false;
}

bool zmtablemodel::clear_cell(int, int)
{
    return false;
}

void zmtablemodel::set_display_mode(const QString&) {}

bool zmtablemodel::is_inside(int row, int col) const
{
    return row >= 0 && col >= 0 && row < get_row_count() && col < get_column_count();
}

void zmtablemodel::clear_selection()
{
    selection_.clear();
    mark_selection_changed();
}

void zmtablemodel::select_all()
{
    selection_ = {cell_range{0, 0, get_column_count(), get_row_count()}};
    mark_selection_changed();
}

void zmtablemodel::add_selection(const cell_range& range, bool replace)
{
    if (replace)
        selection_.clear();
    selection_.append(range);
    mark_selection_changed();
}

void zmtablemodel::select_cell(int row, int col, bool replace)
{
    add_selection(cell_range{row, col, 1, 1}, replace);
}

bool zmtablemodel::is_selected(int row, int col) const
{
    return std::any_of(selection_.cbegin(), selection_.cend(),
                       [row, col](const cell_range& range) { return range.contains(row, col); });
}

cell_range zmtablemodel::get_last_selection() const
{
    // With no selection, the answer is the single cell at the top-left corner.
    return selection_.isEmpty() ? cell_range{0, 0, 1, 1} : selection_.last();
}

cell_coord zmtablemodel::get_selection_origin() const
{
    if (selection_.isEmpty())
        return {0, 0};
    cell_coord origin{get_column_count(), get_row_count()};
    for (const cell_range& range : selection_)
    {
        if (!(range.col >= origin.col && range.row >= origin.row))
            origin = {range.col, range.row};
    }
    return origin;
}

QList<cell_coord> zmtablemodel::get_selected_cells() const
{
    QList<cell_coord> cells;
    // The set keeps each cell once when ranges overlap; the list keeps the order in which cells
    // first appear.
    QSet<cell_coord> seen;
    for (const cell_range& range : selection_)
    {
        for (const cell_coord& cell : range.to_cells())
        {
            if (!seen.contains(cell))
            {
                seen.insert(cell);
                cells.append(cell);
            }
        }
    }
    return cells;
}

int zmtablemodel::find_x_index(double x) const
{
    return first_at_or_above(x, get_column_count(), [this](int c) { return get_x_value(c); });
}

int zmtablemodel::find_y_index(double y) const
{
    return first_at_or_above(y, get_row_count(), [this](int r) { return get_y_value(r); });
}

double zmtablemodel::interpolate_bilinear(double x, double y, bool clamp) const
{
    const int columns = get_column_count();
    const int rows = get_row_count();
    // An empty table has no breakpoints to bracket.
    if (columns <= 0 || rows <= 0)
        return 0.0;
    // Each axis gets a pair of neighbouring indices. Outside the breakpoints the pair is the edge
    // pair, so without clamping the formula extrapolates along its slope.
    const auto [c0, c1] = bracket(find_x_index(x), columns);
    const auto [r0, r1] = bracket(find_y_index(y), rows);

    double x0 = get_x_value(c0);
    double x1 = get_x_value(c1);
    double y0 = get_y_value(r0);
    double y1 = get_y_value(r1);
    double v00 = get_cell_value(r0, c0);
    double v01 = get_cell_value(r0, c1);
    double v10 = get_cell_value(r1, c0);
    const double v11 = get_cell_value(r1, c1);
    // If any of the four corner cells is NaN, the result is NaN rather than a number mixed from
    // it.
    if (std::isnan(v00) || std::isnan(v01) || std::isnan(v10) || std::isnan(v11))
        return no_value;

    // With clamp set, an axis whose point lies outside its edge pair gets its bracket rebuilt
    // between the edge breakpoint and the point itself, with cell values copied from the edge
    // cells.
    if (clamp)
    {
        // Tests taken before any move; a point exactly on an edge breakpoint is inside.
        const bool below_x = c0 == 0 && x < x0;
        const bool above_x = c1 == columns - 1 && x > x1;
        const bool below_y = r0 == 0 && y < y0;
        const bool above_y = r1 == rows - 1 && y > y1;
        if (below_x)
        {
            // Example: breakpoints 10, 20 and x = 5 make x0 = 5 and x1 = 10, and v01 takes v00, so
            // both ends of the row hold the edge value.
            x1 = x0;
            x0 = x;
            v01 = v00;
        }
        if (above_x)
        {
            x0 = x1;
            v00 = v01;
            x1 = x;
        }
        if (below_y)
        {
            y1 = y0;
            y0 = y;
            v10 = v00;
        }
        if (above_y)
        {
            y0 = y1;
            v01 = v11;
            y1 = y;
        }
    }
    // Equal ends, from a single breakpoint on an axis or a repeated breakpoint, would divide by
    // zero, so the answer is 0.0 instead.
    if (x0 == x1 || y0 == y1)
        return 0.0;
    // Each corner's value is weighted by the area of the opposite sub-rectangle. For x0 = y0 = 0,
    // x1 = y1 = 10, corners 0, 10, 20, 30 and (x, y) = (5, 5): (0 + 250 + 500 + 750) / 100 = 15.
    return (v00 * (x1 - x) * (y1 - y) + v01 * (x - x0) * (y1 - y) + v10 * (x1 - x) * (y - y0) +
            v11 * (x - x0) * (y - y0)) /
           ((x1 - x0) * (y1 - y0));
}

double zmtablemodel::interpolate_3d(double x, double y, bool clamp) const
{
    // Only a table over both axes interpolates; every other kind answers 0.0.
    return get_table_kind() == table_kind::table_3d ? interpolate_bilinear(x, y, clamp) : 0.0;
}

double zmtablemodel::lookup_nearest(double x, double y) const
{
    // Needs at least two breakpoints per axis and a table over both axes; anything else answers
    // 0.0.
    if (get_column_count() < 2 || get_row_count() < 2 || get_table_kind() != table_kind::table_3d)
        return 0.0;
    int r = find_y_index(y);
    // Steps back to the lower breakpoint when the value is strictly closer to it. For breakpoints
    // 0, 10: y = 3 moves index 1 to 0, while a tie at y = 5 keeps 1.
    if (r > 0 && (get_y_value(r) - y) > (y - get_y_value(r - 1)))
        --r;
    int c = find_x_index(x);
    if (c > 0 && (get_x_value(c) - x) > (x - get_x_value(c - 1)))
        --c;
    return get_cell_value(r, c);
}

double zmtablemodel::lookup_value(const lookup_config& config, double x, double y) const
{
    const int columns = get_column_count();
    const int rows = get_row_count();
    // With fewer than two breakpoints on either axis there is no bracketing pair.
    if (columns < 2 || rows < 2)
        return no_value;
    // NaN fails every comparison of the searches, which would land on the last row or column.
    if (std::isnan(x) || std::isnan(y))
        return no_value;
    // With the null_value tail, a point outside the first and last breakpoints of either axis has
    // no value; a point exactly on an edge counts as inside.
    if (config.tail == lookup_tail::null_value && (x < get_x_value(0) || x > get_x_value(columns - 1) ||
                                                   y > get_y_value(rows - 1) || y < get_y_value(0)))
        return no_value;
    switch (config.mode)
    {
    case lookup_mode::nearest:
        return lookup_nearest(x, y);
    case lookup_mode::linear:
        // Linear lookups clamp only for the flat tail. The extrapolate tail leaves clamping off,
        // so the edge pair's slope continues.
        return get_table_kind() == table_kind::table_3d
                   ? interpolate_bilinear(x, y, config.tail == lookup_tail::flat)
                   : 0.0;
    }
    return no_value; // a mode code read from outside that is neither
}

int zmtablemodel::find_column(const QString& label) const
{
    // Labels must match exactly and the first match wins; -1 means no column has that label.
    for (int c = 0; c < get_column_count(); ++c)
    {
        if (get_column_label(c) == label)
            return c;
    }
    return -1;
}

QStringList zmtablemodel::get_column_labels() const
{
    QStringList labels;
    labels.reserve(get_column_count());
    for (int c = 0; c < get_column_count(); ++c)
        labels.append(get_column_label(c));
    return labels;
}

QString zmtablemodel::selection_to_text() const
{
    // With nothing selected, the whole table is copied.
    const QList<cell_range> ranges =
        selection_.isEmpty() ? QList<cell_range>{cell_range{0, 0, get_column_count(), get_row_count()}}
                             : selection_;
    QStringList lines;
    for (const cell_range& range : ranges)
    {
        // Each range adds its own rows in turn. Cells are tab-separated and rows
        // newline-separated, with no labels.
        for (int r = range.row; r < range.row + range.row_count; ++r)
        {
            QStringList cells;
            for (int c = range.col; c < range.col + range.column_count; ++c)
                cells.append(format_g6(get_cell_value(r, c)));
            lines.append(cells.join(QLatin1Char('\t')));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString zmtablemodel::to_table_text() const
{
    const table_kind kind = get_table_kind();
    QStringList lines;
    // A flat list gets the same tag as a table over both axes; every other kind, undetermined
    // included, gets the other tag.
    lines.append(kind == table_kind::table_3d || kind == table_kind::flat_list ? QStringLiteral("[Table3D]")
                                                                               : QStringLiteral("[Table1D]"));
    lines.append(get_column_labels().join(QLatin1Char('\t')));
    for (int r = 0; r < get_row_count(); ++r)
    {
        // After the tag and the line of column labels, each line is a row label followed by that
        // row's values.
        QString line = get_row_label(r);
        for (int c = 0; c < get_column_count(); ++c)
            line += QLatin1Char('\t') + format_g6(get_cell_value(r, c));
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

void zmtablemodel::do_update()
{
    // Each flag is cleared only after its signal returns, so a listener's change of the
    // same kind is merged into the one being signalled.
    if (selection_pending_)
    {
        emit selection_changed();
        selection_pending_ = false;
    }
    if (geometry_pending_)
    {
        emit geometry_changed();
        // A geometry signal also stands for a data change, because its listeners re-read
        // everything, so a pending data signal is dropped.
        geometry_pending_ = false;
        data_pending_ = false;
    }
    else if (data_pending_)
    {
        emit data_changed();
        data_pending_ = false;
    }
}

void zmtablemodel::mark_selection_changed()
{
    selection_pending_ = true;
    update_timer_.start();
}

void zmtablemodel::mark_data_changed()
{
    data_pending_ = true;
    update_timer_.start();
}

void zmtablemodel::mark_geometry_changed()
{
    geometry_pending_ = true;
    update_timer_.start();
}
