/*
 * Checks table_axis's text form, index search, clamping, validity and precision guessing, the two
 * number formatters, table_geometry's records and cell_range, all with no GUI. Data-driven slots
 * pair a _data table with its test. Every from_text row starts from the axis OLD / 3 / {1, 2}, so
 * each row shows which fields a parse resets and which it keeps. Geometry tests pass a layout
 * through settings_record, encode_record and decode_record, check which keys a 2D layout writes,
 * and check when from_record refuses.
 */
#include "store/settings_record.h"
#include "tables/number_format.h"
#include "tables/table_axis.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Registering both types lets QTest::addColumn and QFETCH carry them as column data.
Q_DECLARE_METATYPE(QList<double>)
Q_DECLARE_METATYPE(axis_search_mode)

class tst_table_axis : public QObject
{
    Q_OBJECT

private slots:
    void number_formats_data();
    void number_formats();

    void to_text_data();
    void to_text();
    void from_text_data();
    void from_text();
    void breakpoints_read_back_exactly();

    void find_index_data();
    void find_index();
    void value_at_clamps();
    void validity_and_equality();
    void guess_precision_data();
    void guess_precision();

    void size_text();
    void geometry_round_trip_through_record_text();
    void geometry_record_of_unwritable_layouts();
    void geometry_2d_record_leaves_x_untouched();

    void geometry_record_reading_data();
    void geometry_record_reading();
    void cell_range_contains_and_cells();
};

void tst_table_axis::number_formats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("g6");
    QTest::addColumn<QString>("fixed");

    // format_g6 gives six significant digits in %g style; format_fixed gives exactly precision
    // decimals.
    QTest::newRow("integer") << 500.0 << 0 << "500"
                             << "500";
    QTest::newRow("quarter") << 0.25 << 3 << "0.25"
                             << "0.250";
    QTest::newRow("million") << 1e6 << 1 << "1e+06"
                             << "1000000.0";
    QTest::newRow("rounded") << 1234567.0 << 0 << "1.23457e+06"
                             << "1234567";
    QTest::newRow("small") << 0.00001 << 2 << "1e-05"
                           << "0.00";
    QTest::newRow("negative") << -2.5 << 1 << "-2.5"
                              << "-2.5";
    // An unset or negative precision makes format_fixed fall back to the shortest reading, here
    // "0.125".
    QTest::newRow("unset precision") << 0.125 << -1 << "0.125"
                                     << "0.125";
    QTest::newRow("negative nonsense precision") << 3.5 << -40 << "3.5"
                                                 << "3.5";
    // A huge precision is clamped to 17 decimals.
    QTest::newRow("absurd precision clamped") << 0.5 << 1000000000 << "0.5"
                                              << "0.50000000000000000";
}

void tst_table_axis::number_formats()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, g6);
    QFETCH(QString, fixed);
    QCOMPARE(format_g6(value), g6);
    QCOMPARE(format_fixed(value, precision), fixed);
}

void tst_table_axis::to_text_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("text");

    // The text is a star, the name, a bar, the precision, a bar, then the values joined by bars.
    // An axis with no values leaves a trailing bar.
    QTest::newRow("plain") << "RPM" << 0 << QList<double>{500, 1000} << "*RPM|0|500|1000";
    QTest::newRow("no values") << "RPM" << 0 << QList<double>{} << "*RPM|0|";
    QTest::newRow("cleared") << "" << -1 << QList<double>{} << "*|-1|";
    // A bar inside the name becomes a blank so it cannot split the text.
    QTest::newRow("bar in name") << "A|B" << 1 << QList<double>{0.25} << "*A B|1|0.25";
    QTest::newRow("general notation") << "X" << 2 << QList<double>{1e6, 1234567, 0.0001, 0.00001, -2.5}
                                      << "*X|2|1e+06|1234567|0.0001|1e-05|-2.5";
    // Values beyond six digits are written in the shortest form that reads back exactly: 1/3 keeps
    // sixteen 3s, and 100000.5 is not rounded.
    QTest::newRow("digits past the sixth")
        << "X" << 1 << QList<double>{100000, 100000.5, 100001, 1000.125, 1.23456789e20, 1.0 / 3}
        << "*X|1|100000|100000.5|100001|1000.125|1.23456789e+20|0.3333333333333333";
}

