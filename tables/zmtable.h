#pragma once

#include "seams/budgets.h"
#include "tables/zmtablemodel.h"

class settings_record;

// The editable table: a grid of numbers over an X and a Y axis (or over Y alone) in
// which each cell holds a value or is empty. Re-lays itself out when its axes change
// and has a stored form, the STOREDTABLE record.
class zmtable final : public zmtablemodel
{
    Q_OBJECT

public:
    zmtable();
    // A deep copy through `copy_from`.
    zmtable(const zmtable& other);

    table_kind get_table_kind() const override;
    int get_column_count() const override;
    int get_row_count() const override;
    bool is_read_only() const override;
    QString get_column_label(int col) const override;
    QString get_row_label(int row) const override;
    table_axis get_x_axis() const override;
    table_axis get_y_axis() const override;
    // Same answers as the base, without copying an axis per lookup step.
    double get_x_value(int col) const override;
    double get_y_value(int row) const override;
    QString get_x_axis_name() const override;
    QString get_y_axis_name() const override;
    QString get_cell_text(int row, int col) const override;
    double get_cell_value(int row, int col) const override;
    bool is_cell_empty(int row, int col) const override;
    bool set_cell_value(double value, int row, int col) override;
    bool clear_cell(int row, int col) override;

    bool is_in_range(int row, int col) const;
    bool has_any_value() const;
    bool is_complete() const;
    // Kind, counts and bit-identical breakpoints; names and precisions are not compared.
    bool has_same_geometry(const zmtablemodel& model) const;

    // Both cell lists to column count x row count entries, kept in storage order.
    void resize_cells();
    // The model's axes with every cell empty.
    bool copy_geometry(const zmtablemodel& model);
    // The model's axes (names and precision included), values and empty cells.
    bool copy_from(const zmtablemodel& model);

    // `method` and `options` are `interpolation_choice` codes (options from `options()`).
    // False, with nothing changed, for axes of more than `budgets::table_cells` cells.
    bool set_axes(const table_axis& x, const table_axis& y, int method, quint64 options);

    // The STOREDTABLE record; the caller names it.
    settings_record to_record() const;
    // False with the table untouched for unreadable, non-increasing or oversized axes
    // (more cells than `max_cells`, or than `budgets::table_cells`); false with the new axes
    // and every cell empty for a value list of the wrong length.
    bool from_record(const settings_record& record, qint64 max_cells = budgets::table_cells);

private:
    // Method "interpolate" of `set_axes`, which has checked the new axes.
    void interpolate_from(const table_axis& x, const table_axis& y, quint64 options);
    qsizetype cell_index(int row, int col) const { return qsizetype(row) * get_column_count() + col; }
    void store_cell(int row, int col, double value, bool empty);
    void clear_all_cells();
    void assign_axes(const table_axis& x, const table_axis& y);

    QList<double> values_;    // row-major; an empty cell holds 0
    QList<bool> empty_flags_; // parallel to values
    table_axis x_axis_;       // no breakpoints for a table over Y alone
    table_axis y_axis_;
};
