/*
 * Unit tests for zmtablemodel, run against fake_table_model, a table built from X labels, Y labels
 * and rows of cell values. The first group checks the deferred change signals: a mutator only
 * marks a change, and the event loop later emits data_changed, geometry_changed or
 * selection_changed, so these tests wait on a QSignalSpy instead of counting right after the call.
 * The other tests check label parsing, cell access out of range, bilinear and nearest
 * interpolation, lookup_value with its mode and tail settings, selection bookkeeping and the
 * tab-separated text export. Most tests build a fresh square_model, so no state carries from one
 * test to the next.
 */
#include "fake_table_model.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

// Registers lookup_config with the meta-type system so data-driven rows can carry it through
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(lookup_config)

namespace
{
// Expected result for lookups that must give no value; these results are checked with std::isnan,
// because NaN is unequal to itself under ==.
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// X = 0, 10 and Y = 0, 10 with V00 = 0, V01 = 10, V10 = 20, V11 = 30.
std::unique_ptr<fake_table_model> square_model()
{
    // Each inner list runs along X for one Y label, so cells[0] = {0, 10} is the row at Y = 0; the
    // clamped bilinear row at X = 5, Y = 0 giving 5 relies on this.
    return std::make_unique<fake_table_model>(QStringList{"0", "10"}, QStringList{"0", "10"},
                                              QList<QList<double>>{{0, 10}, {20, 30}});
}

// Runs the event loop until `model` signals `signal` once more.
template <typename Signal> bool wait_for(fake_table_model& model, Signal signal)
{
    // The spy only counts emissions after its creation, so a signal from an earlier pass is not
    // seen; wait returns false if nothing arrives within 1000 ms.
    QSignalSpy spy(&model, signal);
    return spy.wait(1000);
}
} // namespace

class tst_zmtablemodel : public QObject
{
    Q_OBJECT

private slots:
    void many_marks_give_one_signal_per_pass();
    void geometry_swallows_data();
    void selection_is_signalled_before_data();
    void listener_change_of_same_kind_is_merged();
    void deleting_model_drops_pending_signals();

    void base_defaults();
    void label_values_match_the_axis();
    void cells_outside_the_table_are_safe();

    void bilinear_data();
    void bilinear();
    void nan_corner_poisons_bilinear();
    void bilinear_on_small_tables_stays_inside();
    void nearest_cell();
    void lookup_value_data();
    void lookup_value();
    void lookup_value_on_small_or_flat_models();
    void linear_map_maps_ranges();

    void selection_operations();
    void selection_origin();
    void selected_cells_are_unique();
    void selection_text();
    void table_text();
    void find_column();
};

void tst_zmtablemodel::many_marks_give_one_signal_per_pass()
{
    auto model = square_model();
    QSignalSpy data(model.get(), &zmtablemodel::data_changed);
    QSignalSpy geometry(model.get(), &zmtablemodel::geometry_changed);
    // Three writes to one cell before the loop runs collapse into a single data_changed.
    for (int i = 0; i < 3; ++i)
        model->set_cell_value(i, 0, 0);
    QCOMPARE(data.count(), 0); // never inside the mutator
    QVERIFY(data.wait(1000));
    QCOMPARE(data.count(), 1);

    // A write after the first pass has run starts a new pass, so the count rises to 2, and a value
    // change alone never emits geometry_changed.
    model->set_cell_value(7, 1, 1);
    QVERIFY(data.wait(1000));
    QCOMPARE(data.count(), 2);
    QCOMPARE(geometry.count(), 0);
}

void tst_zmtablemodel::geometry_swallows_data()
{
    auto model = square_model();
    QSignalSpy data(model.get(), &zmtablemodel::data_changed);
    QSignalSpy geometry(model.get(), &zmtablemodel::geometry_changed);
    QSignalSpy selection(model.get(), &zmtablemodel::selection_changed);
    // Five cell writes and then a label change: the geometry pass absorbs the pending data marks,
    // which is why data_changed stays at 0 at the end.
    for (int i = 0; i < 5; ++i)
        model->set_cell_value(i, i % 2, i / 3);
    model->set_labels({"1", "2"}, {"3", "4"});
    QVERIFY(geometry.wait(1000));
    // A later selection pass would also carry any data change still pending.
    model->select_cell(0, 0, true);
    QVERIFY(selection.wait(1000));
    QCOMPARE(geometry.count(), 1);
    QCOMPARE(data.count(), 0);
}

