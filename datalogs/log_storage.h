#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The stored fields of one log: the header texts, and every data field's bytes and
// number in one flat row-major sequence (record r, column c at r * columns + c).
// Data field bytes live back to back in one arena; a field's text is decoded only
// when asked. Copies share everything (implicit sharing).
//
// The field being built is the arena's tail (the pending field), so bytes are
// copied once, straight from the read block.
class log_storage
{
public:
    void clear();
    // Room for this many data fields and bytes, so that a large load does not regrow.
    void reserve(qsizetype fields, qsizetype bytes);
    void set_boolean_translation(bool on) { boolean_translation = on; }

    void append_pending(const char* bytes, qsizetype size) { arena.append(bytes, size); }
    void append_pending(char byte) { arena.append(byte); }
    qsizetype pending_size() const { return arena.size() - pending_start; }
    void drop_pending() { arena.truncate(pending_start); }
    // The pending field becomes the next header text.
    void add_header_field();
    // The pending field becomes the next data field: its text and its number.
    void add_field();

    const QStringList& header() const { return header_texts; }
    qsizetype field_count() const { return values.size(); }
    double value(qsizetype field) const { return values.at(field); }
    const double* value_data() const { return values.constData(); }
    QString text(qsizetype field) const;
    // The text's size in UTF-16 units, without building it for plain ASCII.
    qsizetype text_size(qsizetype field) const;
    qsizetype byte_size(qsizetype field) const { return field_end(field) - field_start(field); }

private:
    // Field ends are kept as 32-bit offsets from the start of their segment of
    // 2^16 fields; data fields are at most 1024 bytes, so a segment spans well
    // under 4 GiB whatever the arena's size.
    static constexpr int segment_bits = 16;
    static constexpr qsizetype segment_mask = (qsizetype(1) << segment_bits) - 1;

    qsizetype field_start(qsizetype field) const;
    qsizetype field_end(qsizetype field) const;

    QStringList header_texts;
    QByteArray arena;
    qsizetype pending_start = 0;
    QList<double> values;
    QList<quint32> ends;             // per data field, relative to its segment's start
    QList<qsizetype> segment_starts; // arena offset of each segment's first field
    bool boolean_translation = false;
};
