/*
 * Stores an editable table as two parallel flat lists, the values and the empty flags, each sized
 * column count times row count. An X axis with breakpoints makes the table 3D; with no X
 * breakpoints it is one column over Y. Edits go through store_cell after a range check and then
 * signal. set_axes replaces the axes under the cell budget and then clears the cells, keeps them
 * by position, or refills them from a copy of the old table. to_record and from_record carry the
 * cells as one list, with NaN for an empty cell.
 */
#include "tables/zmtable.h"

#include "seams/budgets.h"
#include "store/settings_record.h"
#include "tables/interpolation_choice.h"
#include "tables/number_format.h"

#include <cmath>
#include <cstring>

namespace
{
bool same_bits(const QList<double>& a, const QList<double>& b)
{
    // The comparison is bitwise, unlike table_axis::equals: 0.0 and -0.0 differ, and equal NaN bit
    // patterns match. The size check comes first, so memcmp never reads past either list.
    return a.size() == b.size() &&
           (a.isEmpty() || std::memcmp(a.constData(), b.constData(), a.size() * sizeof(double)) == 0);
}
} // namespace

zmtable::zmtable() = default;

zmtable::zmtable(const zmtable& other) : zmtablemodel()
{
    // The new table starts from empty axes, so copy_from takes the other table's axes and cells.
    copy_from(other);
}

table_kind zmtable::get_table_kind() const
{
    // Any X breakpoint makes the table 3D, whatever its precision: the validity of the axis is not
    // checked.
    return x_axis_.get_count() > 0 ? table_kind::table_3d : table_kind::table_2d;
}

int zmtable::get_column_count() const
{
    return x_axis_.get_count() > 0 ? x_axis_.get_count() : 1;
}

int zmtable::get_row_count() const
{
    return y_axis_.get_count();
}

bool zmtable::is_read_only() const
{
    return false;
}

QString zmtable::get_column_label(int col) const
{
    if (get_table_kind() != table_kind::table_3d)
        return QString();
    return format_fixed(x_axis_.value_at(col), x_axis_.get_precision());
}

QString zmtable::get_row_label(int row) const
{
    return format_fixed(y_axis_.value_at(row), y_axis_.get_precision());
}

table_axis zmtable::get_x_axis() const
{
    return x_axis_;
}

table_axis zmtable::get_y_axis() const
{
    return y_axis_;
}

double zmtable::get_x_value(int col) const
{
    return x_axis_.value_at(col);
}

double zmtable::get_y_value(int row) const
{
    return y_axis_.value_at(row);
}

QString zmtable::get_x_axis_name() const
{
    return x_axis_.name;
}

QString zmtable::get_y_axis_name() const
{
    return y_axis_.name;
}

QString zmtable::get_cell_text(int row, int col) const
{
    return is_in_range(row, col) ? QStringLiteral("ERR") : QString();
}

double zmtable::get_cell_value(int row, int col) const
{
    return is_in_range(row, col) ? values_[cell_index(row, col)] : 0.0;
}

bool zmtable::is_cell_empty(int row, int col) const
{
    return is_in_range(row, col) ? empty_flags_[cell_index(row, col)] : true;
}

bool zmtable::set_cell_value(double value, int row, int col)
{
    if (!is_in_range(row, col))
        return false;
    store_cell(row, col, value, false);
    mark_data_changed();
    return true;
}

bool zmtable::clear_cell(int row, int col)
{
    if (!is_in_range(row, col))
        return false;
    // An emptied cell also holds 0.0, so its value reads 0.
    store_cell(row, col, 0.0, true);
    mark_data_changed();
    return true;
}

bool zmtable::is_in_range(int row, int col) const
{
    return row >= 0 && row < get_row_count() && col >= 0 && col < get_column_count();
}

bool zmtable::has_any_value() const
{
    return empty_flags_.contains(false);
}

bool zmtable::is_complete() const
{
    return !empty_flags_.contains(true);
}

bool zmtable::has_same_geometry(const zmtablemodel& model) const
{
    return model.get_table_kind() == get_table_kind() && model.get_column_count() == get_column_count() &&
           model.get_row_count() == get_row_count() && same_bits(model.get_x_axis().values, x_axis_.values) &&
           same_bits(model.get_y_axis().values, y_axis_.values);
}

