/*
 * Holds an analysis table's settings and cells and serves them through the zmtablemodel interface.
 * Cells are stored column by column and rebuilt, all zero, by reset_cells whenever the axes are
 * set or a record is read. An optional expression over N (the cell average), X and Y is checked by
 * set_equation and evaluated cell by cell by calculate into each cell's calc figure. to_record and
 * from_record keep the settings under fixed keys, and from_record refuses layouts and filter lists
 * over the budgets. The display mode picks which figure of a cell is shown and when a cell counts
 * as empty.
 */
#include "analysis/zmanalysis.h"

#include "datalogs/zmdatalog.h"
#include "seams/budgets.h"
#include "store/settings_record.h"
#include "tables/number_format.h"

#include <muParser.h>

namespace
{
// from_record reads each setting under the same key that to_record writes it, so a key must match
// in both places.
const char* const key_is_2d = "IS2D";
const char* const key_y_axis = "YAXIS";
const char* const key_y_axis_name = "YAXISNAME";
const char* const key_x_axis = "XAXIS";
const char* const key_x_axis_name = "XAXISNAME";
const char* const key_filters = "FILTERS";
const char* const key_method = "METHOD";
const char* const key_display = "DISPLAY";
const char* const key_lag = "LAGFILTER";
const char* const key_minimum_count = "MINCOUNT";
const char* const key_value_column = "DATACOL";
const char* const key_strict_range = "FILTER_EDGES";
const char* const key_equation = "EQUATION";

// The variables of the cell expression, bound to the parser by address.
struct cell_variables
{
    // All three start at 1, so set_equation's trial evaluation runs with N, X and Y at 1.
    double n = 1;
    double x = 1;
    double y = 1;

    // The parser keeps the addresses and reads the fields at each Eval, so calculate only writes
    // new values into the fields between evaluations; the struct must outlive every Eval of that
    // parser.
    void bind(mu::Parser& parser)
    {
        parser.DefineVar("N", &n);
        parser.DefineVar("X", &x);
        parser.DefineVar("Y", &y);
    }
};

QString parser_message(const mu::Parser::exception_type& error)
{
    return QString::fromStdString(error.GetMsg());
}
} // namespace

zmanalysis::zmanalysis() = default;

// Hands the shared check this table's cell budget and the name used in its message.
QString zmanalysis::layout_refusal(const table_axis& x, const table_axis& y)
{
    return ::layout_refusal(x, y, budgets::analysis_cells, QStringLiteral("an analysis"));
}

// Any cells from an earlier run are discarded and rebuilt to the new axes' size.
void zmanalysis::set_axes(const table_axis& x, const table_axis& y)
{
    x_axis_ = x;
    y_axis_ = y;
    reset_cells();
}

// Errors and the equation are cleared before the trial, so a refused text leaves no equation and
// only its parser message in the error list.
bool zmanalysis::set_equation(const QString& text)
{
    errors_.clear();
    equation_.clear();
    try
    {
        mu::Parser parser;
        cell_variables variables;
        variables.bind(parser);
        parser.SetExpr(text.toStdString());
        // Only a parser exception refuses the text; on success the cells are recalculated at once.
        parser.Eval();
    }
    catch (const mu::Parser::exception_type& error)
    {
        errors_.append(parser_message(error));
        return false;
    }
    equation_ = text;
    calculate();
    return true;
}

// The X axis is required only for a 3D table; cells_built_ becomes true only once reset_cells has
// run.
bool zmanalysis::is_configured() const
{
    if (is_3d() && !x_axis_.is_valid())
        return false;
    return y_axis_.is_valid() && !value_column_.isEmpty() && cells_built_;
}

// Writes the found indexes into the stored filters, which sample_walker reads later. It stops at
// the first missing column, leaving earlier filters already resolved; the axis and value columns
// are only checked, not stored.
bool zmanalysis::resolve_columns(const zmdatalog& log)
{
    for (analysis_filter& filter : filters_)
    {
        filter.term1_index = log.get_column_index(filter.term1_column);
        if (filter.term1_index < 0)
            return false;
        if (!filter.term2_static)
        {
            filter.term2_index = log.get_column_index(filter.term2_column);
            if (filter.term2_index < 0)
                return false;
        }
    }
    if (log.get_column_index(y_axis_.name) < 0)
        return false;
    if (is_3d() && log.get_column_index(x_axis_.name) < 0)
        return false;
    return log.get_column_index(value_column_) >= 0;
}

