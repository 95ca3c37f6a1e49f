#include "datalogs/log_storage.h"

#include <algorithm>
#include <new>

void log_storage::reserve(qsizetype fields, qsizetype bytes)
{
    try
    {
        values.reserve(size_t(fields));
        ends.reserve(size_t(fields));
        segment_starts.reserve(size_t(fields >> segment_bits) + 1);
        if (bytes > arena_capacity)
            grow_arena(bytes - arena_size);
    }
    catch (const std::bad_alloc&)
    {
        // Only an estimate was refused; the store grows as the fields come.
    }
}

void log_storage::grow_arena(qsizetype needed)
{
    const qsizetype capacity = std::max({arena_size + needed, 2 * arena_capacity, qsizetype(4096)});
    std::unique_ptr<char[]> grown(new char[size_t(capacity)]);
    if (arena_size > 0)
        std::memcpy(grown.get(), arena.get(), size_t(arena_size));
    arena = std::move(grown);
    arena_capacity = capacity;
}

void log_storage::add_header_field()
{
    header_texts.append(QString::fromUtf8(arena.get() + pending_start, pending_size()));
    drop_pending();
}

QString log_storage::text(qsizetype field) const
{
    const qsizetype start = field_start(field);
    return QString::fromUtf8(arena.get() + start, field_end(field) - start);
}

QList<int> log_storage::column_widths(int columns, int records) const
{
    QList<int> widths(columns, 0);
    qsizetype start = 0;
    int col = 0;
    const qsizetype count = qsizetype(records) * columns;
    for (qsizetype field = 0; field < count; ++field)
    {
        const qsizetype end = field_end(field);
        // A text never has more UTF-16 units than bytes: only a longer one needs decoding.
        if (end - start > widths[col])
        {
            const char* bytes = arena.get() + start;
            const bool ascii =
                std::none_of(bytes, bytes + (end - start), [](char c) { return uchar(c) >= 0x80; });
            const qsizetype size = ascii ? end - start : QString::fromUtf8(bytes, end - start).size();
            widths[col] = std::max(widths[col], int(size));
        }
        start = end;
        col = col + 1 == columns ? 0 : col + 1;
    }
    for (col = 0; col < columns && col < header_texts.size(); ++col)
        widths[col] = std::max(widths[col], int(header_texts.at(col).size()));
    return widths;
}
