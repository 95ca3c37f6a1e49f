/*
 * Tests the settings_record container and its three serial forms. The text form from encode_record
 * is a QDataStream stream holding the tag, the values and check bytes, compressed with qCompress
 * and then base64 encoded. The nested form from pack_record holds only the key and value pairs and
 * stores records inside records, and a third form holds a single configuration value. Helpers
 * build expected streams and tamper with the compressed bytes to make damaged text. Tests cover
 * round trips for every stored type, key order, which fields are written, failures that leave the
 * target unchanged, unstored types at any depth, memory budgets, and partial reads of damaged
 * nested data.
 */
#include "store/settings_record.h"

#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QPointF>
#include <QtEndian>
#include <QtTest>

namespace
{
// Uses the Qt_6_0 stream version; the key order test shows pack_record writes exactly these bytes
// for the same pairs.
QByteArray stream_of(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    write(out);
    return bytes;
}

settings_record record_with(const QString& key, const QVariant& value)
{
    settings_record record;
    record.set_value(key, value);
    return record;
}

// A text form whose stream bytes (check bytes included) are given as they are.
QString text_of_stream(const QByteArray& stream)
{
    // qCompress puts a 4-byte big-endian length before the zlib data. Check bytes are not added,
    // so a changed stream keeps whatever check bytes it was given.
    return QString::fromLatin1(qCompress(stream).toBase64());
}

QString with_compressed_bytes(const QString& text, const std::function<void(QByteArray&)>& change)
{
    // The decoded bytes are qCompress output, the length header followed by zlib data. Tampering
    // with the first four bytes therefore changes only the header.
    QByteArray compressed = QByteArray::fromBase64(text.toLatin1());
    change(compressed);
    return QString::fromLatin1(compressed.toBase64());
}
} // namespace

// Lets settings_record be used as a QTest data column in the nested damage and memory tests.
Q_DECLARE_METATYPE(settings_record)

class tst_settings_record : public QObject
{
    Q_OBJECT
private slots:
    void worked_example_golden_bytes()
    {
        const settings_record empty;
        QCOMPARE(record_stream_bytes(empty, "DYNCOL"), QByteArray::fromHex("0000000C00440059004E0043004F004C"
                                                                           "D633"));
        const QString text = encode_record(empty, "DYNCOL");
        // The text form is exactly the stream bytes, compressed and then base64 encoded.
        QCOMPARE(qUncompress(QByteArray::fromBase64(text.toLatin1())), record_stream_bytes(empty, "DYNCOL"));

        settings_record decoded;
        QVERIFY(decode_record(decoded, text, "DYNCOL"));
        // A record decoded from text counts as valid even with no values, unlike a default record.
        QVERIFY(decoded.is_valid());
        QVERIFY(decoded.values().isEmpty());
        QCOMPARE(decoded.tag, QString("DYNCOL"));
    }