// Size is columns times rows: an X axis of 4 and a Y axis of 3 give 12 cells, a 2D table gives one
// column, and no Y breakpoints give no cells at all.
void zmanalysis::reset_cells()
{
    errors_.clear();
    cells_ = QList<analysis_cell>(qsizetype(get_column_count()) * y_axis_.get_count());
    cells_built_ = true;
    // Errors are cleared with the cells, so anything that reports after a reset must append after
    // this call.
    mark_geometry_changed();
}

void zmanalysis::calculate()
{
    if (!is_configured())
        return;
    // Without an expression every calc figure is set to 0 instead of evaluated.
    if (equation_.isEmpty())
    {
        for (analysis_cell& cell : cells_)
            cell.calc = 0;
        mark_data_changed();
        return;
    }
    try
    {
        mu::Parser parser;
        cell_variables variables;
        variables.bind(parser);
        parser.SetExpr(equation_.toStdString());
        // The expression is parsed once; for each cell only the bound fields change, e.g. column
        // 2, row 1 sets X to the X breakpoint at 2 and Y to the Y breakpoint at 1.
        for (int col = 0; col < get_column_count(); ++col)
        {
            for (int row = 0; row < get_row_count(); ++row)
            {
                analysis_cell& cell = cell_at(col, row);
                variables.n = cell.average();
                variables.x = get_x_value(col);
                variables.y = get_y_value(row);
                cell.calc = parser.Eval();
            }
        }
    }
    catch (const mu::Parser::exception_type& error)
    {
        // Only a restored equation can fail here: it was stored without a check.
        errors_.append(parser_message(error));
        // Every cell is zeroed, including those already evaluated, so the table never mixes
        // results with zeros.
        for (analysis_cell& cell : cells_)
            cell.calc = 0;
    }
    mark_data_changed();
}

settings_record zmanalysis::to_record() const
{
    settings_record record;
    record.set_value(key_is_2d, !is_3d());
    record.set_value(key_y_axis, y_axis_.to_text());
    record.set_value(key_y_axis_name, y_axis_.name);
    // The X axis keys are written only for 3D; IS2D tells from_record whether to read them.
    if (is_3d())
    {
        record.set_value(key_x_axis, x_axis_.to_text());
        record.set_value(key_x_axis_name, x_axis_.name);
    }
    QVariantList packed_filters;
    // Each filter is nested as its own packed record inside one list.
    for (const analysis_filter& filter : filters_)
        packed_filters.append(pack_record(filter.to_record()));
    record.set_value(key_filters, packed_filters);
    record.set_value(key_method, method_);
    record.set_value(key_display, display_mode_);
    record.set_value(key_lag, lag_);
    record.set_value(key_minimum_count, minimum_count_);
    record.set_value(key_value_column, value_column_);
    record.set_value(key_strict_range, strict_range_);
    record.set_value(key_equation, equation_);
    return record;
}

bool zmanalysis::from_record(const settings_record& record)
{
    // A failed parse is ignored: it leaves the axis without values, and the analysis unconfigured.
    y_axis_.from_text(record.get_value(key_y_axis).toString());
    y_axis_.name = record.get_value(key_y_axis_name).toString();
    // A true IS2D clears the X axis, which makes the table 2D.
    if (record.get_value(key_is_2d).toBool())
        x_axis_.clear();
    else
    {
        x_axis_.from_text(record.get_value(key_x_axis).toString());
        x_axis_.name = record.get_value(key_x_axis_name).toString();
    }
    const QVariantList packed_filters = record.get_value(key_filters).toList();
    // The layout is checked before the filter count, so only the first reason found is reported.
    QString refusal = layout_refusal(x_axis_, y_axis_);
    if (refusal.isEmpty() && packed_filters.size() > budgets::analysis_filters)
        refusal = QStringLiteral("The record has %1 filters; an analysis holds at most %2.")
                      .arg(packed_filters.size())
                      .arg(budgets::analysis_filters);

    // Filters are cleared in both cases; a refused record keeps none.
    filters_.clear();
    if (refusal.isEmpty())
    {
        for (const QVariant& element : packed_filters)
        {
            settings_record nested;
            unpack_record(nested, element.toByteArray());
            filters_.append(analysis_filter::from_record(nested));
        }
    }
    else
    {
        // Unconfigured, like axes that do not read: no run takes what is over the budget.
        x_axis_.values.clear();
        y_axis_.values.clear();
    }
    // These are read even from a refused record; a missing key converts to 0, false or an empty
    // string, so a missing METHOD reads as bilinear regression.
    method_ = record.get_value(key_method).toInt();
    display_mode_ = record.get_value(key_display).toInt();
    lag_ = record.get_value(key_lag).toDouble();
    minimum_count_ = record.get_value(key_minimum_count).toInt();
    value_column_ = record.get_value(key_value_column).toString();
    strict_range_ = record.get_value(key_strict_range).toBool();
    equation_ = record.get_value(key_equation).toString();
    // reset_cells clears the error list, so the refusal must be appended after it.
    reset_cells();
    if (refusal.isEmpty())
        return true;
    errors_.append(refusal);
    return false;
}