void tst_zmtablemodel::selection_is_signalled_before_data()
{
    auto model = square_model();
    QStringList order;
    connect(model.get(), &zmtablemodel::selection_changed, this, [&] { order << "selection"; });
    connect(model.get(), &zmtablemodel::data_changed, this, [&] { order << "data"; });
    // A data mark and a selection mark are pending in the same pass; the test waits on
    // data_changed and expects selection_changed to have come first.
    model->set_cell_value(1, 0, 0);
    model->select_cell(1, 1, true);
    QVERIFY(wait_for(*model, &zmtablemodel::data_changed));
    QCOMPARE(order, (QStringList{"selection", "data"}));
}

void tst_zmtablemodel::listener_change_of_same_kind_is_merged()
{
    auto model = square_model();
    int data_signals = 0;
    connect(model.get(), &zmtablemodel::data_changed, this,
            [&]
            {
                ++data_signals;
                // Only the first emission writes, so a second data_changed from that write would
                // push data_signals to 2.
                if (data_signals == 1)
                    model->set_cell_value(99, 0, 0);
            });
    QSignalSpy selection(model.get(), &zmtablemodel::selection_changed);
    model->set_cell_value(1, 1, 1);
    QVERIFY(wait_for(*model, &zmtablemodel::data_changed));
    // The selection pass gives the event loop another turn in which the listener's write could
    // have been emitted; it must stay merged into the first signal while the value 99 is still
    // stored.
    model->clear_selection();
    QVERIFY(selection.wait(1000));
    QCOMPARE(data_signals, 1);
    QCOMPARE(model->get_cell_value(0, 0), 99.0);
}

void tst_zmtablemodel::deleting_model_drops_pending_signals()
{
    auto model = square_model();
    int signals_seen = 0;
    connect(model.get(), &zmtablemodel::data_changed, this, [&] { ++signals_seen; });
    model->set_cell_value(1, 0, 0);
    // The model is destroyed while a data mark is pending; the two processEvents calls give any
    // queued emission a chance to run, and none may reach the lambda.
    model.reset();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(signals_seen, 0);
}

void tst_zmtablemodel::base_defaults()
{
    // The X label "A" is not a number and reads as 0 on the axis checked below.
    fake_table_model model({"10", "A", "300"}, {"1", "2"}, {{1, 2, 3}, {4, 5, 6}});
    model.kind = table_kind::undetermined;
    QVERIFY(!model.is_valid());
    model.kind = table_kind::flat_list;
    QVERIFY(model.is_valid());
    QVERIFY(model.is_read_only());
    QVERIFY(model.has_common_column_width());
    QCOMPARE(model.get_column_width(0), 3);
    QCOMPARE(model.get_x_axis().values, (QList<double>{10, 0, 300}));
    QCOMPARE(model.get_x_axis().precision, -1);
    QCOMPARE(model.get_x_axis_name(), QString());
    QVERIFY(!model.clear_cell(0, 0));

    // With rows {1, 2, 3} and {4, 5, 6}, the two empty cells drop 2 and 4, and the remaining
    // values come out column by column: 1, 5, 3, 6.
    model.empty_cells = {{1, 0}, {0, 1}};
    QCOMPARE(model.get_all_values(), (QList<double>{1, 5, 3, 6}));

    // With no labels and no cells the model is invalid even as a 3D table, and a search along X
    // finds no index.
    fake_table_model none({}, {}, {});
    none.kind = table_kind::table_3d;
    QVERIFY(!none.is_valid());
    QCOMPARE(none.find_x_index(1), -1);
}