void tst_table_axis::to_text()
{
    QFETCH(QString, name);
    QFETCH(int, precision);
    QFETCH(QList<double>, values);
    QFETCH(QString, text);
    QCOMPARE(table_axis(name, precision, values).to_text(), text);
}

void tst_table_axis::from_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QList<double>>("values");

    // Every row starts from the axis OLD / 3 / {1, 2}, so the leftovers show.
    QTest::newRow("plain") << "*RPM|0|500|1000" << true << "RPM" << 0 << QList<double>{500, 1000};
    // An empty text, or one without a bar, clears the axis to no name, precision -1 and no values,
    // and still succeeds.
    QTest::newRow("empty text clears") << "" << true << "" << -1 << QList<double>{};
    QTest::newRow("no bar clears") << "*RPM" << true << "" << -1 << QList<double>{};
    // Without the leading star, parsing fails; name and precision stay, but the values are
    // emptied.
    QTest::newRow("no star") << "RPM|0|500" << false << "OLD" << 3 << QList<double>{};
    // An unreadable or overflowing precision becomes 0 and parsing goes on.
    QTest::newRow("bad precision is zero") << "*RPM|x|500" << true << "RPM" << 0 << QList<double>{500};
    QTest::newRow("precision overflow is zero")
        << "*RPM|99999999999|500" << true << "RPM" << 0 << QList<double>{500};
    // A bad value fails after the name and precision were already taken and the values cleared.
    QTest::newRow("bad value") << "*RPM|0|500|abc" << false << "RPM" << 0 << QList<double>{};
    // A trailing bar yields one empty piece, which fails; a text with no second bar at all has no
    // values and succeeds.
    QTest::newRow("no values does not parse") << "*RPM|0|" << false << "RPM" << 0 << QList<double>{};
    QTest::newRow("only name and precision") << "*RPM|2" << true << "RPM" << 2 << QList<double>{};
    // Blanks around a value are trimmed, while blanks inside the name are kept.
    QTest::newRow("blanks around values") << "*A B|2| 1.5 |2" << true << "A B" << 2 << QList<double>{1.5, 2};
    QTest::newRow("decimal comma refused") << "*R|1|1,5" << false << "R" << 1 << QList<double>{};
    // A text from outside holds a usable axis or none: the walk stops at the first piece
    // that is not finite or not above the one before.
    QTest::newRow("unordered refused") << "*R|0|3|1|2" << false << "R" << 0 << QList<double>{};
    QTest::newRow("repeated refused") << "*R|0|1|1|2" << false << "R" << 0 << QList<double>{};
    QTest::newRow("nan refused") << "*A|0|nan" << false << "A" << 0 << QList<double>{};
    QTest::newRow("infinities refused") << "*A|0|-inf|inf" << false << "A" << 0 << QList<double>{};
    QTest::newRow("overflow refused") << "*A|0|1|1e999" << false << "A" << 0 << QList<double>{};
    QTest::newRow("empty pieces stop at once")
        << "*A|0|" + QString(1000000, '|') << false << "A" << 0 << QList<double>{};
}

void tst_table_axis::from_text()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, name);
    QFETCH(int, precision);
    QFETCH(QList<double>, values);

    table_axis axis = table_axis("OLD", 3, {1, 2});
    QCOMPARE(axis.from_text(text), ok);
    QCOMPARE(axis.name, name);
    QCOMPARE(axis.precision, precision);
    QCOMPARE(axis.values, values);
}

void tst_table_axis::breakpoints_read_back_exactly()
{
    // Lists at the edges of double: values past six digits, three times the smallest denormal, the
    // largest finite double, and sums such as 0.30000000000000004 whose text is long.
    const QList<QList<double>> lists = {
        {500, 1000},
        {100000, 100000.5, 100001},
        {1234567},
        {-0.1, 0.1, 0.30000000000000004},
        {4.9e-324 * 3, 1e-300, 1.7976931348623157e308},
        {-123456.70000000001, 0, 123456.7},
    };
    for (const QList<double>& values : lists)
    {
        const table_axis axis = table_axis("RPM", 0, values);
        table_axis read;
        QVERIFY2(read.from_text(axis.to_text()), qPrintable(axis.to_text()));
        // equals ignores the name, so comparing the texts as well also checks the name and
        // formatting.
        QVERIFY2(read.equals(axis), qPrintable(axis.to_text()));
        QCOMPARE(read.to_text(), axis.to_text());
    }
    // Texts written in the six-digit form read as they always did.
    table_axis read;
    QVERIFY(read.from_text("*N|0|1.23457e+06|1e+07"));
    // The six-digit text 1.23457e+06 reads as 1234570; the earlier rounding stays.
    QCOMPARE(read.values, (QList<double>{1234570, 1e7}));
}

