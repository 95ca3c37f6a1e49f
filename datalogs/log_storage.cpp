#include "datalogs/log_storage.h"

#include "datalogs/field_number.h"

void log_storage::clear()
{
    header_texts.clear();
    arena.clear();
    pending_start = 0;
    values.clear();
    ends.clear();
    segment_starts.clear();
}

void log_storage::reserve(qsizetype fields, qsizetype bytes)
{
    values.reserve(fields);
    ends.reserve(fields);
    segment_starts.reserve((fields >> segment_bits) + 1);
    arena.reserve(bytes);
}

void log_storage::add_header_field()
{
    header_texts.append(QString::fromUtf8(arena.constData() + pending_start, pending_size()));
    drop_pending();
}

void log_storage::add_field()
{
    const qsizetype index = values.size();
    if ((index & segment_mask) == 0)
        segment_starts.append(pending_start);
    const char* bytes = arena.constData() + pending_start;
    values.append(field_number(bytes, pending_size(), boolean_translation));
    pending_start = arena.size();
    ends.append(quint32(pending_start - segment_starts.last()));
}

qsizetype log_storage::field_start(qsizetype field) const
{
    const qsizetype segment_start = segment_starts.at(field >> segment_bits);
    return (field & segment_mask) == 0 ? segment_start : segment_start + ends.at(field - 1);
}

qsizetype log_storage::field_end(qsizetype field) const
{
    return segment_starts.at(field >> segment_bits) + ends.at(field);
}

QString log_storage::text(qsizetype field) const
{
    const qsizetype start = field_start(field);
    return QString::fromUtf8(arena.constData() + start, field_end(field) - start);
}

qsizetype log_storage::text_size(qsizetype field) const
{
    const qsizetype start = field_start(field);
    const qsizetype size = field_end(field) - start;
    const char* bytes = arena.constData() + start;
    for (qsizetype i = 0; i < size; ++i)
    {
        if (uchar(bytes[i]) >= 0x80)
            return QString::fromUtf8(bytes, size).size();
    }
    return size;
}
