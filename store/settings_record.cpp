#include "store/settings_record.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <QtEndian>

#include "seams/budgets.h"
#include <array>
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
    for (qsizetype i = 0; i < count; ++i)
    {
        const quint8 b = quint8(bytes[i]);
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

bool fail(QDataStream& in)
{
    in.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool read_variant(QDataStream& in, QVariant& value, int depth);

// Qt takes a colour's model byte (RGB, HSV, ...) as it comes; one outside the enum is damage, not a colour.
bool read_color(QDataStream& in, QVariant& value)
{
    constexpr qsizetype model_offset = sizeof(quint32) + sizeof(qint8); // after type id and null flag
    const QByteArray head = in.device()->peek(model_offset + 1);
    if (head.size() <= model_offset)
    {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    const qint8 model = qint8(head[model_offset]);
    if (model < QColor::Invalid || model > QColor::ExtendedRgb)
        return fail(in);
    in >> value;
    return stream_ok(in);
}

// Qt's own list readers reserve the stored count before reading, so a damaged
// count would allocate without bound; check it against the bytes that are left.
bool read_list(QDataStream& in, QVariant& value, int depth)
{
    quint32 type = 0;
    qint8 is_null = 0;
    quint32 count = 0;
    in >> type >> is_null >> count;
    if (!stream_ok(in))
        return false;
    const bool strings = type == QMetaType::QStringList;
    const qint64 min_element_size = strings ? 4 : 5; // text count; variant type id and null flag
    if (depth >= budgets::record_list_depth || count > in.device()->bytesAvailable() / min_element_size)
        return fail(in);
    if (strings)
    {
        QStringList list;
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
        {
            QString text;
            in >> text;
            if (!stream_ok(in))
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
        if (!read_variant(in, element, depth + 1))
            return false;
        list.append(element);
    }
    value = list;
    return true;
}

// Reads the variant types that the system stores; any other type id is damage.
bool read_variant(QDataStream& in, QVariant& value, int depth)
{
    const QByteArray head = in.device()->peek(sizeof(quint32));
    if (head.size() < qsizetype(sizeof(quint32)))
    {
        in.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    switch (qFromBigEndian<quint32>(head.constData()))
    {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        in >> value;
        return stream_ok(in);
    case QMetaType::QColor:
        return read_color(in, value);
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return read_list(in, value, depth);
    default:
        return fail(in);
    }
}

// Reads (key, value) pairs to the end; false at the first damaged pair or a type that
// is not stored, keeping the pairs before it.
bool read_pairs(QDataStream& in, settings_values& values)
{
    while (!in.atEnd())
    {
        QString key;
        QVariant value;
        in >> key;
        if (!stream_ok(in) || !read_variant(in, value, 0))
            return false;
        values.insert(key, value);
    }
    return true;
}

// The qCompress form: a 4-byte big-endian size, then a zlib stream. Inflates into
// exactly the claimed size, so a stream that inflates further than its header
// says (qUncompress would keep growing) is damage, not an allocation.
QByteArray uncompress_bounded(const QByteArray& compressed)
{
    if (compressed.size() < qsizetype(sizeof(quint32)))
        return {};
    const quint32 claimed = qFromBigEndian<quint32>(compressed.constData());
    if (claimed == 0 || claimed > budgets::record_uncompressed_bytes)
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
    record.valid_ = false;
    if (text.isEmpty())
        return false;
    // The default Base64 decoding skips line breaks, blanks and other strangers.
    QByteArray bytes = uncompress_bounded(QByteArray::fromBase64(text.toLatin1()));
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
    QString tag;
    in >> tag;
    if (!stream_ok(in) || tag != expected_tag)
        return false;
    record.tag = tag;
    // The check bytes passed, so a pair that does not read is no cut-off stream: it holds
    // something this program never writes, and keeping the pairs before it would lose the rest.
    if (!read_pairs(in, record.values_))
    {
        record.values_.clear();
        return false;
    }
    record.valid_ = true;
    return true;
}

qint64 decoded_record_size(const QString& text)
{
    // The size leads the compressed bytes: the first six bytes are eight Base64 characters.
    QByteArray head;
    for (qsizetype i = 0; i < text.size() && head.size() < 8; ++i)
    {
        const char16_t c = text[i].unicode();
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '/')
            head.append(char(c));
    }
    const QByteArray bytes = QByteArray::fromBase64(head);
    if (bytes.size() < qsizetype(sizeof(quint32)))
        return 0;
    const quint32 claimed = qFromBigEndian<quint32>(bytes.constData());
    return claimed <= budgets::record_uncompressed_bytes ? claimed : 0;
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
    read_pairs(in, record.values_);
    record.valid_ = true;
    return true;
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
    QVariant value;
    if (!read_variant(in, value, 0))
        return {};
    return value;
}