void zmtable::resize_cells()
{
    const qsizetype count = qsizetype(get_column_count()) * get_row_count();
    // Resizing keeps old entries at their flat positions and adds cells that read as 0.0 and not
    // empty, so every caller clears or refills the cells afterwards.
    values_.resize(count);
    empty_flags_.resize(count);
    mark_geometry_changed();
    mark_data_changed();
}

bool zmtable::copy_geometry(const zmtablemodel& model)
{
    assign_axes(model.get_x_axis(), model.get_y_axis());
    resize_cells();
    clear_all_cells();
    mark_data_changed();
    mark_geometry_changed();
    return true;
}

bool zmtable::copy_from(const zmtablemodel& model)
{
    // Copying onto itself would clear the cells before reading them, so it returns at once.
    if (&model == this)
        return true;
    const table_axis x = model.get_x_axis();
    const table_axis y = model.get_y_axis();
    // The axes are always taken (names and precision too); only the cell lists
    // depend on whether the breakpoints changed.
    if (!has_same_geometry(model))
    {
        assign_axes(x, y);
        resize_cells();
    }
    else if (x.name != x_axis_.name || y.name != y_axis_.name || x.precision != x_axis_.precision ||
             y.precision != y_axis_.precision)
    {
        // Same breakpoints but new names or precision: the cell lists keep their size.
        assign_axes(x, y);
        mark_geometry_changed();
    }
    clear_all_cells();
    const int columns = model.get_column_count();
    const int rows = model.get_row_count();
    for (int c = 0; c < columns; ++c)
    {
        for (int r = 0; r < rows; ++r)
        {
            // The source may report more columns or rows than the axes give here; those cells are
            // skipped.
            if (!is_in_range(r, c))
                continue;
            if (model.is_cell_empty(r, c))
                store_cell(r, c, 0.0, true);
            else
                store_cell(r, c, model.get_cell_value(r, c), false);
        }
    }
    mark_data_changed();
    return true;
}

bool zmtable::set_axes(const table_axis& x, const table_axis& y, int method, quint64 options)
{
    // Axes come from files, records and the clipboard: the cell lists are never sized past the budget.
    if (layout_cell_count(x, y) > budgets::table_cells)
        return false;
    switch (method)
    {
    case interpolation_choice::clear_all:
        assign_axes(x, y);
        resize_cells();
        clear_all_cells();
        break;
    case interpolation_choice::overwrite:
    {
        // The lists are copied first because the clear_all call below resizes and clears them.
        const QList<double> old_values = values_;
        const QList<bool> old_empty = empty_flags_;
        const int old_columns = get_column_count();
        const int old_rows = get_row_count();
        set_axes(x, y, interpolation_choice::clear_all, 0);
        for (int c = 0; c < old_columns; ++c)
        {
            for (int r = 0; r < old_rows; ++r)
            {
                // The old lists are indexed row by row with the old column count, so a cell keeps
                // its (row, col) and is dropped where the new table has no such cell. Example:
                // going from 3 columns to 2 loses column 2 of every row.
                const qsizetype old_index = qsizetype(r) * old_columns + c;
                if (!old_empty[old_index] && is_in_range(r, c))
                    store_cell(r, c, old_values[old_index], false);
            }
        }
        break;
    }
    case interpolation_choice::interpolate:
        // Only a table that is 3D before the change is refilled; otherwise the axes and cells stay
        // as they are.
        if (get_table_kind() == table_kind::table_3d)
            interpolate_from(x, y, options);
        break;
    // clear_mismatching and unknown codes change nothing, though both signals still go out.
    default:
        break;
    }
    mark_data_changed();
    mark_geometry_changed();
    return true;
}

