/*
 * Keeps regression lines over a table according to the mode: row lines (one per Y breakpoint,
 * running along X) and column lines (one per X breakpoint, running along Y). Each sample goes to
 * the line of its nearest breakpoint, found through breakpoint_lookup. After fit, a cell's value
 * is the average of the predictions of the lines that are good at the cell's X and Y, and its min
 * and max come from the segments that served those predictions. Value, min, max and emptiness
 * queries before fit find no lines. The one-axis constructor keeps a single column line and is fed
 * by the two-argument add_sample.
 */
#include "analysis/regression_model.h"

#include "analysis/numeric_cast.h"

#include <algorithm>
#include <cmath>
#include <limits>

regression_model::regression_model(const table_axis& x_axis, const table_axis& y_axis, int mode)
    : x_axis_(x_axis), y_axis_(y_axis), x_lookup_(x_axis.values), y_lookup_(y_axis.values), mode_(mode)
{
    if (uses_rows())
    {
        row_lines_ = QList<regression_line>(y_axis_.get_count());
        for (regression_line& line : row_lines_)
            line.set_axis(x_axis_.values);
    }
    if (uses_columns())
    {
        column_lines_ = QList<regression_line>(x_axis_.get_count());
        for (regression_line& line : column_lines_)
            line.set_axis(y_axis_.values);
    }
}

// x_axis_ stays default and x_lookup_ holds no breakpoints.
regression_model::regression_model(const table_axis& y_axis)
    : y_axis_(y_axis), x_lookup_(QList<double>()), y_lookup_(y_axis.values), mode_(columns_only)
{
    column_lines_ = QList<regression_line>(1);
    column_lines_[0].set_axis(y_axis_.values);
}

void regression_model::add_sample(double x, double y, double z)
{
    if (uses_rows() && !row_lines_.isEmpty())
        row_lines_[y_lookup_.find_index(y, axis_search_mode::nearest)].add_sample(x, z);
    if (uses_columns() && !column_lines_.isEmpty())
        column_lines_[x_lookup_.find_index(x, axis_search_mode::nearest)].add_sample(y, z);
}

void regression_model::add_sample(double y, double z)
{
    column_lines_[0].add_sample(y, z);
}

void regression_model::fit()
{
    for (regression_line& line : row_lines_)
        line.fit();
    for (regression_line& line : column_lines_)
        line.fit();
    fitted_ = true;
}

double regression_model::cell_x(int col) const
{
    return x_axis_.value_at(col);
}

regression_model::cell_lines regression_model::used_lines(int col, int row) const
{
    cell_lines used;
    if (!fitted_)
        return used;
    const double y = y_axis_.value_at(row);
    const auto take = [&used](const regression_line& line, double at)
    {
        if (line.is_good_at(at))
        {
            used.line[used.count] = &line;
            used.at[used.count] = at;
            ++used.count;
        }
    };
    // The row line is asked at the cell's X, the column line at its Y.
    if (uses_rows() && row >= 0 && row < row_lines_.size())
        take(row_lines_[row], cell_x(col));
    // Without X breakpoints there is a single column line, index 0, whatever col is.
    const int column_line = x_axis_.get_count() > 0 ? col : 0;
    if (uses_columns() && column_line >= 0 && column_line < column_lines_.size())
        take(column_lines_[column_line], y);
    return used;
}

bool regression_model::is_cell_empty(int col, int row) const
{
    return used_lines(col, row).count == 0;
}

double regression_model::get_value(int col, int row) const
{
    const cell_lines used = used_lines(col, row);
    if (used.count == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < used.count; ++i)
        sum += used.line[i]->predict_at(used.at[i]);
    // A NaN prediction makes the cell 0 instead of spreading.
    if (std::isnan(sum))
        return 0;
    return sum / used.count;
}

template <typename Pick>
double regression_model::fold_contributors(int col, int row, double start, Pick pick) const
{
    double result = start;
    const cell_lines used = used_lines(col, row);
    for (int i = 0; i < used.count; ++i)
    {
        const regression_line::contributors found = used.line[i]->find_contributors(used.at[i]);
        for (int k = 0; k < found.count; ++k)
            result = pick(result, used.line[i]->segment_at(found.index[k]));
    }
    return result;
}

double regression_model::get_min(int col, int row) const
{
    // When no segment serves the cell the start value comes back, here the largest double (and the
    // lowest for get_max).
    return fold_contributors(col, row, std::numeric_limits<double>::max(),
                             [](double v, const regression_segment& s) { return std::min(v, s.get_min()); });
}

double regression_model::get_max(int col, int row) const
{
    return fold_contributors(col, row, std::numeric_limits<double>::lowest(),
                             [](double v, const regression_segment& s) { return std::max(v, s.get_max()); });
}

int regression_model::get_residual(int col, int row) const
{
    const double x = cell_x(col);
    const double y = y_axis_.value_at(row);
    // A degenerate segment has no residual; it adds nothing rather than spoiling the sum.
    const auto residual = [](const regression_line& line, double at)
    {
        if (line.get_segment_count() == 0)
            return 0.0;
        // The residual is that of the owning segment alone, taken without the good-segment test.
        const double r = line.segment_at(line.find_segment(at)).residual_sum();
        return std::isfinite(r) ? r : 0.0;
    };
    double sum = 0;
    if (uses_rows() && row >= 0 && row < row_lines_.size())
        sum += residual(row_lines_[row], x);
    if (uses_columns() && col >= 0 && col < column_lines_.size())
        sum += residual(column_lines_[col], y);
    // The summed residual is truncated and clamped, so 2.7 gives 2.
    return saturating_int(sum);
}

int regression_model::get_sample_count(int row) const
{
    if (!fitted_ || column_lines_.isEmpty())
        return 0;
    const regression_line& line = column_lines_[0];
    const double y = y_axis_.value_at(row);
    if (!line.is_good_at(y))
        return 0;
    // The count is that of the owning segment, even when only its neighbour made the line good at
    // y.
    return line.segment_at(line.find_segment(y)).get_sample_count();
}