    void stored_types_round_trip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("int") << QVariant(-123456);
        QTest::newRow("int64") << QVariant(qlonglong(1) << 40);
        QTest::newRow("double") << QVariant(-0.1);
        QTest::newRow("text") << QVariant(QString::fromUtf8("Zündung λ 🚗"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("text list") << QVariant(QStringList{"RPM", "", "MAP"});
        // A nested record is held as the QByteArray from pack_record, so it should return as a
        // QByteArray.
        QTest::newRow("nested record") << QVariant(pack_record(record_with("N", 1)));
        QTest::newRow("colours and doubles")
            << QVariant(QVariantList{QColor(255, 0, 0), 0.0, QColor(0, 0, 255, 128), 100.5});
        QTest::newRow("list of nested records")
            << QVariant(QVariantList{pack_record(record_with("N", 1)), QByteArray()});
        QTest::newRow("colour") << QVariant(QColor(Qt::darkCyan));
        QTest::newRow("invalid") << QVariant();
    }
    void stored_types_round_trip()
    {
        QFETCH(QVariant, value);
        const settings_record record = record_with("V", value);

        settings_record decoded;
        QVERIFY(decode_record(decoded, encode_record(record, "ANALYSIS"), "ANALYSIS"));
        settings_record unpacked;
        QVERIFY(unpack_record(unpacked, pack_record(record)));
        const QVariant from_config = config_value_from_bytes(config_value_to_bytes(value));

        // Each value must come back from the text form, from the nested form and from the
        // configuration value form.
        for (const QVariant& back : {decoded.get_value("V"), unpacked.get_value("V"), from_config})
        {
            // The type is compared on its own as well, so a value that returns with a different
            // type fails even when it compares equal.
            QCOMPARE(back.metaType(), value.metaType());
            QCOMPARE(back, value);
        }
    }

    void nested_records_round_trip()
    {
        settings_record inner;
        inner.set_value("PRECISION", 2);
        settings_record middle;
        middle.set_record("COLORSCALE", inner);
        middle.set_value("FONT_SIZE", 9.5);
        settings_record outer;
        outer.set_record("RENDER", middle);
        outer.set_record("EMPTY", settings_record());

        settings_record decoded;
        QVERIFY(decode_record(decoded, encode_record(outer, "STOREDTABLE"), "STOREDTABLE"));
        // set_record stores the packed bytes as the value, and get_record unpacks them into a
        // record with no name, no tag and id -1.
        QCOMPARE(decoded.get_value("RENDER").metaType().id(), int(QMetaType::QByteArray));
        const settings_record render = decoded.get_record("RENDER");
        QVERIFY(render.is_valid());
        QVERIFY(render.name.isEmpty() && render.tag.isEmpty());
        QCOMPARE(render.id, -1);
        QCOMPARE(render.get_value("FONT_SIZE"), QVariant(9.5));
        QCOMPARE(render.get_record("COLORSCALE").get_value("PRECISION"), QVariant(2));

        const settings_record empty = decoded.get_record("EMPTY");
        QVERIFY(empty.is_valid());
        QVERIFY(empty.values().isEmpty());
        // An empty record packs to no bytes, yet "EMPTY" still reads back as a valid, empty
        // record, while a key that was never set reads as an invalid one.
        QCOMPARE(pack_record(settings_record()), QByteArray());
        QVERIFY(!decoded.get_record("MISSING").is_valid());
    }

    void keys_are_written_in_ascending_order()
    {
        settings_record record;
        record.set_value("NAME", 1);
        record.set_value("DAT", 2);
        record.set_value("2D", 3);
        record.set_value("N", 4);
        const QByteArray expected = stream_of(
            [](QDataStream& out)
            {
                // The keys are written in ascending QString order: "2D" before the letters, and
                // "N" before "NAME" because it is a prefix of it.
                out << QString("2D") << QVariant(3) << QString("DAT") << QVariant(2) << QString("N")
                    << QVariant(4) << QString("NAME") << QVariant(1);
            });
        QCOMPARE(pack_record(record), expected);
        // The text form's stream contains the nested form's bytes for the same pairs.
        QVERIFY(record_stream_bytes(record, "T").contains(expected));
    }

    void record_operations()
    {
        settings_record record;
        QVERIFY(!record.is_valid());
        QCOMPARE(record.id, -1);
        QCOMPARE(record.get_value("X", 5), QVariant(5));
        QVERIFY(!record.get_value("X").isValid());

        record.tag = "GEOMETRY";
        record.name = "n";
        record.id = 3;
        record.set_value("X", 1);
        // Setting the same key twice keeps only the last value.
        record.set_value("X", 2);
        QVERIFY(record.is_valid());
        QCOMPARE(record.get_value("X", 5), QVariant(2));

        settings_record copy = record;
        copy.set_value("X", 9);
        // Changing the copy leaves the original unchanged.
        QCOMPARE(record.get_value("X"), QVariant(2));

        record.clear();
        QVERIFY(!record.is_valid());
        QVERIFY(record.values().isEmpty());
        QCOMPARE(record.id, -1);
        QVERIFY(record.name.isEmpty());
        // clear() empties the values and name and resets the id to -1, but keeps the tag.
        QCOMPARE(record.tag, QString("GEOMETRY"));
    }

    // Only the caller's tag is written; name and id belong to the decoding record.
    void tag_name_and_id_are_not_in_the_text()
    {
        settings_record record = record_with("K", 1);
        record.tag = "ANALYSIS";
        record.name = "written";
        record.id = 5;
        const QString text = encode_record(record, "GEOMETRY");

        settings_record decoded;
        decoded.name = "reader";
        decoded.id = 9;
        // Decoding with a tag other than the one written fails.
        QVERIFY(!decode_record(decoded, text, "ANALYSIS"));
        QVERIFY(decode_record(decoded, text, "GEOMETRY"));
        QCOMPARE(decoded.tag, QString("GEOMETRY"));
        // The name and id of the decoding record are kept, because neither is in the text.
        QCOMPARE(decoded.name, QString("reader"));
        QCOMPARE(decoded.id, 9);
        QCOMPARE(decoded.get_value("K"), QVariant(1));
    }

    void line_broken_text_decodes()
    {
        settings_record record = record_with("TEXT", QString(200, 'x'));
        record.set_value("N", 3);
        const QString text = encode_record(record, "DYNCOL");
        QString broken;
        for (int i = 0; i < text.size(); i += 16)
            broken += text.mid(i, 16) + (i % 32 ? " \t" : "\r\n");

        settings_record decoded;
        QVERIFY(decode_record(decoded, broken, "DYNCOL"));
        QCOMPARE(decoded.values(), record.values());
    }

    void decode_failures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected_tag");
        // With true, a failed decode leaves the target's old values in place. With false (a tag
        // mismatch), the values are cleared.
        QTest::addColumn<bool>("values_kept");

        const QString good = encode_record(record_with("A", 1), "DYNCOL");
        QByteArray stream = record_stream_bytes(record_with("A", 1), "DYNCOL");

        QTest::newRow("empty") << QString() << "DYNCOL" << true;
        QTest::newRow("not base64") << QString("%%%% ****") << "DYNCOL" << true;
        QTest::newRow("damaged zlib")
            << with_compressed_bytes(good, [](QByteArray& c) { c[c.size() / 2] ^= 0x5a; }) << "DYNCOL"
            << true;
        QTest::newRow("truncated zlib")
            << with_compressed_bytes(good, [](QByteArray& c) { c.chop(6); }) << "DYNCOL" << true;
        // Raises the last stream byte, a check byte, by one while the compression stays intact.
        stream[stream.size() - 1] = char(stream[stream.size() - 1] + 1);
        QTest::newRow("wrong check byte") << text_of_stream(stream) << "DYNCOL" << true;
        // Two bytes are too few for any stream.
        QTest::newRow("too short") << text_of_stream("\x01\x02") << "DYNCOL" << true;
        // Without the guard this decodes: the header only sizes qUncompress's buffer.
        QTest::newRow("absurd size header")
            << with_compressed_bytes(good, [](QByteArray& c) { qToBigEndian<quint32>(0x7fffffff, c.data()); })
            << "DYNCOL" << true;
        // A stream that inflates past its header is damage: its size is never trusted.
        QTest::newRow("understated size header")
            << with_compressed_bytes(good, [](QByteArray& c) { qToBigEndian<quint32>(4, c.data()); })
            << "DYNCOL" << true;
        // Tags are compared case-sensitively, so "dyncol" does not match "DYNCOL".
        QTest::newRow("tag of other case") << good << "dyncol" << false;
        QTest::newRow("other tag") << good << "DATALOGCONFIG" << false;
    }
    void decode_failures()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected_tag);
        QFETCH(bool, values_kept);

        settings_record record = record_with("OLD", 7);
        record.name = "keep";
        record.id = 4;
        QVERIFY(!decode_record(record, text, expected_tag));
        // After any failed decode the record is not valid, yet its name and id stay as they were.
        QVERIFY(!record.is_valid());
        const settings_values expected = values_kept ? settings_values{{"OLD", 7}} : settings_values();
        QCOMPARE(record.values(), expected);
        QCOMPARE(record.name, QString("keep"));
        QCOMPARE(record.id, 4);
    }

    // Types this program never stores: a record holding one is damage in the text form,
    // not a success that loses that key and every key after it.
    void unstored_types_are_damage_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("unsigned int") << QVariant(5u);
        QTest::newRow("float") << QVariant(1.5f);
        QTest::newRow("point") << QVariant(QPointF(1, 2));
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
        QTest::newRow("map") << QVariant(QVariantMap{{"K", 1}});
        QTest::newRow("unsigned int in a list") << QVariant(QVariantList{1, 5u});
    }
    // Damage one level down or deeper is damage of the whole record: a nested series whose
    // range is held as a float would otherwise restore with its range lost.
    void damage_in_nested_records_data()
    {
        QTest::addColumn<settings_record>("record");
        settings_record series = record_with("N", 0);
        // A float is a type the text form does not store, so it makes the whole record damaged
        // even two levels down.
        series.set_value("RANGE_HIGHER", QVariant(500.0f));
        series.set_value("RANGE_LOWER", -5.0);
        settings_record chart = record_with("COUNT", 1);
        chart.set_record("GRAPH0", series);
        QTest::newRow("unstored type in a nested record") << chart;

        settings_record filters = record_with("A", 1);
        filters.set_value("FILTERS", QVariantList{pack_record(record_with("OP", 1)), pack_record(series)});
        QTest::newRow("in a nested record in a list") << filters;

        settings_record outer = record_with("A", 1);
        outer.set_record("ANL", chart);
        QTest::newRow("two levels down") << outer;

        // A QByteArray value that is not a valid packed record; the text form counts it as damage.
        QTest::newRow("bytes that are no nested record") << record_with("R", QByteArray("\0\x01\xff", 3));

        settings_record deep = record_with("N", 1);
        // Wraps the record in 20 more levels, 21 in all; the test expects a depth like this to
        // count as damage.
        for (int depth = 0; depth < 20; ++depth)
        {
            settings_record parent;
            parent.set_record("R", deep);
            deep = parent;
        }
        QTest::newRow("nested without end") << deep;
    }
    void damage_in_nested_records()
    {
        QFETCH(settings_record, record);
        settings_record decoded = record_with("OLD", 7);
        QVERIFY(!decode_record(decoded, encode_record(record, "GRAPH2D"), "GRAPH2D"));
        QVERIFY(!decoded.is_valid());
        QVERIFY(decoded.values().isEmpty());
        // measure_record reports damage as a negative memory size.
        QVERIFY(measure_record(record, "GRAPH2D").memory_bytes < 0);
    }

    void unstored_types_are_damage()
    {
        QFETCH(QVariant, value);
        settings_record record = record_with("A", 1);
        record.set_value("B", value);
        record.set_value("C", 2);

        settings_record decoded = record_with("OLD", 7);
        QVERIFY(!decode_record(decoded, encode_record(record, "ANALYSIS"), "ANALYSIS"));
        QVERIFY(!decoded.is_valid());
        QVERIFY(decoded.values().isEmpty());

        // The nested form keeps what comes before damage; one value alone reads as none.
        settings_record unpacked;
        // Unpacking still succeeds but stops at the damaged value, so A is kept and B and C are
        // lost.
        QVERIFY(unpack_record(unpacked, pack_record(record)));
        QCOMPARE(unpacked.values(), (settings_values{{"A", 1}}));
        // The configuration value form gives an invalid QVariant for an unstored type.
        QVERIFY(!config_value_from_bytes(config_value_to_bytes(value)).isValid());
    }

    // Elements that take far more memory than bytes in the text: a budget twice the
    // inflated bytes refuses them, while a record decoded alone has room.
    void memory_is_charged_per_element_data()
    {
        QTest::addColumn<settings_record>("record");
        // 10000 small elements inflate to few stream bytes but need far more memory once decoded.
        constexpr int count = 10000;
        QTest::newRow("invalid variants in a list") << record_with("L", QVariantList(count));
        QTest::newRow("empty texts in a list") << record_with("L", QStringList(count, QString("")));
        QTest::newRow("small nested records in a list")
            << record_with("L", QVariantList(count, pack_record(record_with("", QVariant()))));
        QTest::newRow("empty lists in a list") << record_with("L", QVariantList(count, QVariantList()));
        settings_record keys;
        for (int i = 0; i < count; ++i)
            keys.set_value(QString::number(i), QVariant());
        QTest::newRow("keys of invalid values") << keys;
    }
    void memory_is_charged_per_element()
    {
        QFETCH(settings_record, record);
        const QString text = encode_record(record, "COLORSCALE");

        // The budget is twice the stream's byte size.
        decode_budget memory(2 * record_stream_bytes(record, "COLORSCALE").size());
        settings_record decoded;
        QVERIFY(!decode_record(decoded, text, "COLORSCALE", memory));
        QVERIFY(!decoded.is_valid());
        QVERIFY(decoded.values().isEmpty());

        // Without a budget argument the same text decodes fully.
        QVERIFY(decode_record(decoded, text, "COLORSCALE"));
        QCOMPARE(decoded.values(), record.values());
    }

    // Damage in the nested form keeps the complete pairs before it and never
    // allocates for elements that are not there.
    void damaged_nested_form_data()
    {
        QTest::addColumn<QByteArray>("packed");
        const QByteArray a = pack_record(record_with("A", 1));
        settings_record two = record_with("A", 1);
        two.set_value("B", QString("text"));
        const QByteArray both = pack_record(two);

        // Removing the last three bytes cuts the stream inside the text value of B.
        QTest::newRow("ends inside value") << both.left(both.size() - 3);
        // Three bytes are too few to hold a whole key, so the stream ends inside the key B.
        QTest::newRow("ends inside key") << a + both.mid(a.size(), 3);
        QTest::newRow("unknown type")
            << a + stream_of(
                       [](QDataStream& out)
                       { out << QString("B") << quint32(QMetaType::QVariantMap) << qint8(0) << quint32(0); });
        for (const auto type : {QMetaType::QVariantList, QMetaType::QStringList})
            QTest::newRow(QMetaType(type).name())
                << a + stream_of(
                           [type](QDataStream& out)
                           { out << QString("B") << quint32(type) << qint8(0) << quint32(0xffffffff); });
        // A colour: model byte, alpha, red, green, blue, pad. Qt would keep a model past the enum.
        const auto colour_with_model = [](qint8 model)
        {
            return [model](QDataStream& out)
            {
                out << quint32(QMetaType::QColor) << qint8(0) << model << quint16(0xffff) << quint16(0)
                    << quint16(0) << quint16(0) << quint16(0);
            };
        };
        QTest::newRow("colour model 6") << a + stream_of(
                                                   [&](QDataStream& out)
                                                   {
                                                       out << QString("B");
                                                       colour_with_model(6)(out);
                                                   });
        QTest::newRow("colour model -1") << a + stream_of(
                                                    [&](QDataStream& out)
                                                    {
                                                        out << QString("B");
                                                        colour_with_model(-1)(out);
                                                    });
        QTest::newRow("colour model 6 in a list")
            << a + stream_of(
                       [&](QDataStream& out)
                       {
                           // A list of two whose first element is a colour with a bad model,
                           // followed by a good double.
                           out << QString("B") << quint32(QMetaType::QVariantList) << qint8(0) << quint32(2);
                           colour_with_model(6)(out);
                           out << QVariant(1.0);
                       });
        QTest::newRow("colour cut before its model")
            << a + stream_of([](QDataStream& out)
                             { out << QString("B") << quint32(QMetaType::QColor) << qint8(0); });
        QTest::newRow("lists nested without end")
            << a + stream_of(
                       [](QDataStream& out)
                       {
                           out << QString("B");
                           // A million lists, each holding one more list; a single value ends them
                           // at the bottom.
                           for (int i = 0; i < 1000000; ++i)
                               out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
                           out << QVariant(1);
                       });
    }
    void damaged_nested_form()
    {
        QFETCH(QByteArray, packed);
        settings_record record = record_with("OLD", 0);
        // unpack_record returns true even for damaged input. It replaces OLD with the pairs read
        // before the damage, here only A.
        QVERIFY(unpack_record(record, packed));
        QVERIFY(record.is_valid());
        QCOMPARE(record.values(), (settings_values{{"A", 1}}));
    }

    void configuration_value_form()
    {
        // The exact bytes of the configuration value form for an invalid value and for the int
        // 271.
        QCOMPARE(config_value_to_bytes(QVariant()), QByteArray::fromHex("0000000001"));
        QCOMPARE(config_value_to_bytes(271), QByteArray::fromHex("00000002000000010F"));
        const QString text = encode_record(record_with("A", 1), "DATALOGCONFIG");
        // The text form of a whole record can itself be stored as a configuration value.
        QCOMPARE(config_value_from_bytes(config_value_to_bytes(text)), QVariant(text));
        // Three bytes are too few, and an empty array is no value at all; both read as an invalid
        // QVariant.
        QVERIFY(!config_value_from_bytes(QByteArray::fromHex("000000")).isValid());
        QVERIFY(!config_value_from_bytes(QByteArray()).isValid());
    }
};

// No widgets are used, so the test runs with a GUI-less application object.
QTEST_GUILESS_MAIN(tst_settings_record)
#include "tst_settings_record.moc"
