/*
 * Tests piecewise least-squares fitting of z over t, and the axis searches that go with it.
 * regression_segment fits one straight line. regression_line splits t at breakpoints into
 * segments, gives each sample to the segment whose midpoint is nearest, and judges each segment
 * against a threshold taken from their average error. regression_model sends samples to row and
 * column lines over two table axes, or to one line over a single axis, and turns the fits into
 * values, extremes and residuals for each cell. Callers add samples, call fit, then query; cells
 * read as empty before fit. The last slots require breakpoint_lookup to agree with
 * table_axis::find_index and fix the rules of saturating_int.
 */
#include "analysis/breakpoint_lookup.h"
#include "analysis/numeric_cast.h"
#include "analysis/regression_model.h"
#include "compare_near.h"

#include <QLoggingCategory>
#include <QtTest>
#include <cmath>
#include <limits>

namespace
{
// Empty segments report largest as their minimum and lowest as their maximum, so the first sample
// replaces both.
constexpr double largest = std::numeric_limits<double>::max();
constexpr double lowest = std::numeric_limits<double>::lowest();
const double not_a_number = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

table_axis make_axis(const QList<double>& values)
{
    table_axis axis;
    axis.values = values;
    axis.precision = 0;
    return axis;
}

// Six samples at t0 .. t0+5 around the line z = 2t whose least-squares residual sum is `residual`:
// the deviations (1, -1, 0, 0, -1, 1) are orthogonal to both 1 and t.
void add_six(regression_line& line, double t0, double residual)
{
    // Four of the six deviations are ±1, so the residual is 4c²; for example, residual 9 gives c =
    // 1.5 and 4 × 2.25 = 9.
    const double c = std::sqrt(residual / 4);
    // sum(e) and sum(k·e) = -1 - 4 + 5 are both zero, so the fit keeps slope 2 and intercept 0
    // exactly and only the residual changes.
    const double e[6] = {1, -1, 0, 0, -1, 1};
    for (int k = 0; k < 6; ++k)
        line.add_sample(t0 + k, 2 * (t0 + k) + c * e[k]);
}
} // namespace

class tst_regression : public QObject
{
    Q_OBJECT

private slots:
    // Turns off debug output of the regression logging category for the whole run.
    void initTestCase() { QLoggingCategory::setFilterRules("korvane.regression.debug=false"); }

    // Five points on z = 2t + 1 fit exactly; min and max are the z extremes 1 and 9, not the t
    // range.
    void segment_fits_exact_line()
    {
        regression_segment segment;
        for (int t = 0; t < 5; ++t)
            segment.add_sample(t, 2 * t + 1);
        segment.fit();
        QCOMPARE(segment.get_slope(), 2.0);
        QCOMPARE(segment.get_intercept(), 1.0);
        QCOMPARE(segment.residual_sum(), 0.0);
        // is_good(0) holds with a residual of exactly 0, so the threshold test includes equality.
        QVERIFY(segment.is_good(0));
        QCOMPARE(segment.get_min(), 1.0);
        QCOMPARE(segment.get_max(), 9.0);

        // The same line with four samples fails even at the largest threshold, so a good segment
        // needs more than four samples.
        regression_segment four;
        for (int t = 0; t < 4; ++t)
            four.add_sample(t, 2 * t + 1);
        four.fit();
        QVERIFY(!four.is_good(largest));
    }

    // After reset the segment behaves like a new one: no samples, min and max back at largest and
    // lowest, and fit gives slope, intercept and residual 0 without the segment being good.
    void segment_reset_and_empty()
    {
        regression_segment segment;
        segment.add_sample(1, 5);
        segment.reset();
        QCOMPARE(segment.get_sample_count(), 0);
        QCOMPARE(segment.get_min(), largest);
        QCOMPARE(segment.get_max(), lowest);
        segment.fit();
        QCOMPARE(segment.get_slope(), 0.0);
        QCOMPARE(segment.get_intercept(), 0.0);
        QCOMPARE(segment.residual_sum(), 0.0);
        QVERIFY(!segment.is_good(largest));
    }