void tst_zmtablemodel::label_values_match_the_axis()
{
    fake_table_model model({"10", "A", "300"}, {"-1.5", "2e3"}, {{1, 2, 3}, {4, 5, 6}});
    const table_axis x = model.get_x_axis();
    const table_axis y = model.get_y_axis();
    // Indices -2 to 5 run past both ends of the three X and two Y labels, so the per-index getters
    // must agree with value_at outside the axis too.
    for (int i = -2; i < 6; ++i)
    {
        QCOMPARE(model.get_x_value(i), x.value_at(i));
        QCOMPARE(model.get_y_value(i), y.value_at(i));
    }
    fake_table_model empty({}, {}, {});
    // A model without labels reads 0 for any X value.
    QCOMPARE(empty.get_x_value(0), 0.0);
}

void tst_zmtablemodel::cells_outside_the_table_are_safe()
{
    auto model = square_model();
    // Negative, just-past-the-end and far-out coordinates on the 2x2 table: each reads 0, counts
    // as empty and refuses a write.
    for (const auto& [row, col] : QList<std::pair<int, int>>{{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100, 100}})
    {
        QCOMPARE(model->get_cell_value(row, col), 0.0);
        QVERIFY(model->is_cell_empty(row, col));
        QVERIFY(!model->set_cell_value(1, row, col));
    }
    QVERIFY(!model->is_cell_empty(1, 1));
}

void tst_zmtablemodel::bilinear_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("clamp");
    QTest::addColumn<double>("expected");

    // At X = 5, Y = 5 all four corners weigh 0.25: (0 + 10 + 20 + 30) / 4 = 15.
    QTest::newRow("centre") << 5.0 << 5.0 << false << 15.0;
    QTest::newRow("corner") << 10.0 << 10.0 << true << 30.0;
    QTest::newRow("on edge is inside") << 0.0 << 5.0 << true << 10.0;
    // Unclamped, X = 20 continues each row's slope, 20 on Y = 0 and 40 on Y = 10, and halfway
    // along Y gives 30; clamped, X is held at 10, so (10 + 30) / 2 = 20.
    QTest::newRow("right extrapolated") << 20.0 << 5.0 << false << 30.0;
    QTest::newRow("right held") << 20.0 << 5.0 << true << 20.0;
    QTest::newRow("below both held") << -5.0 << -5.0 << true << 0.0;
    QTest::newRow("above both held") << 20.0 << 20.0 << true << 30.0;
    // Clamping moves (-5, 20) to X = 0, Y = 10, the corner holding 20.
    QTest::newRow("left and above held") << -5.0 << 20.0 << true << 20.0;
    QTest::newRow("below y held") << 5.0 << -5.0 << true << 5.0;
    // Extrapolated to X = -5 the rows give -5 and 15; going on to Y = -5 adds half their gap below
    // the first row: -5 - 10 = -15.
    QTest::newRow("below both extrapolated") << -5.0 << -5.0 << false << -15.0;
}

void tst_zmtablemodel::bilinear()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, clamp);
    QFETCH(double, expected);
    auto model = square_model();
    QCOMPARE(model->interpolate_bilinear(x, y, clamp), expected);
    // interpolate_3d matches the bilinear result for the default kind, but a 2D table makes it
    // return 0.
    QCOMPARE(model->interpolate_3d(x, y, clamp), expected);
    model->kind = table_kind::table_2d;
    QCOMPARE(model->interpolate_3d(x, y, clamp), 0.0);
}

void tst_zmtablemodel::nan_corner_poisons_bilinear()
{
    auto model = square_model();
    model->cells[1][1] = nan_value;
    // Clamped at the left edge, the NaN corner has no weight and still decides.
    QVERIFY(std::isnan(model->interpolate_bilinear(-5, 0, true)));
    // Unclamped at the centre the NaN corner weighs 0.25, so the result is NaN as well.
    QVERIFY(std::isnan(model->interpolate_bilinear(5, 5, false)));
}

