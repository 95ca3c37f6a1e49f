#include "datalogs/dyncol_variable.h"

#include "datalogs/zmdatalog.h"
#include "seams/budgets.h"
#include "store/settings_record.h"

dyncol_variable::dyncol_variable(const dyncol_variable& other)
    : sources(other.sources), type(other.type), table(other.table), config(other.config)
{
}

dyncol_variable& dyncol_variable::operator=(const dyncol_variable& other)
{
    sources = other.sources;
    type = other.type;
    table.copy_from(other.table);
    config = other.config;
    return *this;
}

dyncol_variable dyncol_variable::column(const QString& source)
{
    dyncol_variable v;
    v.sources = QStringList{source};
    return v;
}

dyncol_variable dyncol_variable::lookup(const zmtable& table, const lookup_config& config)
{
    dyncol_variable v;
    v.type = table_lookup;
    v.table.copy_from(table);
    v.config = config;
    v.sources = QStringList{table.get_x_axis_name(), table.get_y_axis_name()};
    return v;
}

dyncol_source_indices dyncol_variable::resolve_sources(const zmdatalog& log) const
{
    dyncol_source_indices indices;
    if (!sources.isEmpty())
        indices.first = log.get_column_index(sources.at(0));
    if (sources.size() > 1)
        indices.second = log.get_column_index(sources.at(1));
    return indices;
}

double dyncol_variable::get_value(const zmdatalog& log, int record) const
{
    return get_value(log, record, resolve_sources(log));
}

double dyncol_variable::get_value(const zmdatalog& log, int record,
                                  const dyncol_source_indices& indices) const
{
    const double x = log.get_cell_value(record, indices.first);
    if (type == column_variable)
        return x;
    return table.lookup_value(config, x, log.get_cell_value(record, indices.second));
}

QString dyncol_variable::get_display_text() const
{
    if (type == column_variable && sources.size() == 1)
        return sources.at(0);
    if (type == table_lookup && sources.size() == 2)
        return QStringLiteral("%1x%2 vs %3 vs %4")
            .arg(table.get_column_count())
            .arg(table.get_row_count())
            .arg(sources.at(0), sources.at(1));
    return QStringLiteral("ERR");
}

settings_record dyncol_variable::to_record() const
{
    settings_record record;
    record.set_value(QStringLiteral("TYPE"),
                     type == table_lookup ? QStringLiteral("L") : QStringLiteral("D"));
    if (type == table_lookup)
    {
        record.set_record(QStringLiteral("TBL"), table.to_record());
        settings_record lookup;
        lookup.set_value(QStringLiteral("TYPE"), qint32(config.mode));
        lookup.set_value(QStringLiteral("TAIL"), qint32(config.tail));
        record.set_record(QStringLiteral("LKP"), lookup);
    }
    record.set_value(QStringLiteral("SOURCES"), sources);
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
        type = column_variable;
    }
    else if (kind == QLatin1String("L"))
    {
        type = table_lookup;
        const bool imported = table.from_record(record.get_record(QStringLiteral("TBL")), cell_budget);
        cell_budget -= qint64(table.get_column_count()) * table.get_row_count();
        if (!imported)
            return false;
        const settings_record lookup = record.get_record(QStringLiteral("LKP"));
        config.mode = lookup_mode(lookup.get_value(QStringLiteral("TYPE")).toInt());
        config.tail = lookup_tail(lookup.get_value(QStringLiteral("TAIL")).toInt());
    }
    else
    {
        return false;
    }
    sources = record.get_value(QStringLiteral("SOURCES")).toStringList();
    return true;
}