void tst_table_axis::find_index_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<axis_search_mode>("mode");
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("index");

    const QList<double> three{0, 10, 20};
    const auto lower = axis_search_mode::lower;
    const auto nearest = axis_search_mode::nearest;
    // lower gives the start of the interval holding v, and a breakpoint belongs to the interval
    // below it. With {0, 10, 20}: 10 gives 0, 10.5 gives 1, 20 gives 1, 25 gives 2, and -5 gives
    // 0.
    QTest::newRow("lower on breakpoint") << three << lower << 10.0 << 0;
    QTest::newRow("lower above breakpoint") << three << lower << 10.5 << 1;
    QTest::newRow("lower on last") << three << lower << 20.0 << 1;
    QTest::newRow("lower above range") << three << lower << 25.0 << 2;
    QTest::newRow("lower below range") << three << lower << -5.0 << 0;
    // With no values, lower gives -1 while nearest gives 0.
    QTest::newRow("lower no values") << QList<double>{} << lower << 1.0 << -1;
    QTest::newRow("lower one value") << QList<double>{7} << lower << 100.0 << 0;
    // On the unordered list {0, 20, 10}, 15 gives 2, because the search walks down from the top
    // and stops at the first breakpoint below v.
    QTest::newRow("lower searches downward") << QList<double>{0, 20, 10} << lower << 15.0 << 2;
    QTest::newRow("nearest below midpoint") << three << nearest << 4.9 << 0;
    // A value exactly on a midpoint goes up: 5 between 0 and 10 gives 1, and 15 gives 2.
    QTest::newRow("nearest on midpoint") << three << nearest << 5.0 << 1;
    QTest::newRow("nearest on upper midpoint") << three << nearest << 15.0 << 2;
    QTest::newRow("nearest on breakpoint") << three << nearest << 10.0 << 1;
    QTest::newRow("nearest above range") << three << nearest << 25.0 << 2;
    QTest::newRow("nearest below range") << three << nearest << -5.0 << 0;
    QTest::newRow("nearest no values") << QList<double>{} << nearest << 1.0 << 0;
    QTest::newRow("nearest one value") << QList<double>{7} << nearest << 100.0 << 0;
    // NaN matches nothing and yields index 0.
    QTest::newRow("nearest nan") << three << nearest << std::numeric_limits<double>::quiet_NaN() << 0;
}

void tst_table_axis::find_index()
{
    QFETCH(QList<double>, values);
    QFETCH(axis_search_mode, mode);
    QFETCH(double, v);
    QFETCH(int, index);
    QCOMPARE(table_axis("A", 0, values).find_index(v, mode), index);
}

void tst_table_axis::value_at_clamps()
{
    const table_axis axis = table_axis("A", 0, {1, 2, 3});
    // An index past the end clamps to the last value, but a negative index and an empty axis give
    // 0.0 rather than the first value.
    QCOMPARE(axis.value_at(0), 1.0);
    QCOMPARE(axis.value_at(5), 3.0);
    QCOMPARE(axis.value_at(-1), 0.0);
    QCOMPARE(table_axis().value_at(0), 0.0);
}

void tst_table_axis::validity_and_equality()
{
    // is_valid needs a precision of 0 or more and at least one strictly increasing value.
    // is_increasing ignores precision but still fails on no values.
    QVERIFY(table_axis("A", 0, {1, 2}).is_valid());
    QVERIFY(table_axis("A", 0, {1}).is_valid());
    QVERIFY(!table_axis("A", 0, {1, 1, 2}).is_valid());
    QVERIFY(!table_axis("A", -1, {1, 2}).is_valid());
    QVERIFY(!table_axis("A", 0, {}).is_valid());
    QVERIFY(table_axis("A", -1, {1, 2}).is_increasing());
    QVERIFY(!table_axis("A", 0, {}).is_increasing());
    QVERIFY(!table_axis("A", 0, {2, 1}).is_increasing());

    // equals ignores the name and compares values with ==, so NaN never equals NaN while -0.0
    // equals 0.0.
    QVERIFY(table_axis("A", 1, {1, 2}).equals(table_axis("B", 1, {1, 2})));
    QVERIFY(!table_axis("A", 1, {1, 2}).equals(table_axis("A", 2, {1, 2})));
    QVERIFY(!table_axis("A", 1, {1, 2}).equals(table_axis("A", 1, {1, 2, 3})));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(!table_axis("A", 1, {nan}).equals(table_axis("A", 1, {nan})));
    QVERIFY(table_axis("A", 1, {-0.0}).equals(table_axis("A", 1, {0.0})));

    table_axis axis = table_axis("A", 1, {1, 2});
    axis.clear();
    // Clearing gives the same text as the "cleared" row of to_text_data.
    QCOMPARE(axis.to_text(), QStringLiteral("*|-1|"));
}

