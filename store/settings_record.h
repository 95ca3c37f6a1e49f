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
    friend bool decode_record(settings_record& record, const QString& text, const QString& expected_tag);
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
// text or wrong check bytes; a wrong tag, a damaged pair or a type that is not stored
// leaves the values empty. Name and id stay.
bool decode_record(settings_record& record, const QString& text, const QString& expected_tag);
// The bytes that decoding the text would inflate, read from its head alone; 0 for a
// text that decoding refuses before inflating.
qint64 decoded_record_size(const QString& text);

// The nested form: the (key, value) pairs alone.
QByteArray pack_record(const settings_record& record);
// Keeps the complete pairs before any damage; always returns true.
bool unpack_record(settings_record& record, const QByteArray& packed);

// The configuration value form: one variant alone. Damaged bytes read as an invalid variant.
QByteArray config_value_to_bytes(const QVariant& value);
QVariant config_value_from_bytes(const QByteArray& bytes);
