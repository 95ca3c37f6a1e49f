#include "store/settings_record.h"

#include "seams/budgets.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <QtEndian>

#include <array>
#include <limits>
#include <zlib.h>

namespace
{

void set_stream_version(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_0);
}

using check_pair = std::array<quint8, 2>;

// c1 = 1 + sum of bytes; c2 = c1 + sum of (byte - index), all modulo 256.
check_pair check_bytes(const QByteArray& bytes, qsizetype count)
{
    quint8 c1 = 1;
    quint8 indexed = 0;
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    for (qsizetype i = 0; i < count; ++i)
    {
        const quint8 b = data[i];
        c1 = quint8(c1 + b);
        indexed = quint8(indexed + b - quint8(i));
    }
    return {c1, quint8(c1 + indexed)};
}

void write_pairs(QDataStream& out, const settings_values& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out << it.key() << it.value();
}

bool stream_ok(const QDataStream& in)
{
    return in.status() == QDataStream::Ok;
}

// Every stored type fits in place in a QVariant, so beyond its slot (a map node, a list
// element) only a text, a byte array or a list array takes a heap block of its own.
// A map node: tree links and colour, the key, the value and the allocator's bookkeeping.
constexpr qint64 map_node_bytes = 4 * sizeof(void*) + sizeof(QString) + sizeof(QVariant) + 16;
constexpr quint32 null_count = 0xffffffff;

// Reads the stored variant types and the pair stream, charging each element's memory
// before it is allocated: decoding stops at the first element that does not fit.
class value_reader
{
public:
    value_reader(QDataStream& in, decode_budget& memory) : in_(in), memory_(memory) {}

    bool read_text(QString& text)
    {
        if (!charge_payload(0))
            return false;
        in_ >> text;
        return stream_ok(in_);
    }

    // Reads (key, value) pairs to the end; false at the first damaged pair, a type that
    // is not stored, or an element over the budget. `depth` counts the lists and nested
    // records this stream stands in.
    bool read_pairs(settings_values& values, int depth)
    {
        while (!in_.atEnd())
        {
            QString key;
            QVariant value;
            if (!memory_.charge(map_node_bytes) || !read_text(key) || !read_variant(value, depth))
                return false;
            values.insert(key, value);
        }
        return true;
    }

