/*
 * Serves one log as a table model whose columns are the file's columns followed by the dynamic
 * columns. load_file resets the model, opens the file and lets parse_csv run read_log into a fresh
 * log_fields, then derives the record count, widths, name index and time column from it. File
 * cells come from fields_ in record-major order, dynamic ones from dynamic_values_. Copies share
 * fields_ through a shared pointer, so a load replaces it instead of changing it.
 */
#include "datalogs/zmdatalog.h"

#include "datalogs/log_reader.h"
#include "tables/number_format.h"

#include <QScopedValueRollback>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>

zmdatalog::zmdatalog() : fields_(std::make_shared<log_fields>()) {}

// The base is default-constructed; errors, the file, the loading flag and the last dynamic pass's
// errors and dropped names start empty.
zmdatalog::zmdatalog(const zmdatalog& source)
    : zmtablemodel(), time_column_(source.time_column_), log_name_(source.log_name_), fields_(source.fields_),
      widths_(source.widths_), file_column_count_(source.file_column_count_),
      record_count_(source.record_count_), format_(source.format_), names_(source.names_),
      name_index_(source.name_index_), dynamic_values_(source.dynamic_values_),
      dynamic_names_(source.dynamic_names_), dynamic_widths_(source.dynamic_widths_)
{
}

zmdatalog::~zmdatalog() = default;

table_kind zmdatalog::get_table_kind() const
{
    return table_kind::flat_list;
}

int zmdatalog::get_column_count() const
{
    return file_column_count_ + int(dynamic_names_.size());
}

int zmdatalog::get_row_count() const
{
    return record_count_;
}

bool zmdatalog::has_common_column_width() const
{
    return false;
}

QString zmdatalog::get_column_label(int col) const
{
    if (is_file_column(col))
        return fields_->header().at(col);
    if (is_dynamic_column(col))
        return dynamic_names_.at(col - file_column_count_);
    return QString();
}

int zmdatalog::get_column_width(int col) const
{
    if (is_file_column(col))
        return widths_.value(col);
    if (is_dynamic_column(col))
        return dynamic_widths_.at(col - file_column_count_);
    return 0;
}

QString zmdatalog::get_x_axis_name() const
{
    return log_name_;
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
    // Also rejects every row while nothing is loaded, since record_count_ is -1 then.
    if (row < 0 || row >= record_count_)
        return QString();
    if (is_file_column(col))
        return fields_->text(qsizetype(row) * file_column_count_ + col);
    if (is_dynamic_column(col))
        return format_g6(dynamic_values_.at(col - file_column_count_).value(row));
    return QString();
}

double zmdatalog::get_cell_value(int row, int col) const
{
    if (row < 0 || row >= record_count_)
        return 0.0;
    if (is_file_column(col))
        return fields_->column_values().at(col).at(row);
    if (is_dynamic_column(col))
        return dynamic_values_.at(col - file_column_count_).at(row);
    return 0.0;
}

void zmdatalog::set_format(char separator, int header_line, int data_line, bool lenient,
                           bool boolean_translation, int max_line, const QString& time_column_name)
{
    format_.separator = separator;
    format_.header_line = header_line;
    format_.data_line = data_line;
    format_.lenient = lenient;
    format_.boolean_translation = boolean_translation;
    // -1 becomes INT_MAX, the same value the tokenizer options default to.
    format_.max_line = max_line == -1 ? INT_MAX : max_line;
    format_.time_column_name = time_column_name;
}

void zmdatalog::set_log_name(const QString& name)
{
    log_name_ = name;
}

bool zmdatalog::load_file(const QString& path)
{
    if (loading_)
        return false;
    const QScopedValueRollback<bool> running(loading_, true);
    errors_.clear();
    names_.clear();
    name_index_.clear();
    widths_.clear();
    time_column_ = -1;

    // Replacing file_ destroys any previous QFile, which closes it.
    file_ = std::make_unique<QFile>(path);
    const bool opened = file_->open(QIODevice::ReadOnly);
    // Cleared before the open result is checked, so a failed open also leaves an unloaded model.
    clear_fields();
    if (!opened)
    {
        errors_.append(file_->errorString());
        return false;
    }
    const qint64 file_size = file_->size();
    if (!parse_csv(*file_, !format_.lenient, format_.separator, format_.max_line, errors_,
                   quint64(file_size)))
    {
        // The generic text follows the reader's own errors, and the partial fields are dropped.
        errors_.append(QStringLiteral("General parser error"));
        clear_fields();
        return false;
    }
    // -1 means the file ended before the header line ended.
    if (file_column_count_ == -1)
    {
        errors_.append(QStringLiteral("Parser found no columns."));
        return false;
    }
    // Only complete records count: 10 fields under 3 columns give 3 records, the last field left
    // out; the count is capped at INT_MAX.
    record_count_ = int(std::min<qsizetype>(fields_->field_count() / file_column_count_, INT_MAX));
    // The fields stay loaded here, but the model reports no rows.
    if (record_count_ <= 0)
    {
        errors_.append(QStringLiteral("Parser found no data."));
        return false;
    }
    widths_ = fields_->column_widths();
    index_names();
    // An empty name means no time column; it must not pick an empty-named column.
    time_column_ = format_.time_column_name.isEmpty() ? -1 : get_column_index(format_.time_column_name);
    mark_geometry_changed();
    mark_data_changed();
    return true;
}