void tst_table_axis::guess_precision_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("precision");

    // The precision becomes the most decimals any value needs in its shortest reading: 2.25 needs
    // 2 and 0.0001 needs 4. Integers and an empty list give 0.
    QTest::newRow("none") << QList<double>{} << 0;
    QTest::newRow("integers") << QList<double>{1500, -20} << 0;
    QTest::newRow("shortest reading") << QList<double>{0.1, 2.25, 1500} << 2;
    QTest::newRow("small") << QList<double>{0.0001} << 4;
}

void tst_table_axis::guess_precision()
{
    QFETCH(QList<double>, values);
    QFETCH(int, precision);
    table_axis axis = table_axis("A", -1, values);
    axis.guess_precision();
    QCOMPARE(axis.precision, precision);
}

void tst_table_axis::size_text()
{
    table_geometry layout;
    for (int i = 0; i < 16; ++i)
        layout.x.values.append(i);
    for (int i = 0; i < 12; ++i)
        layout.y.values.append(i);
    layout.x.precision = 0;
    layout.y.precision = 0;
    // Two axes read as X count by Y count; once X is cleared, only the Y count remains.
    QCOMPARE(layout.size_text(), QStringLiteral("(16x12)"));

    layout.x.clear();
    layout.y.values.resize(8);
    QCOMPARE(layout.size_text(), QStringLiteral("(8)"));
}

void tst_table_axis::geometry_round_trip_through_record_text()
{
    table_geometry layout;
    layout.name = "Fuel map";
    layout.id = 42;
    layout.x = table_axis("RPM", 0, {500, 1000, 1234567});
    layout.y = table_axis("Load|kPa", 2, {0.25, 0.5});

    const settings_record record = layout.to_record();
    QVERIFY(record.is_valid());
    QCOMPARE(record.name, layout.name);
    // A layout with an X axis is stored as 3D, so IS2D is false.
    QCOMPARE(record.get_value("IS2D").toBool(), false);

    settings_record decoded;
    decoded.name = record.name;
    QVERIFY(decode_record(decoded, encode_record(record, "GEOMETRY"), "GEOMETRY"));

    table_geometry read;
    QVERIFY(read.from_record(decoded));
    QCOMPARE(read.name, layout.name);
    // The id does not travel in the record and reads back as -1.
    QCOMPARE(read.id, -1);
    QCOMPARE(read.x.name, QStringLiteral("RPM"));
    QCOMPARE(read.x.values, (QList<double>{500, 1000, 1234567}));
    QCOMPARE(read.x.precision, 0);
    // The name key wins over the name inside the axis text (where the bar became a blank).
    QCOMPARE(read.y.name, QStringLiteral("Load|kPa"));
    // equals leaves out the name, which the check above has already compared.
    QVERIFY(read.y.equals(layout.y));
}

void tst_table_axis::geometry_record_of_unwritable_layouts()
{
    table_geometry layout;
    layout.name = "L";
    layout.y = table_axis("Y", 0, {1, 2});

    layout.x = table_axis("X", 0, {2, 1});
    settings_record record = layout.to_record();
    // A decreasing X makes to_record return an invalid record with no name and no values, rather
    // than a partial one.
    QVERIFY(!record.is_valid());
    QVERIFY(record.name.isEmpty());
    QVERIFY(record.values().isEmpty());

    layout.x = table_axis("X", 0, {1, 2});
    layout.y = table_axis("Y", -1, {1, 2});
    // An unset precision on Y also refuses the whole record.
    QVERIFY(!layout.to_record().is_valid());

    layout.y = table_axis("Y", 0, {1, 2});
    layout.x.clear();
    // With X cleared the record is 2D: IS2D is true and no X key is written at all.
    record = layout.to_record();
    QVERIFY(record.is_valid());
    QCOMPARE(record.get_value("IS2D").toBool(), true);
    QVERIFY(!record.values().contains("XAXIS"));
    QVERIFY(!record.values().contains("XAXISNAME"));
    QCOMPARE(record.get_value("YAXIS").toString(), QStringLiteral("*Y|0|1|2"));
    QCOMPARE(record.get_value("YAXISNAME").toString(), QStringLiteral("Y"));
}

