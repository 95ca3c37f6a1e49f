// The run: records of logs into cells, by binning or by the regression model.
#include "analysis/breakpoint_lookup.h"
#include "analysis/regression_model.h"
#include "analysis/sample_walker.h"
#include "analysis/zmanalysis.h"
#include "datalogs/zmdatalog.h"

#include <memory>
#include <optional>

namespace
{
const char* const invalid_2d_method = "Invalid analysis mode for 2d table.";
const char* const right_align_missing = "Right alignment is not yet implemented because I have not had time.";

// The model a regression method fits, or null for binning methods and axes too short for lines.
std::unique_ptr<regression_model> make_regression_model(int method, const table_axis& x, const table_axis& y)
{
    // In 2D only Y linear regression gets a model, and only with at least two Y breakpoints.
    if (x.get_count() == 0)
    {
        if (method != zmanalysis::y_linear_regression || y.get_count() < 2)
            return nullptr;
        return std::make_unique<regression_model>(y);
    }
    // In 3D both axes need two breakpoints; binning and other codes get no model.
    if (x.get_count() < 2 || y.get_count() < 2)
        return nullptr;
    switch (method)
    {
    case zmanalysis::bilinear_regression:
        return std::make_unique<regression_model>(x, y, regression_model::rows_and_columns);
    case zmanalysis::x_linear_regression:
        return std::make_unique<regression_model>(x, y, regression_model::rows_only);
    case zmanalysis::y_linear_regression:
        return std::make_unique<regression_model>(x, y, regression_model::columns_only);
    default:
        return nullptr;
    }
}

// The samples of a log, when it has the columns named by label (the X column only for a 3D table).
std::optional<sample_walker> walk_log(const zmdatalog& log, const QList<analysis_filter>& filters, double lag,
                                      const table_axis& x, const table_axis& y, const QString& value_column)
{
    const bool with_x = x.get_count() > 0;
    // An X index of -1 makes the walker read every x as 0.
    const int x_column = with_x ? log.find_column(x.name) : -1;
    const int y_column = log.find_column(y.name);
    const int value_column_index = log.find_column(value_column);
    std::optional<sample_walker> walker;
    // If any needed column is missing the optional stays empty, so the log adds nothing and the
    // regression drivers report false.
    if ((!with_x || x_column >= 0) && y_column >= 0 && value_column_index >= 0)
        walker.emplace(log, filters, lag, x_column, y_column, value_column_index);
    return walker;
}

// Treats the first breakpoint as the low end and the last as the high end, inclusive: on an axis
// from 1000 to 6000, 6000 is inside and 6000.1 is outside. The axis must not be empty.
bool outside(double v, const table_axis& axis)
{
    return v < axis.values.first() || v > axis.values.last();
}
} // namespace

void zmanalysis::analyze(const QList<zmdatalog*>& logs)
{
    // The reset comes first, so cells and errors of a previous run are gone even when the run
    // stops early.
    reset_cells();
    if (!is_configured() || y_axis_.name.isEmpty() || (is_3d() && x_axis_.name.isEmpty()))
        return;
    // One model for all logs, fitted once after the last.
    const std::unique_ptr<regression_model> model = make_regression_model(method_, x_axis_, y_axis_);
    bool model_fed = false;
    for (const zmdatalog* log : logs)
    {
        // This must precede the walk: it fills the filter indexes that sample_walker binds. A log
        // lacking a column is reported and skipped while the other logs still run.
        if (!resolve_columns(*log))
        {
            errors_.append(QStringLiteral("Could not refactor for log ") + log->get_log_name());
            continue;
        }
        // False comes only for a method a 2D table cannot take; the run then ends with the zeroed
        // cells and no calculation.
        if (!analyze_log(*log, model.get(), model_fed))
            return;
    }
    // Fitted once after every log, so each line uses the samples of all logs; nothing is written
    // when no log had the needed columns.
    if (model_fed)
        fill_from_regression(*model);
    // Runs after the cells are filled so the expression sees the final averages.
    calculate();
    mark_data_changed();
}