    // Any type id but the stored ones is damage.
    bool read_variant(QVariant& value, int depth)
    {
        constexpr qsizetype head_size = sizeof(quint32) + sizeof(qint8); // type id and null flag
        const QByteArray head = in_.device()->peek(sizeof(quint32));
        if (head.size() < qsizetype(sizeof(quint32)))
        {
            in_.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        switch (qFromBigEndian<quint32>(head.constData()))
        {
        case QMetaType::QByteArray:
            if (!charge_payload(head_size))
                return false;
            in_ >> value;
            return stream_ok(in_) && read_nested(value.toByteArray(), depth);
        case QMetaType::QString:
            if (!charge_payload(head_size))
                return false;
            [[fallthrough]];
        case QMetaType::UnknownType:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            in_ >> value;
            return stream_ok(in_);
        case QMetaType::QColor:
            return read_color(value, head_size);
        case QMetaType::QStringList:
        case QMetaType::QVariantList:
            return read_list(value, depth);
        default:
            return fail();
        }
    }

private:
    bool fail()
    {
        in_.setStatus(QDataStream::ReadCorruptData);
        return false;
    }

    // Every byte array the program stores is a nested record: damage inside one is damage
    // of the record that holds it. The pairs are read to be checked and then dropped.
    bool read_nested(const QByteArray& packed, int depth)
    {
        if (depth >= budgets::record_depth)
            return fail();
        QDataStream nested(packed);
        set_stream_version(nested);
        settings_values pairs;
        return value_reader(nested, memory_).read_pairs(pairs, depth + 1) || fail();
    }

    // Charges the heap block of the text or byte array whose count stands `offset` bytes
    // ahead; a count beyond the bytes left is damage, never a charge.
    bool charge_payload(qsizetype offset)
    {
        const QByteArray head = in_.device()->peek(offset + qsizetype(sizeof(quint32)));
        if (head.size() < offset + qsizetype(sizeof(quint32)))
        {
            in_.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        const quint32 count = qFromBigEndian<quint32>(head.constData() + offset);
        if (count == 0 || count == null_count)
            return true;
        if (count > in_.device()->bytesAvailable() - head.size())
            return fail();
        return memory_.charge_block(count) || fail();
    }

    // Qt takes a colour's model byte (RGB, HSV, ...) as it comes; one outside the enum is damage.
    bool read_color(QVariant& value, qsizetype model_offset)
    {
        const QByteArray head = in_.device()->peek(model_offset + 1);
        if (head.size() <= model_offset)
        {
            in_.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        const qint8 model = qint8(head[model_offset]);
        if (model < QColor::Invalid || model > QColor::ExtendedRgb)
            return fail();
        in_ >> value;
        return stream_ok(in_);
    }

    // Qt's own list readers reserve the stored count before reading, so a damaged
    // count would allocate without bound; check it against the bytes that are left,
    // and charge the reserved array before reserving it.
    bool read_list(QVariant& value, int depth)
    {
        quint32 type = 0;
        qint8 is_null = 0;
        quint32 count = 0;
        in_ >> type >> is_null >> count;
        if (!stream_ok(in_))
            return false;
        const bool strings = type == QMetaType::QStringList;
        const qint64 min_element_size = strings ? 4 : 5; // text count; variant type id and null flag
        if (depth >= budgets::record_depth || count > in_.device()->bytesAvailable() / min_element_size)
            return fail();
        const qint64 slot = strings ? sizeof(QString) : sizeof(QVariant);
        if (!memory_.charge(count * slot + decode_budget::block_overhead))
            return fail();
        if (strings)
        {
            QStringList list;
            list.reserve(count);
            for (quint32 i = 0; i < count; ++i)
            {
                QString text;
                if (!read_text(text))
                    return false;
                list.append(text);
            }
            value = list;
            return true;
        }
        QVariantList list;
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
        {
            QVariant element;
            if (!read_variant(element, depth + 1))
                return false;
            list.append(element);
        }
        value = list;
        return true;
    }

    QDataStream& in_;
    decode_budget& memory_; // not owned
};

// The qCompress form: a 4-byte big-endian size, then a zlib stream. Inflates into
// exactly the claimed size, so a stream that inflates further than its header
// says (qUncompress would keep growing) is damage, not an allocation.
// The claimed size is charged before it is allocated, and stays charged: it also bounds
// the inflating work of a listing.
QByteArray uncompress_bounded(const QByteArray& compressed, decode_budget& memory)
{
    if (compressed.size() < qsizetype(sizeof(quint32)))
        return {};
    const quint32 claimed = qFromBigEndian<quint32>(compressed.constData());
    if (claimed == 0 || claimed > budgets::record_uncompressed_bytes || !memory.charge(claimed))
        return {};
    QByteArray out(qsizetype(claimed), Qt::Uninitialized);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData())) + sizeof(quint32);
    zs.avail_in = uInt(compressed.size() - qsizetype(sizeof(quint32)));
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(claimed);
    const int result = inflate(&zs, Z_FINISH);
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    if (result != Z_STREAM_END || produced != claimed)
        return {};
    return out;
}
} // namespace

qint64 decode_budget::used() const
{
    return initial_ - left_;
}

bool decode_budget::charge(qint64 bytes)
{
    if (bytes > left_)
        return false;
    left_ -= bytes;
    return true;
}

bool decode_budget::charge_block(qint64 payload)
{
    return charge(2 * payload + block_overhead);
}

void settings_record::clear()
{
    values_.clear();
    valid_ = false;
    id = -1;
    name.clear();
}

void settings_record::set_value(const QString& key, const QVariant& value)
{
    values_.insert(key, value);
    valid_ = true;
}