void tst_zmtablemodel::bilinear_on_small_tables_stays_inside()
{
    // ASan checks the reads; a single column has no span along X.
    fake_table_model column({""}, {"0", "10"}, {{1}, {2}});
    // Unclamped, the single-column table gives 0, while the clamped call gives 1.5, halfway
    // between the two rows' values 1 and 2.
    QCOMPARE(column.interpolate_bilinear(0, 5, false), 0.0);
    QCOMPARE(column.interpolate_bilinear(-5, 5, true), 1.5);

    fake_table_model single({"0"}, {"0"}, {{4}});
    // A single cell gives 0 even when clamped.
    QCOMPARE(single.interpolate_bilinear(0, 0, true), 0.0);

    fake_table_model empty({}, {}, {});
    QCOMPARE(empty.interpolate_bilinear(1, 1, true), 0.0);
    QCOMPARE(empty.lookup_nearest(1, 1), 0.0);
}

void tst_zmtablemodel::nearest_cell()
{
    auto model = square_model();
    // Nearest lookup rounds each axis on its own: 4.9 stays on index 0, while the midpoint 5 goes
    // to the upper index, so (0, 5) reads the Y = 10 row, 20.
    QCOMPARE(model->lookup_nearest(0, 4.9), 0.0);
    QCOMPARE(model->lookup_nearest(0, 5), 20.0);
    QCOMPARE(model->lookup_nearest(4.9, 0), 0.0);
    QCOMPARE(model->lookup_nearest(5, 0), 10.0);
    // Far-out coordinates snap to the nearest edge: X = -100 becomes 0 and Y = 100 becomes 10, the
    // cell 20.
    QCOMPARE(model->lookup_nearest(-100, 100), 20.0);
    QCOMPARE(model->lookup_nearest(100, -100), 10.0);
    // On a 2D table the nearest lookup returns 0.
    model->kind = table_kind::table_2d;
    QCOMPARE(model->lookup_nearest(5, 5), 0.0);
}

void tst_zmtablemodel::lookup_value_data()
{
    QTest::addColumn<lookup_config>("config");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("expected");

    const lookup_config nearest_continue{lookup_mode::nearest, lookup_tail::extrapolate};
    const lookup_config nearest_flat{lookup_mode::nearest, lookup_tail::flat};
    const lookup_config nearest_null{lookup_mode::nearest, lookup_tail::null_value};
    const lookup_config linear_continue{lookup_mode::linear, lookup_tail::extrapolate};
    const lookup_config linear_flat{lookup_mode::linear, lookup_tail::flat};
    const lookup_config linear_null{lookup_mode::linear, lookup_tail::null_value};

    // Nearest at (6, 4) picks X = 10, Y = 0, the cell 10.
    QTest::newRow("nearest continue inside") << nearest_continue << 6.0 << 4.0 << 10.0;
    // Past X, nearest snaps to X = 10 with the extrapolate or flat tail, and the midpoint Y = 5
    // rounds up, giving 30; the null tail gives NaN instead.
    QTest::newRow("nearest continue outside") << nearest_continue << 20.0 << 5.0 << 30.0;
    QTest::newRow("nearest flat outside") << nearest_flat << 20.0 << 5.0 << 30.0;
    QTest::newRow("nearest null outside") << nearest_null << 20.0 << 5.0 << nan_value;
    // Linear extrapolation continues the slope to 30, as in the bilinear rows, while the flat tail
    // holds X at 10 and gives 20.
    QTest::newRow("linear continue outside") << linear_continue << 20.0 << 5.0 << 30.0;
    QTest::newRow("linear flat outside") << linear_flat << 20.0 << 5.0 << 20.0;
    QTest::newRow("linear null inside") << linear_null << 5.0 << 5.0 << 15.0;
    // The null tail rejects a coordinate outside [0, 10] on either axis, but X = 10, Y = 0 lies on
    // the edge and reads the cell 10.
    QTest::newRow("null below y") << linear_null << 5.0 << -1.0 << nan_value;
    QTest::newRow("null above y") << linear_null << 5.0 << 11.0 << nan_value;
    QTest::newRow("null below x") << nearest_null << -1.0 << 5.0 << nan_value;
    QTest::newRow("null above x") << linear_null << 11.0 << 5.0 << nan_value;
    QTest::newRow("null on edge") << linear_null << 10.0 << 0.0 << 10.0;
    QTest::newRow("nearest null on edge") << nearest_null << 10.0 << 0.0 << 10.0;
    // NaN fails every comparison of the searches; it must not read the last row or column.
    for (const auto& [name, config] : {std::pair{"nearest continue", nearest_continue},
                                       {"nearest flat", nearest_flat},
                                       {"nearest null", nearest_null},
                                       {"linear continue", linear_continue},
                                       {"linear flat", linear_flat},
                                       {"linear null", linear_null}})
    {
        QTest::newRow(qPrintable(QString("%1 nan x").arg(name))) << config << nan_value << 5.0 << nan_value;
        QTest::newRow(qPrintable(QString("%1 nan y").arg(name))) << config << 5.0 << nan_value << nan_value;
    }
    // A mode value outside the named enumerators gives NaN.
    QTest::newRow("unknown mode") << lookup_config{static_cast<lookup_mode>(7), lookup_tail::flat} << 5.0
                                  << 5.0 << nan_value;
}