    void segment_degenerate_data()
    {
        QTest::addColumn<double>("t");
        QTest::newRow("all at 3") << 3.0;
        QTest::newRow("all at 0") << 0.0;
        // n * sum(t*t) - sum(t)^2 is a rounding crumb here, not zero.
        QTest::newRow("all at 0.1") << 0.1;
        // The same detection at a large t, where t² is about 1e14.
        QTest::newRow("all at 1e7+0.3") << 1e7 + 0.3;
    }
    void segment_degenerate()
    {
        QFETCH(double, t);
        regression_segment segment;
        for (int z = 1; z <= 6; ++z)
            segment.add_sample(t, z);
        segment.fit();
        QVERIFY(segment.is_degenerate());
        // A degenerate segment reports NaN as its residual, so no threshold can pass it.
        QVERIFY(std::isnan(segment.residual_sum()));
        QVERIFY(!segment.is_good(largest));
    }

    // Samples that differ in t, however little, are a line like any other.
    void segment_distinct_t_data()
    {
        QTest::addColumn<double>("t0");
        QTest::addColumn<double>("t1");
        QTest::newRow("1022 and 1022.01") << 1022.0 << 1022.01;
        QTest::newRow("1e-6 apart at 1e6") << 1e6 << 1e6 + 1e-6;
    }
    void segment_distinct_t()
    {
        QFETCH(double, t0);
        QFETCH(double, t1);
        regression_segment segment;
        segment.add_sample(t0, 10);
        segment.add_sample(t1, 16);
        segment.fit();
        QVERIFY(!segment.is_degenerate());
        // The rise of 6 is checked as slope × (t1 - t0), because the stored difference of the two
        // doubles is not exactly 0.01 or 1e-6 and the slope alone is not a round number.
        COMPARE_NEAR(segment.get_slope() * (t1 - t0), 6, 1e-9);
        COMPARE_NEAR(segment.predict(t0), 10, 1e-6);
        // Two points lie exactly on their own line, so the residual is rounding error only.
        COMPARE_NEAR(segment.residual_sum(), 0, 1e-12);
    }

    // Breakpoints 0, 10, 20 give two segments with midpoints 5 and 15, so ownership changes at 10,
    // half-way between the midpoints, and a sample exactly there goes to the upper segment.
    void find_segment_data()
    {
        QTest::addColumn<QList<double>>("breakpoints");
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("segment");
        const QList<double> even{0, 10, 20};
        QTest::newRow("below first") << even << -3.0 << 0;
        QTest::newRow("just below half-way") << even << 9.99 << 0;
        QTest::newRow("half-way goes up") << even << 10.0 << 1;
        QTest::newRow("above last") << even << 25.0 << 1;
        // Midpoints 5 and 55 switch at 30, so t = 20 belongs to segment 0 although it lies in the
        // interval from 10 to 100.
        QTest::newRow("nearest midpoint, not interval") << QList<double>{0, 10, 100} << 20.0 << 0;
        QTest::newRow("one segment") << QList<double>{0, 10} << 500.0 << 0;
        // Midpoints 5, 15, 25 and 35 put the switches at 10, 20 and 30, so 19 stays in segment 1
        // and 30 ties into segment 3.
        QTest::newRow("four segments, middle") << QList<double>{0, 10, 20, 30, 40} << 19.0 << 1;
        QTest::newRow("four segments, tie 2|3") << QList<double>{0, 10, 20, 30, 40} << 30.0 << 3;
    }
    void find_segment()
    {
        QFETCH(QList<double>, breakpoints);
        QFETCH(double, t);
        QFETCH(int, segment);
        regression_line line;
        line.set_axis(breakpoints);
        // A line has one segment fewer than it has breakpoints.
        QCOMPARE(line.get_segment_count(), breakpoints.size() - 1);
        QCOMPARE(line.find_segment(t), segment);
    }

    // The owning segment by the rule itself: nearest midpoint, half-way going up.
    void find_segment_agrees_with_the_rule()
    {
        // A fixed seed gives the same random axes on every run.
        QRandomGenerator random(11);
        // Short lines one by one, then long ones whose midpoints are searched by halving.
        for (int count = 2; count <= 101; count += count < 14 ? 1 : 29)
        {
            // count takes 2 to 14 in steps of 1, then 43, 72 and 101.
            QList<double> breakpoints;
            // Gaps of 2, 4, 6 or 8 keep breakpoints even, so midpoints are integers and the
            // switches between them fall on multiples of 0.5; the 0.5 steps of t hit those
            // switches exactly and so test the tie rule.
            for (int i = 0; i < count; ++i)
                breakpoints.append((breakpoints.isEmpty() ? 0 : breakpoints.last()) + 2 +
                                   2 * random.bounded(4));
            regression_line line;
            line.set_axis(breakpoints);
            QList<double> mid;
            for (int i = 0; i + 1 < count; ++i)
                mid.append((breakpoints[i] + breakpoints[i + 1]) * 0.5);
            for (double t = -3; t <= breakpoints.last() + 3; t += 0.5)
            {
                int expected = 0;
                // The expected owner is the last segment whose switch point, half-way between its
                // midpoint and the previous one, t has reached.
                for (int i = 1; i < mid.size(); ++i)
                    if (t >= (mid[i - 1] + mid[i]) * 0.5)
                        expected = i;
                QCOMPARE(line.find_segment(t), expected);
            }
        }
    }

