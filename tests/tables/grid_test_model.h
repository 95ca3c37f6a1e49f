/*
 * In-memory zmtablemodel for grid view tests, whose shape comes from the constructor or set_counts
 * and whose labels, names, widths and flags are public fields. Cells live in a hash keyed by row
 * and column, so a cell is empty until set_cell_value or fill puts a value there, and clear_cell
 * takes it out again. Writes through set_cell_value and clear_cell signal data_changed, set_counts
 * signals geometry_changed, and assigning the public fields signals nothing.
 */
#pragma once

#include "tables/zmtablemodel.h"

#include <QHash>

// An in-memory model for the grid view tests: any kind, axis names, column
// widths, read-only or writable, cells that are empty until set.
class grid_test_model : public zmtablemodel
{
public:
    grid_test_model(int rows, int columns, table_kind kind = table_kind::table_3d)
        : rows_(rows), columns_(columns), kind_(kind)
    {
    }

    table_kind get_table_kind() const override { return kind_; }
    int get_column_count() const override { return columns_; }
    int get_row_count() const override { return rows_; }
    // A common width holds only while column_widths is empty; with any entry, each column is asked
    // through get_column_width.
    bool has_common_column_width() const override { return column_widths.isEmpty(); }
    bool is_read_only() const override { return read_only; }
    // valid can only narrow the base class's answer, never widen it.
    bool is_valid() const override { return valid && zmtablemodel::is_valid(); }
    QString get_column_label(int col) const override
    {
        // A missing label falls back to the index as text, so column 3 reads "3".
        return column_labels.value(col, QString::number(col));
    }
    QString get_row_label(int row) const override { return row_labels.value(row, QString::number(row)); }
    // Columns past the end of the list answer 0.
    int get_column_width(int col) const override { return column_widths.value(col); }
    QString get_x_axis_name() const override { return x_name; }
    QString get_y_axis_name() const override { return y_name; }
    QString get_cell_text(int row, int col) const override
    {
        // Empty cells show as empty text rather than as 0.
        return is_cell_empty(row, col) ? QString() : QString::number(get_cell_value(row, col));
    }
    // An unset cell reads 0.
    double get_cell_value(int row, int col) const override { return cells_.value(key(row, col)); }
    bool is_cell_empty(int row, int col) const override { return !cells_.contains(key(row, col)); }
    bool set_cell_value(double value, int row, int col) override
    {
        // Writes outside the grid fail and emit nothing.
        if (!inside(row, col))
            return false;
        cells_.insert(key(row, col), value);
        mark_data_changed();
        return true;
    }
    bool clear_cell(int row, int col) override
    {
        if (!inside(row, col))
            return false;
        // Removing a cell that was never set still succeeds and still marks the data changed.
        cells_.remove(key(row, col));
        mark_data_changed();
        return true;
    }

    void set_counts(int rows, int columns)
    {
        rows_ = rows;
        columns_ = columns;
        // Cells outside the new counts stay in the hash and show again if the counts grow back
        // over them.
        mark_geometry_changed();
    }
    // Every cell gets row * 10 + col.
    void fill()
    {
        // Emits no signal; cell (2, 3), for example, gets 23.
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c)
                cells_.insert(key(r, c), r * 10 + c);
    }
    int connected_views() const
    {
        // Sums the receivers of all three signals, so a view connected once to each of them adds
        // 3.
        return receivers(SIGNAL(data_changed())) + receivers(SIGNAL(geometry_changed())) +
               receivers(SIGNAL(selection_changed()));
    }

    QString x_name;
    QString y_name;
    QStringList column_labels;
    QStringList row_labels;
    QList<int> column_widths; // empty: one common width
    bool read_only = false;
    bool valid = true;

private:
    bool inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < columns_; }
    // Row in the high 32 bits and column in the low; the quint32 cast keeps a negative column from
    // spilling into the high bits. For example, (1, 2) gives 0x100000002.
    static qint64 key(int row, int col) { return (qint64(row) << 32) | quint32(col); }

    int rows_;
    int columns_;
    table_kind kind_;
    QHash<qint64, double> cells_;
};
