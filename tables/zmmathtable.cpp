/*
 * Computes a read-only table whose cells are one muParser expression over several source tables.
 * The constructor binds one double slot per source, then X, then Y, to the parser. Each cell read
 * writes the cell's breakpoints into X and Y, fills every source slot with a lookup of that source
 * at those breakpoints, and evaluates. set_expression must succeed before any cell has a value.
 * Sources are watched through QPointer and through their change signals, so a deleted source
 * empties every cell.
 */
#include "tables/zmmathtable.h"

#include "seams/budgets.h"
#include "tables/number_format.h"

#include <muParser.h>

#include <algorithm>
#include <limits>

namespace
{
// A table over Y alone has neither lookup of the base: its rows are read directly.
double look_up_along_y(const zmtablemodel& source, double y, int method)
{
    if (source.get_row_count() <= 0)
        return 0.0;
    int row = source.find_y_index(y);
    if (method == zmmathtable::nearest)
    {
        // The lower row only when strictly nearer: half-way goes up.
        if (row > 0 && (source.get_y_value(row) - y) > (y - source.get_y_value(row - 1)))
            --row;
        return source.get_cell_value(row, 0);
    }
    // Lookup codes other than nearest and bilinear give 0.
    if (method != zmmathtable::bilinear)
        return 0.0;
    // At or below the first row, on a row, or past the last: that row's value is held.
    const double upper = source.get_y_value(row);
    if (row == 0 || y >= upper)
        return source.get_cell_value(row, 0);
    return linear_map(source.get_y_value(row - 1), upper, source.get_cell_value(row - 1, 0),
                      source.get_cell_value(row, 0), y);
}

// The source's find_x_index / find_y_index over a copy of its axis: one implicitly
// shared list read directly instead of a virtual call per breakpoint.
int first_at_or_above(const QList<double>& breakpoints, double v)
{
    const auto found =
        std::find_if(breakpoints.cbegin(), breakpoints.cend(), [v](double b) { return b >= v; });
    // Example: breakpoints 0, 10, 20 give 1 for v = 10 and 2 for v = 15. A value past the last
    // breakpoint, or a NaN, gives the last index, and an empty list gives -1.
    return found != breakpoints.cend() ? int(found - breakpoints.cbegin()) : int(breakpoints.size()) - 1;
}

bool is_inside_range(const QList<double>& breakpoints, double v)
{
    // An empty list never limits the range; covers then fails on the -1 index instead.
    return breakpoints.isEmpty() || (v >= breakpoints.first() && v <= breakpoints.last());
}

// Whether `source` has a value at or above the point in each direction, inside its
// breakpoint range; a table over Y alone is read in its one column.
bool covers(const zmtablemodel& source, double x, double y)
{
    const QList<double> rows = source.get_y_axis().values;
    if (!is_inside_range(rows, y))
        return false;
    int col = 0;
    // Only a 2D source skips the X check; it is read in column 0.
    if (source.get_table_kind() != table_kind::table_2d)
    {
        const QList<double> columns = source.get_x_axis().values;
        if (!is_inside_range(columns, x))
            return false;
        col = first_at_or_above(columns, x);
    }
    const int row = first_at_or_above(rows, y);
    return row != -1 && col != -1 && !source.is_cell_empty(row, col);
}
} // namespace

zmmathtable::zmmathtable(const QList<zmtablemodel*>& source_models) : parser_(std::make_unique<mu::Parser>())
{
    for (zmtablemodel* model : source_models)
        sources_.append(model);
    // With more sources than letters the sources are kept, but variables_ stays null and the axes
    // stay empty. The slots are read only through a valid expression, and set_expression never
    // compiles one in this case.
    if (is_too_large())
    {
        // No letter is assigned and nothing is bound: no source can be named.
        errors_.append(QStringLiteral("TABLE COUNT TOO LARGE"));
        return;
    }
    const int count = int(sources_.size());
    // Example: three sources use slots 0 to 2, X uses slot 3 and Y uses slot 4.
    variables_ = std::make_unique<double[]>(count + 2); // zeroed
    try
    {
        for (int i = 0; i < count; ++i)
        {
            // A null source still gets a letter and a slot; it only misses the signal hookups, and
            // has_lost_source then empties every cell.
            if (sources_[i])
            {
                connect(sources_[i], &zmtablemodel::data_changed, this, [this] { mark_data_changed(); });
                // New axes or a restored source change what every cell reads, and the
                // kind and column count follow the sources.
                connect(sources_[i], &zmtablemodel::geometry_changed, this,
                        [this] { mark_geometry_changed(); });
            }
            letters_.append(get_variable_letter(i));
            parser_->DefineVar(get_variable_letter(i).toStdString(), &variables_[i]);
        }
        parser_->DefineVar("X", &variables_[count]);
        parser_->DefineVar("Y", &variables_[count + 1]);
    }
    catch (const mu::Parser::exception_type& error)
    {
        // A parser that refuses a name stops the binding at that point; its message stays in
        // errors_.
        errors_.append(QString::fromStdString(error.GetMsg()));
    }
    // The first source's layout is the default; a null first source leaves both axes empty.
    if (!sources_.isEmpty() && sources_.first())
        copy_geometry_from(*sources_.first());
    mark_data_changed();
}

zmmathtable::~zmmathtable() = default;

bool zmmathtable::set_expression(const QString& text)
{
    expression_valid_ = false;
    // With too many sources the creation error stays and nothing is compiled.
    if (!is_too_large())
    {
        errors_.clear();
        try
        {
            parser_->SetExpr(text.toStdString());
            // The trial evaluation runs on whatever the slots hold: zeros after construction, or
            // the values from the last cell read.
            parser_->Eval();
            expression_valid_ = true;
        }
        catch (const mu::Parser::exception_type& error)
        {
            errors_.append(QString::fromStdString(error.GetMsg()));
        }
    }
    mark_data_changed();
    return expression_valid_;
}

