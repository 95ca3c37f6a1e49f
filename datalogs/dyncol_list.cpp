#include "datalogs/dyncol_list.h"

#include "datalogs/dyncol_record.h"
#include "datalogs/zmdatalog.h"
#include "store/settings_record.h"

dyncol_column* dyncol_list::get_column(int index)
{
    return index >= 0 && index < get_count() ? &columns[size_t(index)] : nullptr;
}

const dyncol_column* dyncol_list::get_column(int index) const
{
    return index >= 0 && index < get_count() ? &columns[size_t(index)] : nullptr;
}

void dyncol_list::append_column(const dyncol_column& column)
{
    columns.push_back(column);
}

void dyncol_list::remove_column(int index)
{
    if (index >= 0 && index < get_count())
        columns.erase(columns.begin() + index);
}

settings_record dyncol_list::to_record() const
{
    settings_record record;
    record.tag = QStringLiteral("DYNCOL");
    record.set_value(QStringLiteral("N"), qint64(columns.size()));
    for (int i = 0; i < get_count(); ++i)
        record.set_record(QStringLiteral("@COL") + QString::number(i), columns[size_t(i)].to_record());
    return record;
}

bool dyncol_list::from_record(const settings_record& record)
{
    columns.clear();
    // One budget for the lookup tables of the whole record: it is read for every loaded log.
    qint64 cell_budget = zmtable::max_record_cells;
    read_nested_records(record, QStringLiteral("N"), QStringLiteral("@COL"),
                        [this, &cell_budget](const settings_record& nested)
                        {
                            columns.emplace_back();
                            columns.back().from_record(nested, cell_budget);
                        });
    return true;
}

void dyncol_list::apply(const zmdatalog& log, const column_allocator& allocate) const
{
    for (const dyncol_column& column : columns)
    {
        if (column.check_sources(log))
            column.evaluate_all(log, allocate(column.get_name()));
    }
}