bool zmdatalog::parse_csv(QIODevice& stream, bool strict, char separator, int max_line,
                          QStringList& parse_errors, quint64 file_size)
{
    if (format_.header_line >= format_.data_line)
    {
        parse_errors.append(QStringLiteral("Header must come before data."));
        return false;
    }
    file_column_count_ = -1;
    // file_size is unsigned; values above LLONG_MAX are clamped to fit qint64.
    const qint64 size = qint64(std::min<quint64>(file_size, LLONG_MAX));
    const std::unique_ptr<parse_progress> progress = make_parse_progress(size);
    const log_read_options options{separator, format_.header_line, format_.data_line, strict, max_line};
    // Built into a new object and only then swapped in, so copies sharing the previous fields keep
    // them; the swap happens even when the read failed.
    auto loaded = std::make_shared<log_fields>();
    int columns = -1;
    const bool ok = read_log(stream, size, options, format_.boolean_translation, *progress, parse_errors,
                             *loaded, columns);
    fields_ = std::move(loaded);
    file_column_count_ = columns;
    return ok;
}

void zmdatalog::clear_fields()
{
    file_column_count_ = -1;
    record_count_ = -1;
    // A new empty store instead of clearing in place, since copies may still share the old one.
    fields_ = std::make_shared<log_fields>();
}

void zmdatalog::index_names()
{
    names_ = fields_->header();
    for (int col = 0; col < names_.size(); ++col)
        name_index_.insert(names_.at(col), col); // a later equal name wins
}

int zmdatalog::get_column_index(const QString& name) const
{
    // File names are searched first, so a dynamic column named like a file column is not found by
    // name.
    const auto found = name_index_.constFind(name);
    if (found != name_index_.constEnd())
        return found.value();
    const qsizetype dynamic = dynamic_names_.indexOf(name);
    return dynamic < 0 ? -1 : file_column_count_ + int(dynamic);
}

QStringList zmdatalog::get_column_names(bool file_columns_only) const
{
    return file_columns_only ? names_ : names_ + dynamic_names_;
}

QList<double> zmdatalog::get_column_data(int col) const
{
    if (is_dynamic_column(col))
        return dynamic_values_.at(col - file_column_count_);
    if (!is_file_column(col))
        return {};
    return fields_->column_values().at(col);
}

const double* zmdatalog::column_numbers(int col) const
{
    if (is_dynamic_column(col))
        return dynamic_values_.at(col - file_column_count_).constData();
    return is_file_column(col) ? fields_->column_values().at(col).constData() : nullptr;
}

int zmdatalog::find_lag_row(int row, double lag) const
{
    if (row < 0 || row >= record_count_ || std::isnan(lag))
        return -1;
    if (lag == 0.0)
        return row;
    // Without a time column the lag counts rows: row 5 with lag 2.7 gives row 7, and with lag -7
    // the target -2 gives -1.
    if (time_column_ < 0)
    {
        // Truncated toward zero; compared in double so that a huge lag never
        // converts.
        const double target = std::trunc(double(row) + lag);
        return target >= 0.0 && target < double(record_count_) ? int(target) : -1;
    }
    // With a time column the lag is added to this record's time: times 0, 1, 2, 3, row 1 and lag
    // 1.5 give the target 2.5, and the forward scan stops at row 3, the first at or past it.
    const double target = get_cell_value(row, time_column_) + lag;
    if (lag > 0.0)
    {
        for (int r = row; r < record_count_; ++r)
        {
            if (get_cell_value(r, time_column_) >= target)
                return r;
        }
        return -1;
    }
    // A negative lag scans back from row to the first record at or before the target.
    for (int r = row; r >= 0; --r)
    {
        if (get_cell_value(r, time_column_) <= target)
            return r;
    }
    return -1;
}

// Each name is taken once, in order of first appearance over the logs, and kept when
// get_column_index finds it in every log; an empty list of logs gives an empty result.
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