void zmmathtable::set_lookup_method(int code)
{
    method_ = code;
    mark_data_changed();
}

void zmmathtable::set_covered_only(bool on)
{
    covered_only_ = on;
    mark_data_changed();
}

bool zmmathtable::set_geometry(const table_geometry& geometry)
{
    if (layout_cell_count(geometry.x, geometry.y) > budgets::table_cells)
        return false;
    x_axis_ = geometry.x;
    y_axis_ = geometry.y;
    mark_geometry_changed();
    return true;
}

void zmmathtable::copy_geometry_from(const zmtablemodel& model)
{
    // An X axis is taken only while the sources agree on 3D; otherwise the table is one column
    // over Y.
    x_axis_ = has_x_axis() ? model.get_x_axis() : table_axis();
    y_axis_ = model.get_y_axis();
    mark_geometry_changed();
}

void zmmathtable::copy_geometry_from_source(int index)
{
    if (index >= 0 && index < sources_.size() && sources_[index])
        copy_geometry_from(*sources_[index]);
}

QStringList zmmathtable::get_variable_names() const
{
    QStringList names;
    for (const QChar letter : letters_)
        names.append(letter);
    return names;
}

table_kind zmmathtable::get_table_kind() const
{
    // Null sources are skipped. No live source, mixed kinds, or a flat list all give undetermined,
    // which makes is_valid false.
    bool first = true;
    table_kind common = table_kind::undetermined;
    for (const QPointer<zmtablemodel>& source : sources_)
    {
        if (!source)
            continue;
        const table_kind kind = source->get_table_kind();
        if (first)
            common = kind;
        else if (kind != common)
            return table_kind::undetermined;
        first = false;
    }
    return common == table_kind::flat_list ? table_kind::undetermined : common;
}

int zmmathtable::get_column_count() const
{
    return get_table_kind() == table_kind::table_2d ? 1 : x_axis_.get_count();
}

int zmmathtable::get_row_count() const
{
    return y_axis_.get_count();
}

bool zmmathtable::has_common_column_width() const
{
    return true;
}

bool zmmathtable::is_read_only() const
{
    return true;
}

bool zmmathtable::is_valid() const
{
    return get_table_kind() != table_kind::undetermined;
}

QString zmmathtable::get_column_label(int col) const
{
    return has_x_axis() ? format_fixed(x_axis_.value_at(col), x_axis_.get_precision()) : QString();
}

QString zmmathtable::get_row_label(int row) const
{
    return format_fixed(y_axis_.value_at(row), y_axis_.get_precision());
}

table_axis zmmathtable::get_x_axis() const
{
    return has_x_axis() ? x_axis_ : table_axis();
}

table_axis zmmathtable::get_y_axis() const
{
    return y_axis_;
}

double zmmathtable::get_x_value(int col) const
{
    return has_x_axis() ? x_axis_.value_at(col) : 0.0;
}

double zmmathtable::get_y_value(int row) const
{
    return y_axis_.value_at(row);
}

QString zmmathtable::get_cell_text(int, int) const
{
    return QString();
}

double zmmathtable::get_cell_value(int row, int col) const
{
    // These checks come before any slot is touched, which also keeps a too-large table, which has
    // no slots, from reading them.
    if (!expression_valid_ || !is_inside(row, col) || has_lost_source())
        return 0.0;
    const double x = get_x_value(col);
    const double y = get_y_value(row);
    if (covered_only_ && is_outside_sources(x, y))
        return 0.0;
    const int count = int(sources_.size());
    // Each read overwrites the shared slots, so the expression sees only this cell's lookups; a
    // failing evaluation gives NaN rather than 0.
    for (int i = 0; i < count; ++i)
        variables_[i] = look_up(*sources_[i], x, y);
    variables_[count] = x;
    variables_[count + 1] = y;
    try
    {
        return parser_->Eval();
    }
    catch (const mu::Parser::exception_type&)
    {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

bool zmmathtable::is_cell_empty(int row, int col) const
{
    if (!expression_valid_ || !is_inside(row, col) || has_lost_source())
        return true;
    // A cell is empty exactly where get_cell_value skips evaluation.
    return covered_only_ && is_outside_sources(get_x_value(col), get_y_value(row));
}

void zmmathtable::set_display_mode(const QString&) {}

bool zmmathtable::has_lost_source() const
{
    // A QPointer turns null when its source is deleted; a source that was passed as null counts
    // too.
    return std::any_of(sources_.cbegin(), sources_.cend(),
                       [](const QPointer<zmtablemodel>& source) { return source.isNull(); });
}

bool zmmathtable::is_outside_sources(double x, double y) const
{
    for (const QPointer<zmtablemodel>& source : sources_)
    {
        // Null sources are skipped here; has_lost_source handles them earlier in the cell reads.
        if (source && !covers(*source, x, y))
            return true;
    }
    return false;
}

double zmmathtable::look_up(const zmtablemodel& source, double x, double y) const
{
    switch (source.get_table_kind())
    {
    case table_kind::table_3d:
        // For a 3D source, lookup codes other than bilinear and nearest give 0.
        if (method_ == bilinear)
            return source.interpolate_3d(x, y, true);
        return method_ == nearest ? source.lookup_nearest(x, y) : 0.0;
    case table_kind::table_2d:
        return look_up_along_y(source, y, method_);
    default:
        // A source of any other kind contributes 0.
        return 0.0;
    }
}