void zmtable::interpolate_from(const table_axis& x, const table_axis& y, quint64 options)
{
    // The copy is taken before the clear, so the lookups read the old axes and cells.
    const zmtable old(*this);
    set_axes(x, y, interpolation_choice::clear_all, 0);

    const qint32 algorithm = interpolation_choice::algorithm_of(options);
    // Spline, or any other code, fills nothing and leaves every cell empty.
    if (algorithm == interpolation_choice::bilinear || algorithm == interpolation_choice::nearest_neighbour)
    {
        for (int c = 0; c < get_column_count(); ++c)
        {
            for (int r = 0; r < get_row_count(); ++r)
            {
                const double px = get_x_value(c);
                const double py = get_y_value(r);
                const double v = algorithm == interpolation_choice::bilinear
                                     ? old.interpolate_3d(px, py, true)
                                     : old.lookup_nearest(px, py);
                store_cell(r, c, v, false);
            }
        }
    }

    if (interpolation_choice::tail_of(options) == interpolation_choice::tail_null)
    {
        // These are the old range ends per axis. An old axis without breakpoints gives 0.0 for
        // both ends, so every cell whose breakpoint is not 0 is emptied.
        const double x_first = old.x_axis_.value_at(0);
        const double x_last = old.x_axis_.value_at(old.x_axis_.get_count() - 1);
        const double y_first = old.y_axis_.value_at(0);
        const double y_last = old.y_axis_.value_at(old.y_axis_.get_count() - 1);
        for (int c = 0; c < get_column_count(); ++c)
        {
            for (int r = 0; r < get_row_count(); ++r)
            {
                const double px = get_x_value(c);
                const double py = get_y_value(r);
                // Example: with an old X range from 0 to 100, a new breakpoint at 120 empties that
                // whole column.
                if (px < x_first || px > x_last || py < y_first || py > y_last)
                    store_cell(r, c, 0.0, true);
            }
        }
    }
    mark_geometry_changed();
    mark_data_changed();
}

settings_record zmtable::to_record() const
{
    settings_record record;
    record.tag = QStringLiteral("STOREDTABLE");
    QVariantList data;
    data.reserve(values_.size());
    for (qsizetype i = 0; i < values_.size(); ++i)
        data.append(empty_flags_[i] ? qQNaN() : values_[i]);
    record.set_value(QStringLiteral("2D"), get_table_kind() == table_kind::table_2d);
    record.set_value(QStringLiteral("DAT"), data);
    record.set_value(QStringLiteral("XAXIS"), x_axis_.to_text());
    record.set_value(QStringLiteral("YAXIS"), y_axis_.to_text());
    return record;
}

bool zmtable::from_record(const settings_record& record, qint64 max_cells)
{
    table_axis x;
    table_axis y;
    const bool is_2d = record.get_value(QStringLiteral("2D")).toBool();
    // The X text is read only for a 3D record; a 2D record keeps x empty.
    if (!is_2d && !x.from_text(record.get_value(QStringLiteral("XAXIS")).toString()))
        return false;
    if (!y.from_text(record.get_value(QStringLiteral("YAXIS")).toString()))
        return false;
    // The caller's limit is checked before the budget inside set_axes; the axes are taken and all
    // cells are cleared before the data is read.
    if (layout_cell_count(x, y) > max_cells || !set_axes(x, y, interpolation_choice::clear_all, 0))
        return false;
    const QVariantList data = record.get_value(QStringLiteral("DAT")).toList();
    // A data list of the wrong length leaves the new axes with every cell empty, and the record is
    // refused.
    if (data.size() != values_.size())
    {
        clear_all_cells();
        mark_data_changed();
        return false;
    }
    for (qsizetype i = 0; i < data.size(); ++i)
    {
        // A NaN entry, including one written by to_record, restores an empty cell; an entry that
        // QVariant cannot turn into a number reads as 0.0 and counts as set.
        const double v = data[i].toDouble();
        const bool empty = std::isnan(v);
        values_[i] = empty ? 0.0 : v;
        empty_flags_[i] = empty;
    }
    mark_data_changed();
    emit geometry_changed();
    return true;
}

void zmtable::store_cell(int row, int col, double value, bool empty)
{
    // There is no range check here: every caller either checks is_in_range or walks the table's
    // own extent first.
    const qsizetype i = cell_index(row, col);
    values_[i] = value;
    empty_flags_[i] = empty;
}

void zmtable::clear_all_cells()
{
    values_.fill(0.0);
    empty_flags_.fill(true);
}

void zmtable::assign_axes(const table_axis& x, const table_axis& y)
{
    // Only the axes are taken; the cell lists stay as they are until resize_cells.
    x_axis_ = x;
    y_axis_ = y;
}
