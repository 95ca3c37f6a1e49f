/*
 * Tests color_scale: blending two colours, picking a colour for a value from its points, default
 * points, insertion, and reading and writing the POINTS list through settings records.
 * three_points builds red, yellow and green at 0, 1 and 2 with its own no-match colour. values_of
 * lists the point values in stored order for comparison. The record tests pin down what
 * from_record leaves behind when it fails, and show that the no-match colour is not taken from the
 * record.
 */
#include "seams/budgets.h"
#include "store/settings_record.h"
#include "tables/color_scale.h"

#include <QtTest>
#include <cmath>

namespace
{
const QColor red(240, 117, 117);
const QColor yellow(222, 218, 135);
const QColor green(141, 220, 137);
// A colour none of the points has, so getting it back cannot be mistaken for a blend.
const QColor no_match(1, 2, 3);

color_scale three_points()
{
    color_scale scale;
    scale.set_no_match_color(no_match);
    scale.add_point(0, red);
    scale.add_point(1, yellow);
    scale.add_point(2, green);
    return scale;
}

QList<double> values_of(const color_scale& scale)
{
    QList<double> values;
    for (const color_scale_point& p : scale.points())
        values << p.value;
    return values;
}
} // namespace

class tst_color_scale : public QObject
{
    Q_OBJECT
private slots:
    void blend_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("expected");
        // The expected values match truncating the exact mix: green 117 + 0.5 × 101 = 167.5 gives
        // 167, and at 0.25 red 240 − 4.5 = 235.5 gives 235.
        QTest::newRow("half") << red << yellow << 0.5 << QColor(231, 167, 126);
        QTest::newRow("quarter") << red << yellow << 0.25 << QColor(235, 142, 121);
        QTest::newRow("below 0 clamps") << red << yellow << -3.0 << red;
        QTest::newRow("above 1 clamps") << red << yellow << 7.0 << yellow;
        // Input alpha plays no part, and blend also checks that the result is opaque.
        QTest::newRow("alpha ignored")
            << QColor(240, 117, 117, 10) << QColor(222, 218, 135, 0) << 0.5 << QColor(231, 167, 126);
    }
    void blend()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, t);
        QFETCH(QColor, expected);
        QCOMPARE(blend_colors(a, b, t), expected);
        QCOMPARE(blend_colors(a, b, t).alpha(), 255);
    }

    void color_at_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("below first") << -5.0 << red;
        QTest::newRow("on first") << 0.0 << red;
        QTest::newRow("on interior point") << 1.0 << yellow;
        QTest::newRow("between") << 1.5 << blend_colors(yellow, green, 0.5);
        QTest::newRow("on last") << 2.0 << green;
        QTest::newRow("above last") << 7.0 << green;
        // NaN is on no point and between none, so it takes the no-match colour.
        QTest::newRow("not a number") << double(NAN) << no_match;
    }
    void color_at()
    {
        QFETCH(double, value);
        QFETCH(QColor, expected);
        QCOMPARE(three_points().color_at(value), expected);
    }

    // Points at infinite or huge values make the weight inf / inf; no colour mixes from that.
    void color_at_with_a_weight_that_is_no_number_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("value");
        QTest::newRow("from minus infinity") << -qInf() << 0.0 << -1.0;
        // Here high − low = 2e308, which exceeds the largest double and becomes infinite.
        QTest::newRow("span beyond the doubles") << -1e308 << 1e308 << 9e307;
    }
    void color_at_with_a_weight_that_is_no_number()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, value);
        color_scale scale;
        scale.set_no_match_color(no_match);
        scale.add_point(low, red);
        scale.add_point(high, green);
        QCOMPARE(scale.color_at(value), no_match);
        // Values exactly on a point still get that point's colour.
        QCOMPARE(scale.color_at(low), red);
        QCOMPARE(scale.color_at(high), green);
    }

    void color_at_without_enough_points()
    {
        color_scale scale;
        // With no points and no no-match colour set, the answer is an invalid colour.
        QVERIFY(!scale.color_at(1).isValid());
        scale.set_no_match_color(no_match);
        QCOMPARE(scale.color_at(1), no_match);
        scale.add_point(5, yellow);
        // A single point colours every value, NaN included, unlike the three-point scale.
        QCOMPARE(scale.color_at(-100), yellow);
        QCOMPARE(scale.color_at(100), yellow);
        QCOMPARE(scale.color_at(NAN), yellow);
    }

    void default_points()
    {
        color_scale scale;
        scale.add_point(99, Qt::black);
        // The earlier point at 99 is replaced by three points at low, midpoint and high, in red,
        // yellow and green.
        scale.set_default_points(10, 30);
        QCOMPARE(values_of(scale), (QList<double>{10, 20, 30}));
        QCOMPARE(scale.points()[0].color, red);
        QCOMPARE(scale.points()[1].color, yellow);
        QCOMPARE(scale.points()[2].color, green);

        // A zero-width range gives a single point, coloured green.
        scale.set_default_points(5, 5);
        QCOMPARE(values_of(scale), QList<double>{5});
        QCOMPARE(scale.points()[0].color, green);
    }

    void insert_keeps_points_ascending()
    {
        color_scale scale;
        scale.add_point(10, red);
        scale.add_point(30, green);
        scale.add_point(20, yellow);
        QCOMPARE(values_of(scale), (QList<double>{10, 20, 30}));
        // An equal value recolours the existing point in place instead of adding one.
        scale.add_point(20, Qt::blue);
        QCOMPARE(values_of(scale), (QList<double>{10, 20, 30}));
        QCOMPARE(scale.points()[1].color, QColor(Qt::blue));
        scale.add_point(-1, Qt::white);
        QCOMPARE(values_of(scale), (QList<double>{-1, 10, 20, 30}));
        scale.add_point(15, Qt::white);
        QCOMPARE(values_of(scale), (QList<double>{-1, 10, 15, 20, 30}));
    }

    void record_round_trip_through_nesting()
    {
        const color_scale written = three_points();
        settings_record parent;
        parent.set_record("COLORSCALE", written.to_record());
        QVERIFY(written.to_record().is_valid());

        color_scale read;
        // Starts with an old point and a magenta no-match colour; reading replaces the point but
        // keeps magenta.
        read.set_no_match_color(Qt::magenta);
        read.add_point(42, Qt::black);
        QVERIFY(read.from_record(parent.get_record("COLORSCALE")));
        QCOMPARE(values_of(read), values_of(written));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(read.points()[i].color, written.points()[i].color);
        QCOMPARE(read.no_match_color(), QColor(Qt::magenta));
    }

    void record_failures_data()
    {
        QTest::addColumn<QVariant>("points");
        QTest::addColumn<bool>("read");
        QTest::addColumn<int>("count");
        QVariantList at_cap;
        for (qsizetype i = 0; i < budgets::color_scale_points; ++i)
            at_cap << QColor(red) << double(i);
        QVariantList over_cap = at_cap;
        over_cap << QColor(green) << double(budgets::color_scale_points);
        // A record without POINTS still reads, as an empty scale.
        QTest::newRow("no POINTS") << QVariant() << true << 0;
        QTest::newRow("odd count") << QVariant(QVariantList{QColor(Qt::red), 1.0, QColor(Qt::blue)}) << false
                                   << 0;
        QTest::newRow("as many points as allowed")
            << QVariant(at_cap) << true << int(budgets::color_scale_points);
        // Failing here, as with the odd count, leaves no points at all rather than the three from
        // before.
        QTest::newRow("one point more") << QVariant(over_cap) << false << 0;
    }
    void record_failures()
    {
        QFETCH(QVariant, points);
        QFETCH(bool, read);
        QFETCH(int, count);
        settings_record record;
        if (points.isValid())
            record.set_value("POINTS", points);
        color_scale scale = three_points();
        QCOMPARE(scale.from_record(record), read);
        QCOMPARE(scale.points().size(), count);
        // The no-match colour survives every case.
        QCOMPARE(scale.no_match_color(), no_match);
    }

    void record_order_is_kept()
    {
        settings_record record;
        record.set_value("POINTS", QVariantList{QColor(red), 10.0, QColor(green), 0.0});
        color_scale scale;
        scale.set_no_match_color(no_match);
        QVERIFY(scale.from_record(record));
        // from_record keeps the stored order even when the values descend.
        QCOMPARE(values_of(scale), (QList<double>{10, 0}));

        // Points out of order: the ends are tested first, then an equal value anywhere.
        scale.add_point(5, yellow);
        // With 10 and then 0 stored, the new 5 goes to the end rather than between them.
        QCOMPARE(values_of(scale), (QList<double>{10, 0, 5}));

        record.set_value("POINTS", QVariantList{QColor(red), 0.0, QColor(green), 10.0, QColor(yellow), 5.0});
        QVERIFY(scale.from_record(record));
        scale.add_point(5, Qt::blue);
        // The 5 in the last place counts as equal and is recoloured; no point is added.
        QCOMPARE(values_of(scale), (QList<double>{0, 10, 5}));
        QCOMPARE(scale.points()[2].color, QColor(Qt::blue));
    }
};

QTEST_GUILESS_MAIN(tst_color_scale)
#include "tst_color_scale.moc"
