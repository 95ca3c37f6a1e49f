/*
 * Grows and fills the arena behind log_storage and decodes stored bytes as UTF-8 on demand;
 * reserve only pre-sizes it and gives up quietly when memory is refused.
 */
#include "datalogs/log_storage.h"

#include <algorithm>
#include <new>

void log_storage::reserve(qsizetype fields, qsizetype bytes)
{
    try
    {
        ends_.reserve(size_t(fields));
        // One start per 2^16 fields, plus one for a partial segment: 100000 fields need 2 entries.
        segment_starts_.reserve(size_t(fields >> segment_bits) + 1);
        if (bytes > arena_capacity_)
            grow_arena(bytes - arena_size_);
    }
    catch (const std::bad_alloc&)
    {
        // Only an estimate was refused; the store grows as the fields come.
    }
}

void log_storage::grow_arena(qsizetype needed)
{
    // At least the need, else double the capacity, else 4096: size 3000, capacity 4096 and need
    // 2000 give 8192.
    const qsizetype capacity = std::max({arena_size_ + needed, 2 * arena_capacity_, qsizetype(4096)});
    std::unique_ptr<char[]> grown(new char[size_t(capacity)]);
    if (arena_size_ > 0)
        std::memcpy(grown.get(), arena_.get(), size_t(arena_size_));
    arena_ = std::move(grown);
    arena_capacity_ = capacity;
}

void log_storage::add_header_field()
{
    header_texts_.append(QString::fromUtf8(arena_.get() + pending_start_, pending_size()));
    drop_pending();
}

QString log_storage::text(qsizetype field) const
{
    const qsizetype start = field_start(field);
    return QString::fromUtf8(arena_.get() + start, field_end(field) - start);
}