    void line_threshold_decides_good_segments()
    {
        regression_line line;
        line.set_axis({0, 10, 20, 30});
        add_six(line, 0, 0);
        add_six(line, 10, 0);
        // Midpoints 5, 15 and 25 put the switches at 10 and 20; this block starts at 21, so all
        // six of its samples land in segment 2.
        add_six(line, 21, 9);
        line.fit();
        // Residuals 0, 0 and 9 average 3.
        COMPARE_NEAR(line.get_average_error(), 3, 1e-9);
        // The threshold of 6 is twice the average, and segment 2, with residual 9, is above it.
        COMPARE_NEAR(line.get_threshold(), 6, 1e-9);
        QVERIFY(line.segment_at(0).is_good(line.get_threshold()));
        QVERIFY(line.segment_at(1).is_good(line.get_threshold()));
        QVERIFY(!line.segment_at(2).is_good(line.get_threshold()));

        regression_line all_good;
        all_good.set_axis({0, 10, 20, 30});
        add_six(all_good, 0, 1);
        add_six(all_good, 10, 2);
        add_six(all_good, 21, 3);
        all_good.fit();
        // Residuals 1, 2 and 3 average 2; twice that is 4, which is at least each residual.
        COMPARE_NEAR(all_good.get_threshold(), 4, 1e-9);
        for (int i = 0; i < 3; ++i)
            QVERIFY(all_good.segment_at(i).is_good(all_good.get_threshold()));
    }

    void line_average_error_counting()
    {
        regression_line with_empty;
        with_empty.set_axis({0, 10, 20});
        add_six(with_empty, 0, 2);
        with_empty.fit();
        // Only segment 0 of the two holds samples; its residual 2 gives an average of 1, so the
        // empty segment counts as a zero in the mean.
        COMPARE_NEAR(with_empty.get_average_error(), 1, 1e-9);

        regression_line all_nan;
        all_nan.set_axis({0, 10, 20});
        for (int i = 0; i < 6; ++i)
        {
            all_nan.add_sample(3, i);
            all_nan.add_sample(17, i);
        }
        all_nan.fit();
        // Every sample has t equal to 3 or 17, one value per segment, so both segments are
        // degenerate with NaN residuals and the average becomes the largest double.
        QCOMPARE(all_nan.get_average_error(), largest);

        // A degenerate segment does not inflate the average of the others.
        regression_line mixed;
        mixed.set_axis({0, 10, 20});
        add_six(mixed, 0, 2);
        for (int i = 0; i < 6; ++i)
            mixed.add_sample(16.1, 1e6 * i);
        mixed.fit();
        // The average stays at segment 0's residual 2, so the degenerate segment is left out of
        // the count; in with_empty, by contrast, the empty segment was counted.
        COMPARE_NEAR(mixed.get_average_error(), 2, 1e-9);
    }

    void line_prediction_and_neighbour()
    {
        regression_line line;
        line.set_axis({0, 10, 20, 30});
        for (int t = 1; t <= 6; ++t)
            line.add_sample(t, 2 * t + 1); // segment 0: z = 2t + 1
        for (int t = 11; t <= 16; ++t)
            line.add_sample(t, 3); // segment 1: z = 3
        line.fit();
        // At t = 0 only segment 0 serves, giving 2·0 + 1 = 1.
        QVERIFY(line.is_good_at(0));
        QCOMPARE(line.predict_at(0), 1.0);
        // Interior breakpoint: the mean of both adjacent lines.
        QCOMPARE(line.predict_at(10), (21.0 + 3.0) / 2);
        // Segment 2 is empty; its neighbour on the lower side still serves 20.
        QVERIFY(line.is_good_at(20));
        // 20 is the switch between midpoints 15 and 25, so it ties into the empty segment 2, and
        // segment 1's flat 3 answers instead.
        QCOMPARE(line.predict_at(20), 3.0);
        // Past the last midpoint there is no neighbour above the empty end segment.
        QVERIFY(!line.is_good_at(30));
        QCOMPARE(line.predict_at(30), 0.0);
    }