bool zmanalysis::has_cell(int col, int row) const
{
    // The last test keeps cell_at inside cells_ even when the list's length does not match the
    // axes' product.
    return cells_built_ && col >= 0 && row >= 0 && col < get_column_count() && row < get_row_count() &&
           qsizetype(col) * get_row_count() + row < cells_.size();
}

analysis_cell zmanalysis::get_cell(int col, int row) const
{
    return has_cell(col, row) ? cell_at(col, row) : analysis_cell();
}

table_kind zmanalysis::get_table_kind() const
{
    return is_3d() ? table_kind::table_3d : table_kind::table_2d;
}

int zmanalysis::get_column_count() const
{
    return is_3d() ? x_axis_.get_count() : 1;
}

int zmanalysis::get_row_count() const
{
    return y_axis_.get_count();
}

QString zmanalysis::get_column_label(int col) const
{
    return is_3d() ? format_fixed(x_axis_.value_at(col), x_axis_.get_precision()) : QString();
}

QString zmanalysis::get_row_label(int row) const
{
    return format_fixed(y_axis_.value_at(row), y_axis_.get_precision());
}

double zmanalysis::get_x_value(int col) const
{
    return is_3d() ? x_axis_.value_at(col) : 0.0;
}

double zmanalysis::get_y_value(int row) const
{
    return y_axis_.value_at(row);
}

// Every cell gives the same text whatever its figures; numbers come through get_cell_value.
QString zmanalysis::get_cell_text(int, int) const
{
    return QStringLiteral("ERR");
}

double zmanalysis::shown_figure(const analysis_cell& cell) const
{
    switch (display_mode_)
    {
    case display_min:
        return cell.min;
    case display_max:
        return cell.max;
    case display_avg:
        return cell.average();
    case display_count:
        return cell.count;
    case display_calc:
        return cell.calc;
    // An unknown display code, such as one read from a record, shows 0.
    default:
        return 0;
    }
}

// Takes row before column, while cell_at takes column before row.
double zmanalysis::get_cell_value(int row, int col) const
{
    if (value_column_.isEmpty() || is_cell_empty(row, col))
        return 0;
    return shown_figure(cell_at(col, row));
}

bool zmanalysis::is_cell_empty(int row, int col) const
{
    if (!has_cell(col, row))
        return true;
    // In CALC mode without an expression no cell is shown.
    if (display_mode_ == display_calc && equation_.isEmpty())
        return true;
    const analysis_cell& cell = cell_at(col, row);
    // With a minimum count of 0 or more the last test already covers this, so it only decides when
    // the minimum is negative.
    if (display_mode_ == display_count && cell.count == 0)
        return true;
    // A cell needs more samples than the minimum: with a minimum of 3, a count of 3 is empty and 4
    // is shown.
    return cell.count <= minimum_count_;
}

void zmanalysis::set_display_mode(const QString& name)
{
    // Names are matched exactly, so a lowercase name is ignored like any unknown one.
    static const QHash<QString, int> codes{{QStringLiteral("AVG"), display_avg},
                                           {QStringLiteral("MIN"), display_min},
                                           {QStringLiteral("MAX"), display_max},
                                           {QStringLiteral("COUNT"), display_count},
                                           {QStringLiteral("CALC"), display_calc}};
    const auto found = codes.constFind(name);
    // An unchanged mode sends no change notice.
    if (found == codes.constEnd() || found.value() == display_mode_)
        return;
    display_mode_ = found.value();
    mark_data_changed();
}