bool zmanalysis::analyze_log(const zmdatalog& log, regression_model* model, bool& model_fed)
{
    if (!is_3d())
    {
        // A 2D table takes only nearest binning and Y linear regression.
        switch (method_)
        {
        case cell_nearest:
            bin_nearest_2d(log);
            return true;
        case y_linear_regression:
            // Without a model (too few Y breakpoints) the log is passed over with no error.
            if (model)
                model_fed = run_regression_1d(log, strict_range_, *model) || model_fed;
            return true;
        default:
            errors_.append(QString::fromLatin1(invalid_2d_method));
            return false;
        }
    }
    switch (method_)
    {
    case bilinear_regression:
    case x_linear_regression:
    case y_linear_regression:
        if (model)
            model_fed = run_regression(log, strict_range_, *model) || model_fed;
        break;
    case cell_nearest:
        bin_cells(log, axis_search_mode::nearest);
        break;
    case cell_left_align:
        bin_cells(log, axis_search_mode::lower);
        break;
    // The message is added once per log and the run goes on; unknown codes add nothing.
    case right_align:
        errors_.append(QString::fromLatin1(right_align_missing));
        break;
    default:
        break;
    }
    return true;
}

void zmanalysis::bin_nearest_2d(const zmdatalog& log)
{
    std::optional<sample_walker> walker = walk_log(log, filters_, lag_, x_axis_, y_axis_, value_column_);
    if (!walker)
        return;
    const breakpoint_lookup rows(y_axis_.values);
    // A 2D table has one column, so every sample goes to column 0.
    walker->for_each([&](double, double y, double v)
                     { cell_at(0, rows.find_index(y, axis_search_mode::nearest)).add_sample(v); });
}

void zmanalysis::bin_cells(const zmdatalog& log, axis_search_mode mode)
{
    std::optional<sample_walker> walker = walk_log(log, filters_, lag_, x_axis_, y_axis_, value_column_);
    if (!walker)
        return;
    const breakpoint_lookup columns(x_axis_.values);
    const breakpoint_lookup rows(y_axis_.values);
    // Nearest mode picks the closest breakpoint on each axis, lower mode the one at or below the
    // value.
    walker->for_each([&](double x, double y, double v)
                     { cell_at(columns.find_index(x, mode), rows.find_index(y, mode)).add_sample(v); });
}

bool zmanalysis::run_regression(const zmdatalog& log, bool strict, regression_model& model)
{
    std::optional<sample_walker> walker = walk_log(log, filters_, lag_, x_axis_, y_axis_, value_column_);
    if (!walker)
        return false;
    walker->for_each(
        [&](double x, double y, double v)
        {
            // Strict range drops samples beyond either axis; otherwise the model takes them as
            // they are.
            if (strict && (outside(x, x_axis_) || outside(y, y_axis_)))
                return;
            model.add_sample(x, y, v);
        });
    // True means the log had its columns, even if every sample was filtered or dropped.
    return true;
}

bool zmanalysis::run_regression_1d(const zmdatalog& log, bool strict, regression_model& model)
{
    std::optional<sample_walker> walker = walk_log(log, filters_, lag_, x_axis_, y_axis_, value_column_);
    if (!walker)
        return false;
    walker->for_each(
        [&](double, double y, double v)
        {
            if (strict && outside(y, y_axis_))
                return;
            model.add_sample(y, v);
        });
    return true;
}

void zmanalysis::fill_from_regression(regression_model& model)
{
    model.fit();
    for (int col = 0; col < get_column_count(); ++col)
    {
        for (int row = 0; row < get_row_count(); ++row)
        {
            analysis_cell& cell = cell_at(col, row);
            // Empty cells are zeroed; in 3D the second figure passed to fix is the residual, in 2D
            // the sample count.
            if (is_3d() ? model.is_cell_empty(col, row) : model.is_cell_empty(row))
                cell.zero();
            else if (is_3d())
                cell.fix(model.get_value(col, row), model.get_residual(col, row), model.get_min(col, row),
                         model.get_max(col, row));
            else
                cell.fix(model.get_value(row), model.get_sample_count(row), model.get_min(row),
                         model.get_max(row));
        }
    }
}
