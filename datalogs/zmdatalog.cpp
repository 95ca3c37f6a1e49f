#include "datalogs/zmdatalog.h"

#include "datalogs/log_reader.h"
#include "tables/number_format.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>

zmdatalog::zmdatalog() : fields(std::make_shared<log_fields>()) {}

zmdatalog::zmdatalog(const zmdatalog& source)
    : zmtablemodel(), time_column(source.time_column), log_name(source.log_name), fields(source.fields),
      widths(source.widths), file_column_count(source.file_column_count), record_count(source.record_count),
      format(source.format), names(source.names), name_index(source.name_index),
      dynamic_values(source.dynamic_values), dynamic_names(source.dynamic_names),
      dynamic_widths(source.dynamic_widths)
{
}

zmdatalog::~zmdatalog() = default;

table_kind zmdatalog::get_table_kind() const
{
    return table_kind::flat_list;
}

int zmdatalog::get_column_count() const
{
    return file_column_count + int(dynamic_names.size());
}

int zmdatalog::get_row_count() const
{
    return record_count;
}

bool zmdatalog::has_common_column_width() const
{
    return false;
}

QString zmdatalog::get_column_label(int col) const
{
    if (is_file_column(col))
        return fields->header().at(col);
    if (is_dynamic_column(col))
        return dynamic_names.at(col - file_column_count);
    return QString();
}

int zmdatalog::get_column_width(int col) const
{
    if (is_file_column(col))
        return widths.value(col);
    if (is_dynamic_column(col))
        return dynamic_widths.at(col - file_column_count);
    return 0;
}

QString zmdatalog::get_x_axis_name() const
{
    return log_name;
}

QString zmdatalog::get_y_axis_name() const
{
    return QString();
}

QList<double> zmdatalog::get_all_values() const
{
    return {};
}

QString zmdatalog::get_cell_text(int row, int col) const
{
    if (row < 0 || row >= record_count)
        return QString();
    if (is_file_column(col))
        return fields->text(qsizetype(row) * file_column_count + col);
    if (is_dynamic_column(col))
        return format_g6(dynamic_values.at(col - file_column_count).value(row));
    return QString();
}

double zmdatalog::get_cell_value(int row, int col) const
{
    if (row < 0 || row >= record_count)
        return 0.0;
    if (is_file_column(col))
        return fields->column_values().at(col).at(row);
    if (is_dynamic_column(col))
        return dynamic_values.at(col - file_column_count).at(row);
    return 0.0;
}

void zmdatalog::set_format(char separator, int header_line, int data_line, bool lenient,
                           bool boolean_translation, int max_line, const QString& time_column_name)
{
    format.separator = separator;
    format.header_line = header_line;
    format.data_line = data_line;
    format.lenient = lenient;
    format.boolean_translation = boolean_translation;
    format.max_line = max_line == -1 ? INT_MAX : max_line;
    format.time_column_name = time_column_name;
}

void zmdatalog::set_log_name(const QString& name)
{
    log_name = name;
}

bool zmdatalog::load_file(const QString& path)
{
    if (loading)
        return false;
    const QScopedValueRollback<bool> running(loading, true);
    errors.clear();
    names.clear();
    name_index.clear();
    widths.clear();
    time_column = -1;

    file = std::make_unique<QFile>(path);
    const bool opened = file->open(QIODevice::ReadOnly);
    clear_fields();
    if (!opened)
    {
        errors.append(file->errorString());
        return false;
    }
    const qint64 file_size = file->size();
    if (!parse_csv(*file, !format.lenient, format.separator, format.max_line, errors, quint64(file_size)))
    {
        errors.append(QStringLiteral("General parser error"));
        clear_fields();
        return false;
    }
    if (file_column_count == -1)
    {
        errors.append(QStringLiteral("Parser found no columns."));
        return false;
    }
    record_count = int(std::min<qsizetype>(fields->field_count() / file_column_count, INT_MAX));
    if (record_count <= 0)
    {
        errors.append(QStringLiteral("Parser found no data."));
        return false;
    }
    widths = fields->column_widths();
    index_names();
    // An empty name means no time column; it must not pick an empty-named column.
    time_column = format.time_column_name.isEmpty() ? -1 : get_column_index(format.time_column_name);
    mark_geometry_changed();
    mark_data_changed();
    return true;
}