    void model_mode2_means_row_and_column()
    {
        const table_axis x = make_axis({0, 10});
        const table_axis y = make_axis({0, 10});
        regression_model row_only(x, y, regression_model::rows_and_columns);
        regression_model both(x, y, regression_model::rows_and_columns);
        for (int k = 6; k <= 11; ++k)
        {
            row_only.add_sample(k, 0, 10); // row line 0 (y = 0), flat at 10
            both.add_sample(k, 0, 10);
            both.add_sample(0, k, 14); // column line 0 (x = 0), flat at 14
        }
        row_only.fit();
        both.fit();
        QVERIFY(!row_only.is_cell_empty(0, 0));
        QCOMPARE(row_only.get_value(0, 0), 10.0);
        // With both lines present the cell takes their mean, (10 + 14) / 2 = 12, and its min and
        // max cover the samples of both lines.
        QCOMPARE(both.get_value(0, 0), 12.0);
        QCOMPARE(both.get_min(0, 0), 10.0);
        QCOMPARE(both.get_max(0, 0), 14.0);
        // get_residual returns an integer; both flat lines fit exactly, so it is 0.
        QCOMPARE(both.get_residual(0, 0), 0);
    }

    // Mode 0 uses only row lines, 1 only column lines and 2 both, as the expected empty cells
    // show.
    void model_modes_pick_lines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("row_cell_empty");
        QTest::addColumn<bool>("column_cell_empty");
        QTest::newRow("rows only") << 0 << false << true;
        QTest::newRow("columns only") << 1 << true << false;
        QTest::newRow("both") << 2 << false << false;
    }
    void model_modes_pick_lines()
    {
        QFETCH(int, mode);
        QFETCH(bool, row_cell_empty);
        QFETCH(bool, column_cell_empty);
        // Row line 0 runs along x 5..10 and column line 0 along y 5..10; each crosses the other
        // family at a single point, so row line 1 and column line 1 are degenerate. Cell (1, 0)
        // is thus served only by row line 0, cell (0, 1) only by column line 0, (1, 1) by none.
        regression_model model(make_axis({0, 10}), make_axis({0, 10}), mode);
        for (int k = 0; k < 6; ++k)
        {
            model.add_sample(5 + k, 0, k);
            model.add_sample(0, 5 + k, 2 * k);
        }
        model.fit();
        // The first index runs along x and the second along y, matching the col and row loops in
        // model_before_fit_is_empty.
        QCOMPARE(model.is_cell_empty(1, 0), row_cell_empty);
        QCOMPARE(model.is_cell_empty(0, 1), column_cell_empty);
        QVERIFY(model.is_cell_empty(1, 1));
    }

    void model_half_way_sample_goes_to_upper_row()
    {
        regression_model model(make_axis({0, 10}), make_axis({0, 10}), regression_model::rows_only);
        for (int k = 0; k < 6; ++k)
            model.add_sample(2 * k, 5, 7);
        model.fit();
        QVERIFY(model.is_cell_empty(0, 0));
        QVERIFY(!model.is_cell_empty(0, 1));
        QCOMPARE(model.get_value(1, 1), 7.0);
    }

    void model_negative_samples_min_max()
    {
        regression_model model(make_axis({0, 10}), make_axis({0, 10}), regression_model::rows_only);
        for (int k = 0; k < 6; ++k)
            model.add_sample(k, 0, -10 - k);
        model.fit();
        // The maximum starts from the lowest double, not from 0, so all-negative samples still
        // give -10 and -15.
        QCOMPARE(model.get_max(0, 0), -10.0);
        QCOMPARE(model.get_min(0, 0), -15.0);
    }

    void model_before_fit_is_empty()
    {
        regression_model model(make_axis({0, 10, 20}), make_axis({0, 10}),
                               regression_model::rows_and_columns);
        // Samples are added but fit is never called, so every cell of the 3 by 2 grid must still
        // read as empty.
        for (int k = 0; k < 10; ++k)
            model.add_sample(k, k, k);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 2; ++row)
                QVERIFY(model.is_cell_empty(col, row));
        // A one-axis model with no samples reports a count of 0 for its cell.
        regression_model one_d(make_axis({0, 10}));
        QVERIFY(one_d.is_cell_empty(0));
        QCOMPARE(one_d.get_sample_count(0), 0);
    }

    void model_residual_is_truncated_sum()
    {
        regression_model model(make_axis({0, 10}), make_axis({0, 10}), regression_model::rows_and_columns);
        const double e[6] = {1, -1, 0, 0, -1, 1};
        for (int k = 0; k < 6; ++k)
        {
            model.add_sample(6 + k, 0, 5 + e[k]);       // row line 0: residual 4
            model.add_sample(0, 6 + k, 5 + 0.6 * e[k]); // column line 0: residual 1.44
        }
        model.fit();
        // Residuals 4 and 1.44 add to 5.44, and the integer result keeps 5; the deviations sum to
        // zero and are orthogonal to t over 6..11, so both lines stay flat at 5.
        QCOMPARE(model.get_residual(0, 0), 5);
    }

    void one_dimensional_model()
    {
        regression_model model(make_axis({0, 10, 20}));
        for (int y = 0; y <= 5; ++y)
            model.add_sample(y, 2 * y + 1);
        model.fit();
        // Samples at t 0..5 all fall before the switch at 10, so segment 0 holds all six; its line
        // gives 1 at t = 0, and the samples span 1 to 11.
        QVERIFY(!model.is_cell_empty(0));
        QCOMPARE(model.get_value(0), 1.0);
        QCOMPARE(model.get_sample_count(0), 6);
        QCOMPARE(model.get_min(0), 1.0);
        QCOMPARE(model.get_max(0), 11.0);
        // Breakpoint 10 belongs to the empty segment 1; only segment 0 serves it, and the cell's
        // smallest and largest samples are segment 0's, not the empty segment's sentinels.
        QVERIFY(!model.is_cell_empty(1));
        QCOMPARE(model.get_value(1), 21.0);
        QCOMPARE(model.get_min(1), 1.0);
        QCOMPARE(model.get_max(1), 11.0);
        QCOMPARE(model.get_sample_count(1), 0);
        // Breakpoint 20 lies past the last midpoint, where there is no neighbour above the empty
        // end segment, so the cell is empty and reads 0.
        QVERIFY(model.is_cell_empty(2));
        QCOMPARE(model.get_value(2), 0.0);
    }

    // In lower mode the result is the last breakpoint strictly below v, clamped to 0: 10 gives 0
    // and 10.5 gives 1. In nearest mode ties go up, so 5 gives 1 and 15 gives 2. NaN reads as 0 in
    // both modes, and infinities clamp to the ends.
    void breakpoint_lookup_matches_axis_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");
        QTest::newRow("lower on 10") << 10.0 << 0 << 0;
        QTest::newRow("lower 10.5") << 10.5 << 0 << 1;
        QTest::newRow("lower 25") << 25.0 << 0 << 2;
        QTest::newRow("lower -5") << -5.0 << 0 << 0;
        QTest::newRow("lower NaN") << not_a_number << 0 << 0;
        QTest::newRow("nearest 4.9") << 4.9 << 2 << 0;
        QTest::newRow("nearest 5") << 5.0 << 2 << 1;
        QTest::newRow("nearest 15") << 15.0 << 2 << 2;
        QTest::newRow("nearest 25") << 25.0 << 2 << 2;
        QTest::newRow("nearest -5") << -5.0 << 2 << 0;
        QTest::newRow("nearest NaN") << not_a_number << 2 << 0;
        QTest::newRow("nearest inf") << inf << 2 << 2;
        QTest::newRow("nearest -inf") << -inf << 2 << 0;
    }
    void breakpoint_lookup_matches_axis()
    {
        QFETCH(double, v);
        QFETCH(int, mode);
        QFETCH(int, expected);
        const table_axis axis = make_axis({0, 10, 20});
        const breakpoint_lookup lookup(axis.values);
        QCOMPARE(lookup.find_index(v, axis_search_mode(mode)), expected);
        // The lookup and the axis must each return the expected index, not merely agree with each
        // other.
        QCOMPARE(axis.find_index(v, axis_search_mode(mode)), expected);
    }

    void breakpoint_lookup_agrees_everywhere()
    {
        // Includes the empty and one-value axes, so the two searches must also agree when there is
        // nothing or only one breakpoint to choose.
        for (const QList<double>& values :
             {QList<double>{}, QList<double>{3}, QList<double>{1, 2}, QList<double>{-5, 0, 0.5, 7, 100, 1e6}})
        {
            const table_axis axis = make_axis(values);
            const breakpoint_lookup lookup(values);
            for (double v = -10; v <= 110; v += 0.25)
                for (const axis_search_mode mode : {axis_search_mode::lower, axis_search_mode::nearest})
                    QCOMPARE(lookup.find_index(v, mode), axis.find_index(v, mode));
        }
        // Every length up to well past the point where the counting pass gives way to halving.
        QRandomGenerator random(7);
        for (int count = 1; count <= 160; ++count)
        {
            QList<double> values;
            for (int i = 0; i < count; ++i)
                values.append((values.isEmpty() ? 0 : values.last()) + 1 + random.bounded(5));
            const table_axis axis = make_axis(values);
            const breakpoint_lookup lookup(values);
            for (double v = -2; v <= values.last() + 2; v += 0.5)
                for (const axis_search_mode mode : {axis_search_mode::lower, axis_search_mode::nearest})
                    QCOMPARE(lookup.find_index(v, mode), axis.find_index(v, mode));
        }
    }

    // Even axes are searched by slices of their range: at each breakpoint and half-way point,
    // and one step of a double to either side, the answer must be the axis' own. Crowded,
    // tiny and overflowing ranges take the other search and must agree as well.
    void breakpoint_lookup_agrees_at_edges()
    {
        // The next double above 1, so the first two breakpoints of that axis are as close as
        // doubles allow.
        const double one_up = std::nextafter(1.0, 2.0);
        const QList<QList<double>> axes = {
            {0,    263,  526,  789,  1053, 1316, 1579, 1842, 2105, 2368,
             2632, 2895, 3158, 3421, 3684, 3947, 4211, 4474, 4737, 5000},
            {0.1, 0.2, 0.3, 0.7, 1.1, 1.3},
            {1, one_up, 2},
            {0, 1e-300, 1, 2, 3},
            {0, 1, 1.5, 1.75, 1.875, 100},
            {-1e308, 0, 1e308},
            {-inf, 0, 1},
            {0, 1, inf},
        };
        for (const QList<double>& values : axes)
        {
            const table_axis axis = make_axis(values);
            const breakpoint_lookup lookup(values);
            // NaN and both infinities are probed on every axis.
            QList<double> probes = {not_a_number, inf, -inf};
            for (int i = 0; i < values.size(); ++i)
            {
                QList<double> points = {values[i]};
                if (i + 1 < values.size())
                    points.append((values[i] + values[i + 1]) / 2);
                // Each breakpoint and half-way point is probed together with the nearest doubles
                // on either side of it.
                for (const double p : points)
                    probes << p << std::nextafter(p, -inf) << std::nextafter(p, inf);
            }
            // A mismatch prints the probe with 17 significant digits, which is enough to identify
            // a double exactly.
            for (const double v : probes)
                for (const axis_search_mode mode : {axis_search_mode::lower, axis_search_mode::nearest})
                    QVERIFY2(lookup.find_index(v, mode) == axis.find_index(v, mode),
                             qPrintable(QString::number(v, 'g', 17)));
        }
    }

    // Finite values truncate toward zero, NaN and both infinities give 0, and finite values beyond
    // the int range saturate at its limits.
    void saturating_int_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("truncates up") << 2.9 << 2;
        QTest::newRow("truncates down") << -2.9 << -2;
        QTest::newRow("NaN") << not_a_number << 0;
        QTest::newRow("inf") << inf << 0;
        QTest::newRow("-inf") << -inf << 0;
        QTest::newRow("huge") << 1e300 << std::numeric_limits<int>::max();
        QTest::newRow("huge negative") << -1e300 << std::numeric_limits<int>::min();
    }
    void saturating_int()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        // The scope operator reaches the free function, because inside this class the bare name
        // refers to this slot.
        QCOMPARE(::saturating_int(value), expected);
    }
};

// Runs the slots under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(tst_regression)
#include "tst_regression.moc"
