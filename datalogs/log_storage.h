#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>
#include <memory>
#include <vector>

// A run of stored fields of one log, as the tokenizer writes them: the header
// texts, and the bytes of data fields in file order. Data field bytes live back
// to back in one arena; a field's text is decoded only when asked. Nothing is
// allocated per field.
//
// The field being built is the arena's tail (the pending field), so bytes are
// copied once, straight from the read block.
class log_storage
{
public:
    log_storage() = default;
    log_storage(const log_storage&) = delete;
    log_storage& operator=(const log_storage&) = delete;
    log_storage(log_storage&&) = default;
    log_storage& operator=(log_storage&&) = default;

    // Room for this many data fields and bytes, so that a large load does not
    // regrow; untouched room costs no memory.
    void reserve(qsizetype fields, qsizetype bytes);

    void append_pending(const char* bytes, qsizetype size)
    {
        if (size > arena_capacity_ - arena_size_)
            grow_arena(size);
        copy_bytes(arena_.get() + arena_size_, bytes, size);
        arena_size_ += size;
    }
    qsizetype pending_size() const { return arena_size_ - pending_start_; }
    void drop_pending() { arena_size_ = pending_start_; }
    // The pending field becomes the next header text.
    void add_header_field();
    // The pending field becomes the next data field.
    void add_field()
    {
        const qsizetype index = qsizetype(ends_.size());
        if ((index & segment_mask) == 0)
            segment_starts_.push_back(pending_start_);
        pending_start_ = arena_size_;
        ends_.push_back(quint32(pending_start_ - segment_starts_.back()));
    }

    const QStringList& header() const { return header_texts_; }
    qsizetype field_count() const { return qsizetype(ends_.size()); }
    QString text(qsizetype field) const;
    // A data field's bytes are arena()[field_start(field) .. field_end(field));
    // each field starts where the one before ends.
    const char* arena_data() const { return arena_.get(); }
    qsizetype field_start(qsizetype field) const
    {
        const qsizetype segment_start = segment_starts_[size_t(field >> segment_bits)];
        return (field & segment_mask) == 0 ? segment_start : segment_start + ends_[size_t(field - 1)];
    }
    qsizetype field_end(qsizetype field) const
    {
        return segment_starts_[size_t(field >> segment_bits)] + ends_[size_t(field)];
    }

private:
    // Fields are short: fixed-size copies that the compiler inlines beat a
    // library call.
    static void copy_bytes(char* to, const char* from, qsizetype size)
    {
        if (size >= 8 && size <= 16)
        {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        }
        else if (size >= 4 && size < 8)
        {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        }
        else if (size < 4)
        {
            for (qsizetype i = 0; i < size; ++i)
                to[i] = from[i];
        }
        else
            std::memcpy(to, from, size_t(size));
    }

    // Field ends are kept as 32-bit offsets from the start of their segment of
    // 2^16 fields; data fields are at most 1024 bytes, so a segment spans well
    // under 4 GiB whatever the arena's size.
    static constexpr int segment_bits = 16;
    static constexpr qsizetype segment_mask = (qsizetype(1) << segment_bits) - 1;

    void grow_arena(qsizetype needed);

    QStringList header_texts_;
    std::unique_ptr<char[]> arena_; // left uninitialised: only written bytes are touched
    qsizetype arena_size_ = 0;
    qsizetype arena_capacity_ = 0;
    qsizetype pending_start_ = 0;
    std::vector<quint32> ends_;             // per data field, relative to its segment's start
    std::vector<qsizetype> segment_starts_; // arena offset of each segment's first field
};