bool zmdatalog::parse_csv(QIODevice& stream, bool strict, char separator, int max_line,
                          QStringList& parse_errors, quint64 file_size)
{
    if (format.header_line >= format.data_line)
    {
        parse_errors.append(QStringLiteral("Header must come before data."));
        return false;
    }
    file_column_count = -1;
    const qint64 size = qint64(std::min<quint64>(file_size, LLONG_MAX));
    const std::unique_ptr<parse_progress> progress = make_parse_progress(size);
    const log_read_options options{separator, format.header_line, format.data_line, strict, max_line};
    auto loaded = std::make_shared<log_fields>();
    int columns = -1;
    const bool ok = read_log(stream, size, options, format.boolean_translation, *progress, parse_errors,
                             *loaded, columns);
    fields = std::move(loaded);
    file_column_count = columns;
    return ok;
}

void zmdatalog::clear_fields()
{
    file_column_count = -1;
    record_count = -1;
    fields = std::make_shared<log_fields>();
}

void zmdatalog::index_names()
{
    names = fields->header();
    for (int col = 0; col < names.size(); ++col)
        name_index.insert(names.at(col), col); // a later equal name wins
}

int zmdatalog::get_column_index(const QString& name) const
{
    const auto found = name_index.constFind(name);
    if (found != name_index.constEnd())
        return found.value();
    const qsizetype dynamic = dynamic_names.indexOf(name);
    return dynamic < 0 ? -1 : file_column_count + int(dynamic);
}

QStringList zmdatalog::get_column_names(bool file_columns_only) const
{
    return file_columns_only ? names : names + dynamic_names;
}

QList<double> zmdatalog::get_column_data(int col) const
{
    if (is_dynamic_column(col))
        return dynamic_values.at(col - file_column_count);
    if (!is_file_column(col))
        return {};
    return fields->column_values().at(col);
}

const double* zmdatalog::column_numbers(int col) const
{
    if (is_dynamic_column(col))
        return dynamic_values.at(col - file_column_count).constData();
    return is_file_column(col) ? fields->column_values().at(col).constData() : nullptr;
}

int zmdatalog::find_lag_row(int row, double lag) const
{
    if (row < 0 || row >= record_count || std::isnan(lag))
        return -1;
    if (lag == 0.0)
        return row;
    if (time_column < 0)
    {
        // Truncated toward zero; compared in double so that a huge lag never
        // converts.
        const double target = std::trunc(double(row) + lag);
        return target >= 0.0 && target < double(record_count) ? int(target) : -1;
    }
    const double target = get_cell_value(row, time_column) + lag;
    if (lag > 0.0)
    {
        for (int r = row; r < record_count; ++r)
        {
            if (get_cell_value(r, time_column) >= target)
                return r;
        }
        return -1;
    }
    for (int r = row; r >= 0; --r)
    {
        if (get_cell_value(r, time_column) <= target)
            return r;
    }
    return -1;
}

QStringList get_common_columns(const QList<zmdatalog*>& logs)
{
    QStringList common;
    QSet<QString> seen;
    for (const zmdatalog* log : logs)
    {
        for (const QString& name : log->get_column_names(false))
        {
            if (seen.contains(name))
                continue;
            seen.insert(name);
            const bool everywhere =
                std::all_of(logs.begin(), logs.end(),
                            [&name](const zmdatalog* other) { return other->get_column_index(name) != -1; });
            if (everywhere)
                common.append(name);
        }
    }
    return common;
}
