#include "datalogs/dyncol_record.h"

#include "store/settings_record.h"

void read_nested_records(const settings_record& record, const QString& count_key, const QString& prefix,
                         const std::function<void(const settings_record&)>& read)
{
    const qint64 count = record.get_value(count_key).toLongLong();
    for (qint64 i = 0; i < count; ++i)
    {
        const settings_record nested = record.get_record(prefix + QString::number(i));
        if (!nested.is_valid())
            break;
        read(nested);
    }
}