void tst_zmtablemodel::lookup_value()
{
    QFETCH(lookup_config, config);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, expected);
    // Each row builds its own model; a NaN expectation is checked with std::isnan, and the actual
    // value is printed on failure.
    const double v = square_model()->lookup_value(config, x, y);
    if (std::isnan(expected))
        QVERIFY2(std::isnan(v), qPrintable(QString::number(v)));
    else
        QCOMPARE(v, expected);
}

void tst_zmtablemodel::lookup_value_on_small_or_flat_models()
{
    const lookup_config linear{lookup_mode::linear, lookup_tail::extrapolate};
    fake_table_model column({""}, {"0", "10"}, {{1}, {2}});
    column.kind = table_kind::table_2d;
    // A linear lookup on a single-column 2D table gives NaN.
    QVERIFY(std::isnan(column.lookup_value(linear, 0, 5)));

    auto log = square_model();
    log->kind = table_kind::flat_list;
    // On a flat list, both the linear config and a default-constructed config give 0.
    QCOMPARE(log->lookup_value(linear, 5, 5), 0.0);
    QCOMPARE(log->lookup_value(lookup_config{}, 5, 5), 0.0);
}

void tst_zmtablemodel::linear_map_maps_ranges()
{
    // 2.5 is a quarter of the way through [0, 10], so it maps to 100 + 0.25 * 100 = 125.
    QCOMPARE(linear_map(0, 10, 100, 200, 2.5), 125.0);
    // With the source range reversed, 10 is its start and maps to the first target end, 0.
    QCOMPARE(linear_map(10, 0, 0, 1, 10), 0.0);
    // 20 lies past the source range and extrapolates to 2, with no clamping.
    QCOMPARE(linear_map(0, 10, 0, 1, 20), 2.0);
}

void tst_zmtablemodel::selection_operations()
{
    auto model = square_model();
    QVERIFY(!model->has_selection());
    // With nothing selected, the last selection is still reported as a one-cell range at the
    // origin.
    QCOMPARE(model->get_last_selection(), (cell_range{0, 0, 1, 1}));

    model->select_cell(1, 0, false);
    model->add_selection({0, 1, 1, 2}, false);
    QVERIFY(model->has_selection());
    QVERIFY(model->is_selected(1, 0));
    QVERIFY(model->is_selected(1, 1));
    QVERIFY(!model->is_selected(0, 0));
    QCOMPARE(model->get_last_selection(), (cell_range{0, 1, 1, 2}));

    // Passing true drops the earlier ranges, so cell (1, 0) is no longer selected.
    model->select_cell(0, 0, true);
    QVERIFY(!model->is_selected(1, 0));
    model->select_all();
    QCOMPARE(model->get_last_selection(), (cell_range{0, 0, 2, 2}));
    model->clear_selection();
    QVERIFY(!model->has_selection());

    // Each operation marks, even when nothing changed.
    QSignalSpy selection(model.get(), &zmtablemodel::selection_changed);
    // The spy is created after all these calls, so the first wait catches the one merged
    // selection_changed of that pass; clearing an already empty selection still brings one more.
    QVERIFY(selection.wait(1000));
    model->clear_selection();
    QVERIFY(selection.wait(1000));
    QCOMPARE(selection.count(), 2);
}

