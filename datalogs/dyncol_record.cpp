/*
 * Reads numbered nested records up to the smaller of the stored count and limit, stopping with
 * false at the first missing one.
 */
#include "datalogs/dyncol_record.h"

#include "store/settings_record.h"

#include <algorithm>

bool read_nested_records(const settings_record& record, const QString& count_key, const QString& prefix,
                         const std::function<void(const settings_record&)>& read, qint64 limit)
{
    const qint64 count = record.get_value(count_key).toLongLong();
    for (qint64 i = 0; i < std::min(count, limit); ++i)
    {
        const settings_record nested = record.get_record(prefix + QString::number(i));
        if (!nested.is_valid())
            return false;
        read(nested);
    }
    // Example: count 120, limit 100 reads records 0 to 99, and returns true only if prefix100
    // exists.
    return count > limit && record.get_record(prefix + QString::number(limit)).is_valid();
}
