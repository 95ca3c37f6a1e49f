#pragma once

#include "analysis/analysis_cell.h"
#include "analysis/analysis_filter.h"
#include "tables/table_axis.h"
#include "tables/zmtablemodel.h"

#include <QList>
#include <QString>
#include <QStringList>

class regression_model;
class settings_record;
class zmdatalog;

// The table an analysis computes from logs: settings (the log columns that feed X, Y and the
// values, breakpoints, method, filters, lag, minimum count, display mode, expression), one
// accumulator per cell and the errors of the last run. A 3D table when the X axis has
// breakpoints, else a 2D table with one column.
class zmanalysis : public zmtablemodel
{
    Q_OBJECT

public:
    // METHOD codes.
    enum method_code
    {
        bilinear_regression = 0,
        cell_nearest = 1,
        x_linear_regression = 2,
        y_linear_regression = 3,
        cell_left_align = 4,
        right_align = 5 // not implemented
    };

    // DISPLAY codes: the figure of a cell that is shown.
    enum display_code
    {
        display_min = 0,
        display_max = 1,
        display_avg = 2,
        display_count = 3,
        display_calc = 4
    };

    zmanalysis();

    // Settings the analysis module writes directly; none of them marks a change.
    double get_lag() const { return lag_; }
    void set_lag(double value) { lag_ = value; }
    int get_minimum_count() const { return minimum_count_; }
    void set_minimum_count(int value) { minimum_count_ = value; }
    bool get_strict_range() const { return strict_range_; }
    void set_strict_range(bool value) { strict_range_ = value; }
    int get_method() const { return method_; }
    void set_method(int value) { method_ = value; }
    int get_display_code() const { return display_mode_; }

    // Why an analysis cannot take these axes (more cells than the budget); empty when it can.
    static QString layout_refusal(const table_axis& x, const table_axis& y);
    void set_axes(const table_axis& x, const table_axis& y);
    void set_data_column(const QString& name) { value_column_ = name; }
    QString get_data_column() const { return value_column_; }
    void set_filters(const QList<analysis_filter>& list) { filters_ = list; }
    QList<analysis_filter> get_filters() const { return filters_; }
    // Checks the expression with N, X and Y at 1; refused ones leave no equation.
    bool set_equation(const QString& text);
    QString get_equation() const { return equation_; }
    QStringList get_errors() const { return errors_; }

    bool is_configured() const;
    // Binds the filters to this log's columns; false when the log lacks a named column.
    bool resolve_columns(const zmdatalog& log);
    void reset_cells();
    void calculate();
    void analyze(const QList<zmdatalog*>& logs);

    settings_record to_record() const;
    // False, with the reason in the error list, for a record over a budget (cells of the
    // layout, filters): the analysis is then left without breakpoints and filters.
    bool from_record(const settings_record& record);

    // The accumulator of a cell; outside the cells, a zero cell.
    analysis_cell get_cell(int col, int row) const;

    // zmtablemodel
    table_kind get_table_kind() const override;
    int get_column_count() const override;
    int get_row_count() const override;
    QString get_column_label(int col) const override;
    QString get_row_label(int row) const override;
    table_axis get_x_axis() const override { return x_axis_; }
    table_axis get_y_axis() const override { return y_axis_; }
    double get_x_value(int col) const override;
    double get_y_value(int row) const override;
    QString get_x_axis_name() const override { return x_axis_.name; }
    QString get_y_axis_name() const override { return y_axis_.name; }
    QString get_cell_text(int row, int col) const override;
    double get_cell_value(int row, int col) const override;
    bool is_cell_empty(int row, int col) const override;
    void set_display_mode(const QString& name) override;

private:
    bool is_3d() const { return x_axis_.get_count() > 0; }
    bool has_cell(int col, int row) const;
    analysis_cell& cell_at(int col, int row) { return cells_[qsizetype(col) * y_axis_.get_count() + row]; }
    const analysis_cell& cell_at(int col, int row) const
    {
        return cells_[qsizetype(col) * y_axis_.get_count() + row];
    }
    double shown_figure(const analysis_cell& cell) const;

    // The run's drivers, one log each. The regression drivers add the log's samples to a model
    // shared by all logs of the run; fill_from_regression then writes the cells once.
    void bin_nearest_2d(const zmdatalog& log);
    void bin_cells(const zmdatalog& log, axis_search_mode mode);
    bool run_regression(const zmdatalog& log, bool strict, regression_model& model);
    bool run_regression_1d(const zmdatalog& log, bool strict, regression_model& model);
    // Fits the model and writes every cell from it.
    void fill_from_regression(regression_model& model);
    // Runs one log through the driver of the method; false ends the run.
    bool analyze_log(const zmdatalog& log, regression_model* model, bool& model_fed);

    double lag_ = 0;
    int minimum_count_ = 0;
    int display_mode_ = display_avg;
    QStringList errors_;
    bool strict_range_ = false;
    int method_ = cell_nearest;
    QList<analysis_filter> filters_;
    QList<analysis_cell> cells_; // column by column, each column's rows in order
    bool cells_built_ = false;
    table_axis x_axis_;
    table_axis y_axis_;
    QString value_column_;
    QString equation_;
};