QVariant settings_record::get_value(const QString& key, const QVariant& default_value) const
{
    return values_.value(key, default_value);
}

void settings_record::set_record(const QString& key, const settings_record& nested)
{
    set_value(key, pack_record(nested));
}

settings_record settings_record::get_record(const QString& key) const
{
    settings_record nested;
    const auto it = values_.constFind(key);
    if (it != values_.cend())
        unpack_record(nested, it.value().toByteArray());
    return nested;
}

QByteArray record_stream_bytes(const settings_record& record, const QString& tag)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        set_stream_version(out);
        out << tag;
        write_pairs(out, record.values());
    }
    const check_pair check = check_bytes(bytes, bytes.size());
    bytes.append(char(check[0]));
    bytes.append(char(check[1]));
    return bytes;
}

QString encode_record(const settings_record& record, const QString& tag)
{
    return QString::fromLatin1(qCompress(record_stream_bytes(record, tag)).toBase64());
}

bool decode_record(settings_record& record, const QString& text, const QString& expected_tag)
{
    decode_budget memory(budgets::record_memory_bytes);
    return decode_record(record, text, expected_tag, memory);
}

bool decode_record(settings_record& record, const QString& text, const QString& expected_tag,
                   decode_budget& memory)
{
    record.valid_ = false;
    if (text.isEmpty())
        return false;
    // The default Base64 decoding skips line breaks, blanks and other strangers.
    return read_record_stream(record, uncompress_bounded(QByteArray::fromBase64(text.toLatin1()), memory),
                              expected_tag, memory);
}

bool read_record_stream(settings_record& record, QByteArray bytes, const QString& expected_tag,
                        decode_budget& memory)
{
    record.valid_ = false;
    if (bytes.size() < 3)
        return false;
    const qsizetype count = bytes.size() - 2;
    const check_pair check = check_bytes(bytes, count);
    if (quint8(bytes[count]) != check[0] || quint8(bytes[count + 1]) != check[1])
        return false;
    bytes.truncate(count);
    record.values_.clear();

    QDataStream in(bytes);
    set_stream_version(in);
    value_reader reader(in, memory);
    QString tag;
    if (!reader.read_text(tag) || tag != expected_tag)
        return false;
    record.tag = tag;
    // The check bytes passed, so a pair that does not read is no cut-off stream: it holds
    // something this program never writes, and keeping the pairs before it would lose the rest.
    if (!reader.read_pairs(record.values_, 0))
    {
        record.values_.clear();
        return false;
    }
    record.valid_ = true;
    return true;
}

QByteArray pack_record(const settings_record& record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    set_stream_version(out);
    write_pairs(out, record.values());
    return bytes;
}

bool unpack_record(settings_record& record, const QByteArray& packed)
{
    record.values_.clear();
    QDataStream in(packed);
    set_stream_version(in);
    decode_budget memory(budgets::record_memory_bytes);
    value_reader(in, memory).read_pairs(record.values_, 0);
    record.valid_ = true;
    return true;
}

record_footprint measure_record(const settings_record& record, const QString& tag)
{
    const QByteArray bytes = record_stream_bytes(record, tag);
    record_footprint footprint{bytes.size(), -1};
    decode_budget memory(std::numeric_limits<qint64>::max());
    // The text form's decoding charges the inflated bytes first, then reads them.
    settings_record copy;
    if (memory.charge(bytes.size()) && read_record_stream(copy, bytes, tag, memory))
        footprint.memory_bytes = memory.used();
    return footprint;
}

QByteArray config_value_to_bytes(const QVariant& value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    set_stream_version(out);
    out << value;
    return bytes;
}

QVariant config_value_from_bytes(const QByteArray& bytes)
{
    QDataStream in(bytes);
    set_stream_version(in);
    decode_budget memory(budgets::record_memory_bytes);
    QVariant value;
    if (!value_reader(in, memory).read_variant(value, 0))
        return {};
    return value;
}