void tst_zmtablemodel::selection_origin()
{
    auto model = square_model();
    // Without a selection the origin is (0, 0); the test expects the range's first two fields in
    // swapped order in the returned cell_coord, so {5, 1, ...} gives {1, 5}.
    QCOMPARE(model->get_selection_origin(), (cell_coord{0, 0}));
    model->add_selection({5, 1, 1, 1}, false);
    QCOMPARE(model->get_selection_origin(), (cell_coord{1, 5}));
    model->add_selection({2, 3, 1, 1}, false);
    QCOMPARE(model->get_selection_origin(), (cell_coord{3, 2}));
    model->add_selection({4, 4, 2, 2}, false); // below and right of the corner: kept
    QCOMPARE(model->get_selection_origin(), (cell_coord{3, 2}));
}

void tst_zmtablemodel::selected_cells_are_unique()
{
    auto model = square_model();
    model->add_selection({0, 0, 2, 2}, false);
    model->add_selection({1, 1, 2, 2}, false);
    // The two ranges overlap at {1, 1}, which is listed once, and the list comes out sorted,
    // including coordinates past the 2x2 table such as {2, 2}.
    QCOMPARE(model->get_selected_cells(),
             (QList<cell_coord>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));
}

void tst_zmtablemodel::selection_text()
{
    fake_table_model model({"0", "10", "20"}, {"0", "10"}, {{0, 1.5, 1234567}, {-2, 0.0001, 3}});
    // With no selection the whole table is exported, a tab between cells and a newline between
    // rows, and 1234567 is written with six significant digits as 1.23457e+06.
    QCOMPARE(model.selection_to_text(), QStringLiteral("0\t1.5\t1.23457e+06\n-2\t0.0001\t3"));

    model.add_selection({0, 1, 2, 2}, false);
    model.add_selection({1, 0, 1, 1}, false);
    // Ranges are written in the order they were added: the two lines of the first range, then the
    // lone cell -2 of the second.
    QCOMPARE(model.selection_to_text(), QStringLiteral("1.5\t1.23457e+06\n0.0001\t3\n-2"));
}

void tst_zmtablemodel::table_text()
{
    auto model = square_model();
    // The 3D text is a [Table3D] line, the X labels, and then one line per row led by its Y label.
    QCOMPARE(model->to_table_text(), QStringLiteral("[Table3D]\n0\t10\n0\t0\t10\n10\t20\t30"));
    model->kind = table_kind::flat_list;
    // A flat list still gets the 3D header, while an undetermined kind falls back to the 1D
    // header.
    QVERIFY(model->to_table_text().startsWith("[Table3D]\n"));
    model->kind = table_kind::undetermined;
    QVERIFY(model->to_table_text().startsWith("[Table1D]\n"));

    fake_table_model column({""}, {"1", "2"}, {{0.5}, {7}});
    column.kind = table_kind::table_2d;
    // The single column's empty X label becomes a blank line, followed by a Y label and value on
    // each row.
    QCOMPARE(column.to_table_text(), QStringLiteral("[Table1D]\n\n1\t0.5\n2\t7"));
}

void tst_zmtablemodel::find_column()
{
    fake_table_model model({"RPM", "rpm", "Load", "RPM"}, {"0"}, {{1, 2, 3, 4}});
    // Matching is case-sensitive and takes the first of duplicate labels: "RPM" finds 0, not 3,
    // and "LOAD" finds nothing.
    QCOMPARE(model.find_column("RPM"), 0);
    QCOMPARE(model.find_column("rpm"), 1);
    QCOMPARE(model.find_column("LOAD"), -1);
    QCOMPARE(model.get_column_labels(), (QStringList{"RPM", "rpm", "Load", "RPM"}));
}

QTEST_GUILESS_MAIN(tst_zmtablemodel)
#include "tst_zmtablemodel.moc"