void tst_table_axis::geometry_2d_record_leaves_x_untouched()
{
    settings_record record;
    record.name = "Two";
    record.set_value("IS2D", true);
    record.set_value("YAXIS", "*Y|1|0.5|abc");
    record.set_value("XAXIS", "*X|0|1|2");

    table_geometry layout;
    layout.x = table_axis("KEEP", 1, {9});
    QVERIFY(!layout.from_record(record)); // no layout without its Y axis
    // The name is taken even though reading fails.
    QCOMPARE(layout.name, QStringLiteral("Two"));
    QVERIFY(layout.y.values.isEmpty()); // damaged text: no values
    QCOMPARE(layout.y.name, QString());
    // In 2D mode the XAXIS key is ignored, so X keeps what it held before the read.
    QCOMPARE(layout.x.name, QStringLiteral("KEEP"));
    QCOMPARE(layout.x.values, QList<double>{9});
}

void tst_table_axis::geometry_record_reading_data()
{
    QTest::addColumn<bool>("is_2d");
    QTest::addColumn<QVariant>("x_text");
    QTest::addColumn<QString>("y_text");
    QTest::addColumn<bool>("read");
    QTest::newRow("3D") << false << QVariant("*X|0|1|2") << "*Y|0|1|2" << true;
    QTest::newRow("2D") << true << QVariant() << "*Y|0|1|2" << true;
    QTest::newRow("X damaged") << false << QVariant("*X|0|2|1") << "*Y|0|1|2" << false;
    // A 3D record without XAXIS is refused, just like a damaged one.
    QTest::newRow("X missing") << false << QVariant() << "*Y|0|1|2" << false;
    QTest::newRow("Y damaged") << false << QVariant("*X|0|1|2") << "*Y|0|1|x" << false;
    // An unset Y precision is refused even in 2D, where Y is the only axis.
    QTest::newRow("Y precision unset") << true << QVariant() << "*Y|-1|1|2" << false;
}

// A record that gives no whole layout says so: a restore of it would lose an axis.
void tst_table_axis::geometry_record_reading()
{
    QFETCH(bool, is_2d);
    QFETCH(QVariant, x_text);
    QFETCH(QString, y_text);
    QFETCH(bool, read);
    settings_record record;
    record.set_value("IS2D", is_2d);
    record.set_value("YAXIS", y_text);
    if (x_text.isValid())
        record.set_value("XAXIS", x_text);
    table_geometry layout;
    QCOMPARE(layout.from_record(record), read);
}

void tst_table_axis::cell_range_contains_and_cells()
{
    // For {2, 3, 2, 1}, contains accepts (2, 3) and (2, 4) but not (3, 3) or (2, 5). The third
    // field spans the second coordinate and the fourth spans the first.
    const cell_range range{2, 3, 2, 1};
    QVERIFY(range.contains(2, 3));
    QVERIFY(range.contains(2, 4));
    QVERIFY(!range.contains(3, 3));
    QVERIFY(!range.contains(2, 5));
    QVERIFY(!range.contains(2, 2));
    // A zero extent contains no cell.
    QVERIFY(!(cell_range{0, 0, 0, 5}.contains(0, 0)));
    const int top = std::numeric_limits<int>::max();
    const cell_range at_limit{top - 1, 0, 1, 10};
    // The range runs past INT_MAX, where start plus extent overflows in int, yet its cell at
    // INT_MAX must still count as inside.
    QVERIFY(at_limit.contains(top, 0));

    const QList<cell_coord> cells = cell_range{0, 0, 2, 2}.to_cells();
    QCOMPARE(cells, (QList<cell_coord>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    // A negative extent yields no cells.
    QVERIFY((cell_range{0, 0, -1, 2}.to_cells().isEmpty()));
}

// Nothing here shows a widget, so QTEST_GUILESS_MAIN runs the tests on a QCoreApplication.
QTEST_GUILESS_MAIN(tst_table_axis)
#include "tst_table_axis.moc"
