#pragma once

#include "analysis/breakpoint_lookup.h"
#include "analysis/regression_line.h"
#include "tables/table_axis.h"

#include <QList>

// Piecewise least-squares lines over a table: one row line per Y breakpoint running along X,
// one column line per X breakpoint running along Y, or a single column line over Y for a
// table without X axis. Fill with samples, fit once, then ask cell by cell.
class regression_model
{
public:
    enum line_mode
    {
        rows_only = 0,
        columns_only = 1,
        rows_and_columns = 2
    };

    regression_model(const table_axis& x_axis, const table_axis& y_axis, int mode);
    explicit regression_model(const table_axis& y_axis);

    void add_sample(double x, double y, double z);
    void add_sample(double y, double z);
    void fit();

    bool is_cell_empty(int col, int row) const;
    double get_value(int col, int row) const;
    double get_min(int col, int row) const;
    double get_max(int col, int row) const;
    int get_residual(int col, int row) const;

    bool is_cell_empty(int row) const { return is_cell_empty(0, row); }
    double get_value(int row) const { return get_value(0, row); }
    double get_min(int row) const { return get_min(0, row); }
    double get_max(int row) const { return get_max(0, row); }
    int get_sample_count(int row) const;

private:
    // The lines that serve a cell and where each is asked: the row line at X, the column line at Y.
    struct cell_lines
    {
        const regression_line* line[2] = {nullptr, nullptr}; // not owned
        double at[2] = {0, 0};
        int count = 0;
    };

    bool uses_rows() const { return mode_ != columns_only; }
    bool uses_columns() const { return mode_ != rows_only; }
    double cell_x(int col) const;
    // The fitted lines that are good at the cell.
    cell_lines used_lines(int col, int row) const;
    // Folds the smallest or largest samples of the segments that served the cell's value.
    template <typename Pick> double fold_contributors(int col, int row, double start, Pick pick) const;

    table_axis x_axis_;
    table_axis y_axis_;
    breakpoint_lookup x_lookup_;
    breakpoint_lookup y_lookup_;
    bool fitted_ = false;
    QList<regression_line> row_lines_;
    QList<regression_line> column_lines_;
    int mode_ = rows_and_columns;
};
