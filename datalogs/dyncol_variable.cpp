/*
 * One variable of a dynamic column: either a plain log column, or a table lookup keyed by two log
 * columns. Its source names are resolved to column indices in a log. Each record's value is then
 * read straight from the cell or looked up in the table. Records store type D or L, the source
 * names and, for a lookup, the table plus its mode and tail.
 */
#include "datalogs/dyncol_variable.h"

#include "datalogs/zmdatalog.h"
#include "seams/budgets.h"
#include "store/settings_record.h"

dyncol_variable::dyncol_variable(const dyncol_variable& other)
    : sources_(other.sources_), type_(other.type_), table_(other.table_), config_(other.config_)
{
}

dyncol_variable& dyncol_variable::operator=(const dyncol_variable& other)
{
    sources_ = other.sources_;
    type_ = other.type_;
    table_.copy_from(other.table_);
    config_ = other.config_;
    return *this;
}

dyncol_variable dyncol_variable::column(const QString& source)
{
    dyncol_variable v;
    v.sources_ = QStringList{source};
    return v;
}

dyncol_variable dyncol_variable::lookup(const zmtable& table, const lookup_config& config)
{
    dyncol_variable v;
    v.type_ = table_lookup;
    v.table_.copy_from(table);
    v.config_ = config;
    // x axis first, y axis second, matching indices.first and indices.second in get_value.
    v.sources_ = QStringList{table.get_x_axis_name(), table.get_y_axis_name()};
    return v;
}

dyncol_source_indices dyncol_variable::resolve_sources(const zmdatalog& log) const
{
    dyncol_source_indices indices;
    // A missing name gives -1 from get_column_index. check_sources rejects such columns, so
    // compute never evaluates them.
    if (!sources_.isEmpty())
        indices.first = log.get_column_index(sources_.at(0));
    if (sources_.size() > 1)
        indices.second = log.get_column_index(sources_.at(1));
    return indices;
}

double dyncol_variable::get_value(const zmdatalog& log, int record) const
{
    return get_value(log, record, resolve_sources(log));
}

double dyncol_variable::get_value(const zmdatalog& log, int record,
                                  const dyncol_source_indices& indices) const
{
    // The first source is read for both types; the second only for a lookup, as the table's other
    // key.
    const double x = log.get_cell_value(record, indices.first);
    if (type_ == column_variable)
        return x;
    return table_.lookup_value(config_, x, log.get_cell_value(record, indices.second));
}

QString dyncol_variable::get_display_text() const
{
    if (type_ == column_variable && sources_.size() == 1)
        return sources_.at(0);
    // Example: a 16x12 table over RPM and MAP shows as "16x12 vs RPM vs MAP", column count first.
    if (type_ == table_lookup && sources_.size() == 2)
        return QStringLiteral("%1x%2 vs %3 vs %4")
            .arg(table_.get_column_count())
            .arg(table_.get_row_count())
            .arg(sources_.at(0), sources_.at(1));
    // Any other pairing, such as a lookup record with other than two sources, shows ERR.
    return QStringLiteral("ERR");
}

settings_record dyncol_variable::to_record() const
{
    settings_record record;
    // L marks a table lookup and D a plain column; from_record reads the same codes back.
    record.set_value(QStringLiteral("TYPE"),
                     type_ == table_lookup ? QStringLiteral("L") : QStringLiteral("D"));
    if (type_ == table_lookup)
    {
        record.set_record(QStringLiteral("TBL"), table_.to_record());
        settings_record lookup;
        lookup.set_value(QStringLiteral("TYPE"), qint32(config_.mode));
        lookup.set_value(QStringLiteral("TAIL"), qint32(config_.tail));
        record.set_record(QStringLiteral("LKP"), lookup);
    }
    record.set_value(QStringLiteral("SOURCES"), sources_);
    return record;
}

bool dyncol_variable::from_record(const settings_record& record)
{
    qint64 cell_budget = budgets::table_cells;
    return from_record(record, cell_budget);
}

bool dyncol_variable::from_record(const settings_record& record, qint64& cell_budget)
{
    const QString kind = record.get_value(QStringLiteral("TYPE")).toString();
    if (kind == QLatin1String("D"))
    {
        type_ = column_variable;
    }
    else if (kind == QLatin1String("L"))
    {
        type_ = table_lookup;
        const bool imported = table_.from_record(record.get_record(QStringLiteral("TBL")), cell_budget);
        // The imported table's cells are subtracted even when the import failed, so later
        // variables of the same list get only what is left.
        cell_budget -= qint64(table_.get_column_count()) * table_.get_row_count();
        if (!imported)
            return false;
        const settings_record lookup = record.get_record(QStringLiteral("LKP"));
        config_.mode = lookup_mode(lookup.get_value(QStringLiteral("TYPE")).toInt());
        config_.tail = lookup_tail(lookup.get_value(QStringLiteral("TAIL")).toInt());
    }
    else
    {
        // An unknown TYPE rejects the variable, and the column reading it leaves it out.
        return false;
    }
    // The sources are taken as stored, not rebuilt from the table's axis names.
    sources_ = record.get_value(QStringLiteral("SOURCES")).toStringList();
    return true;
}
