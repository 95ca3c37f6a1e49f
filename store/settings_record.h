#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// The named row of a table: a profile, or the identity of a stored record.
struct profile_entry
{
    QString name;
    qint32 id = -1; // -1 when not stored
    QString tag;    // record table name, "DYNCOL" or "DATALOGCONFIG"; empty for a profile
};

using settings_values = QMap<QString, QVariant>; // ascending by UTF-16 code units

// Memory that decoding may still take. Elements are charged at their size in memory
// before they are allocated, so decoding stops at the first one that does not fit.
class decode_budget
{
public:
    // Allocator bookkeeping, Qt's array header and a terminator on every heap block.
    static constexpr qint64 block_overhead = 64;

    explicit decode_budget(qint64 bytes) : initial_(bytes), left_(bytes) {}
    qint64 used() const;
    // Takes `bytes` when that much is left; otherwise takes nothing.
    bool charge(qint64 bytes);
    // A heap block holding `payload` bytes of a text or byte array, which Qt grows up to
    // twice its size while reading it in steps.
    bool charge_block(qint64 payload);

private:
    qint64 initial_;
    qint64 left_;
};

// A tagged map of named values with one text form, used in the database, the
// configuration and on the clipboard. The stored variant types are bool, int,
// qlonglong, double, QString, QStringList, QByteArray (a nested record),
// QVariantList of those, and QColor; any other type reads as damage.
class settings_record : public profile_entry
{
public:
    bool is_valid() const { return valid_; }
    // Empties the values and forgets name and id; the tag stays.
    void clear();

    void set_value(const QString& key, const QVariant& value);
    QVariant get_value(const QString& key, const QVariant& default_value = QVariant()) const;
    const settings_values& values() const { return values_; }

    // Stores `nested` under `key` in its packed form.
    void set_record(const QString& key, const settings_record& nested);
    // Invalid when the key is missing; has neither name nor tag.
    settings_record get_record(const QString& key) const;

private:
    friend bool decode_record(settings_record& record, const QString& text, const QString& expected_tag,
                              decode_budget& memory);
    friend bool read_record_stream(settings_record& record, QByteArray bytes, const QString& expected_tag,
                                   decode_budget& memory);
    friend bool unpack_record(settings_record& record, const QByteArray& packed);

    settings_values values_;
    bool valid_ = false;
};

// The text form: tag, values and two check bytes, compressed and Base64-encoded.
// Writes `tag`, not the record's own tag; name and id are not part of it.
QString encode_record(const settings_record& record, const QString& tag);
// The bytes of the text form before compression, check bytes included.
QByteArray record_stream_bytes(const settings_record& record, const QString& tag);
// Reads a text form. Fails, leaving the values untouched, on empty or damaged
// text or wrong check bytes; a wrong tag, a damaged pair or a type that is not stored,
// at the top or inside a nested record, leaves the values empty. Name and id stay. Takes at most
// `budgets::record_memory_bytes`.
bool decode_record(settings_record& record, const QString& text, const QString& expected_tag);
// The same, charging what it inflates and every element it reads to `memory`; a record
// that does not fit fails as damaged.
bool decode_record(settings_record& record, const QString& text, const QString& expected_tag,
                   decode_budget& memory);

// The same from the inflated bytes (check bytes included), charging every element to `memory`.
bool read_record_stream(settings_record& record, QByteArray bytes, const QString& expected_tag,
                        decode_budget& memory);

// What the text form of `record` written with `tag` takes to read back: its inflated
// bytes, and all that its decoding charges to a budget (the inflated bytes and every
// element); memory_bytes is -1 when it does not read back at all.
struct record_footprint
{
    qint64 stream_bytes = 0;
    qint64 memory_bytes = 0;
};
record_footprint measure_record(const settings_record& record, const QString& tag);

// The nested form: the (key, value) pairs alone.
QByteArray pack_record(const settings_record& record);
// Keeps the complete pairs before any damage, or before the pair that would take more
// than `budgets::record_memory_bytes`; always returns true.
bool unpack_record(settings_record& record, const QByteArray& packed);

// The configuration value form: one variant alone. Damaged bytes read as an invalid variant.
QByteArray config_value_to_bytes(const QVariant& value);
QVariant config_value_from_bytes(const QByteArray& bytes);
