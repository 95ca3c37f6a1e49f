/*
 * Qt Test cases for zmmathtable, a model that combines several source table models through an
 * expression and shows the result over its own breakpoints. Sources are zmtable instances owned by
 * a table_list and passed in as plain model pointers. Each source is named by a letter in source
 * order and looked up at every compare breakpoint, either bilinearly or by nearest neighbour.
 * Results are read back with rows_of, where "-" is an empty cell. The tests also check error
 * reporting, the cell budget for layouts, and the signals a compare emits when its sources or
 * analysis runs change.
 */
#include "analysis/zmanalysis.h"
#include "datalogs/zmdatalog.h"
#include "log_fixture.h"
#include "store/settings_record.h"
#include "table_fixture.h"
#include "tables/zmmathtable.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace
{
using table_list = std::vector<std::unique_ptr<zmtable>>;

// Builds a standalone source through the fixture's fill_table and hands ownership to the caller.
std::unique_ptr<zmtable> make_table(const table_axis& x, const table_axis& y, const QStringList& rows)
{
    auto table = std::make_unique<zmtable>();
    fill_table(*table, x, y, rows);
    return table;
}

// The returned pointers borrow the tables; the list keeps owning them.
QList<zmtablemodel*> models_of(const table_list& tables)
{
    QList<zmtablemodel*> models;
    for (const auto& table : tables)
        models.append(table.get());
    return models;
}

// Only the X and Y axes are set; every other geometry field keeps its default.
table_geometry layout(const table_axis& x, const table_axis& y)
{
    table_geometry geometry;
    geometry.x = x;
    geometry.y = y;
    return geometry;
}

// `count` 2x2 tables, table i holding the value i in every cell.
table_list numbered_tables(int count)
{
    table_list tables;
    for (int i = 0; i < count; ++i)
    {
        const QString v = QString::number(i);
        tables.push_back(make_table(axis({0, 10}), axis({0, 10}), {v + " " + v, v + " " + v}));
    }
    return tables;
}

// Lets the signals of a new compare go out: its layout, which swallows its data change.
void settle(zmtablemodel& model)
{
    // Waits up to 1000 ms for the first geometry_changed, so spies attached afterwards in a test
    // do not count the compare's initial layout signal.
    QSignalSpy spy(&model, &zmtablemodel::geometry_changed);
    QVERIFY(spy.wait(1000));
}
} // namespace

class tst_zmmathtable : public QObject
{
    Q_OBJECT

private slots:
    // Uppercase names stop at W, so the 24th source is lowercase a. Table i holds i in every cell,
    // so a*100+B*10+A = 23*100 + 1*10 + 0 = 2310 everywhere.
    void letters_name_the_sources_in_order()
    {
        const table_list tables = numbered_tables(24);
        zmmathtable compare(models_of(tables));
        const QStringList names = compare.get_variable_names();
        QCOMPARE(names.size(), 24);
        QCOMPARE(names.first(), QString("A"));
        QCOMPARE(names[1], QString("B"));
        QCOMPARE(names[22], QString("W"));
        QCOMPARE(names[23], QString("a"));
        QVERIFY(compare.set_expression("a*100+B*10+A"));
        QCOMPARE(rows_of(compare), (QStringList{"2310 2310", "2310 2310"}));
    }

    // Forty-seven sources are refused at construction. The error outlives later calls, and there
    // are no names or rows. Once a layout is set, every cell is empty and reads 0, even with
    // covered_only off.
    void too_many_sources_keep_the_error_and_read_nothing()
    {
        const table_list tables = numbered_tables(47);
        zmmathtable compare(models_of(tables));
        QCOMPARE(compare.get_errors(), QStringList{"TABLE COUNT TOO LARGE"});
        QVERIFY(compare.get_variable_names().isEmpty());
        QCOMPARE(compare.get_row_count(), 0);

        // A later expression neither succeeds nor replaces the count error.
        QVERIFY(!compare.set_expression("1"));
        QCOMPARE(compare.get_errors(), QStringList{"TABLE COUNT TOO LARGE"});
        compare.set_geometry(layout(axis({0, 10, 20}), axis({0, 10})));
        compare.set_covered_only(false);
        QCOMPARE(rows_of(compare), (QStringList{"- - -", "- - -"}));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(compare.get_cell_value(r, c), 0.0);
    }

    void difference_of_equal_tables_is_zero()
    {
        table_list tables;
        tables.push_back(make_table(axis({0, 10, 20}), axis({0, 5}), {"1 2 3", "4 5 6"}));
        tables.push_back(make_table(axis({0, 10, 20}), axis({0, 5}), {"1 2 3", "4 5 6"}));
        zmmathtable compare(models_of(tables));
        // Two sources with the same 3D shape make a valid 3D compare whose X axis starts as
        // theirs.
        QCOMPARE(compare.get_table_kind(), table_kind::table_3d);
        QVERIFY(compare.is_valid());
        QCOMPARE(compare.get_x_axis().values, (QList<double>{0, 10, 20}));
        QCOMPARE(rows_of(compare), (QStringList{"- - -", "- - -"})); // no expression yet
        QVERIFY(compare.set_expression("A-B"));
        QVERIFY(compare.get_errors().isEmpty());
        QCOMPARE(rows_of(compare), (QStringList{"0 0 0", "0 0 0"}));
    }

    // One source over X 0, 10, 20 and Y 0, 10 whose middle cell of row 1 is empty,
    // read at points outside, between and on its breakpoints.
    void lookup_and_coverage_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("covered_only");
        QTest::addColumn<QStringList>("rows");
        // X: -5 0 4 5 10 20 25
        QTest::newRow("bilinear, covered") << 0 << true << QStringList{"- 0 4 5 10 20 -", "- 30 - - - 50 -"};
        // With covered_only off, the empty cell reads as 0. At X 4 on row 1 that gives 30*0.6 +
        // 0*0.4 = 18, and at X 5 it gives 15. Points outside 0..20 hold the edge value, while with
        // covered_only on they stay empty.
        QTest::newRow("bilinear, all")
            << 0 << false << QStringList{"0 0 4 5 10 20 20", "30 30 18 15 0 50 50"};
        // Nearest takes X 4 to column 0 and rounds the half-way X 5 up to column 10, which is
        // empty on row 1.
        QTest::newRow("nearest, covered") << 1 << true << QStringList{"- 0 0 10 10 20 -", "- 30 - - - 50 -"};
        QTest::newRow("nearest, all") << 1 << false << QStringList{"0 0 0 10 10 20 20", "30 30 30 0 0 50 50"};
        // Method 7 is not a known method and yields 0 in every cell, not an empty one.
        QTest::newRow("unknown method") << 7 << false << QStringList{"0 0 0 0 0 0 0", "0 0 0 0 0 0 0"};
    }

    void lookup_and_coverage()
    {
        QFETCH(int, method);
        QFETCH(bool, covered_only);
        QFETCH(QStringList, rows);
        table_list tables;
        tables.push_back(make_table(axis({0, 10, 20}), axis({0, 10}), {"0 10 20", "30 - 50"}));
        zmmathtable compare(models_of(tables));
        // Only the source's own breakpoints are looked up, so -5 and 25 fall outside its range.
        compare.set_geometry(layout(axis({-5, 0, 4, 5, 10, 20, 25}), axis({0, 10})));
        compare.set_lookup_method(method);
        compare.set_covered_only(covered_only);
        QVERIFY(compare.set_expression("A"));
        QCOMPARE(rows_of(compare), rows);
    }

    void cells_see_the_compare_breakpoints()
    {
        table_list tables;
        tables.push_back(make_table(axis({0, 10}), axis({0, 10}), {"0 0", "0 0"}));
        zmmathtable compare(models_of(tables));
        // More decimals than the labels show: the cells see 0.25, not the label's 0.
        compare.set_geometry(layout(axis({0.25, 7}, "x", 0), axis({2.5}, "y", 0)));
        QCOMPARE(compare.get_column_label(0), QString("0"));
        QCOMPARE(compare.get_x_value(0), 0.25);
        QCOMPARE(compare.get_y_value(0), 2.5);
        // 0.25*100 + 2.5 + 0 = 27.5 and 7*100 + 2.5 + 0 = 702.5.
        QVERIFY(compare.set_expression("X*100+Y+A"));
        QCOMPARE(rows_of(compare), QStringList{"27.5 702.5"});
    }

    // Nothing is stored per cell, but copying the whole table would store every one.
    void layout_past_the_cell_budget_is_refused()
    {
        table_list tables;
        tables.push_back(make_table(axis({0, 10}), axis({0, 10}), {"0 0", "0 0"}));
        zmmathtable compare(models_of(tables));
        // A 1001 x 1001 layout is refused and the old 2 x 2 one stays. A 1001 x 999 layout
        // (999,999 cells) is accepted, so the budget lies between these counts.
        QList<double> many;
        for (int i = 0; i < 1001; ++i)
            many.append(i);
        QVERIFY(!compare.set_geometry(layout(axis(many), axis(many))));
        QCOMPARE(compare.get_x_axis().values, (QList<double>{0, 10}));
        QCOMPARE(compare.get_row_count(), 2);
        QVERIFY(compare.set_geometry(layout(axis(many), axis(many.mid(0, 999)))));
        QCOMPARE(compare.get_row_count(), 999);
    }

    void mixed_kinds_are_undetermined()
    {
        table_list tables;
        // A 3D and a 2D source together leave the compare with no kind and make it invalid.
        tables.push_back(make_table(axis({0, 10}), axis({0, 10}), {"1 2", "3 4"}));
        tables.push_back(make_table(table_axis(), axis({0, 10}), {"1", "2"}));
        zmmathtable compare(models_of(tables));
        QCOMPARE(compare.get_table_kind(), table_kind::undetermined);
        QVERIFY(!compare.is_valid());
    }

    void expression_errors()
    {
        table_list tables = numbered_tables(2);
        zmmathtable compare(models_of(tables));
        QVERIFY(compare.set_expression("A+B"));
        // A failed parse replaces the valid A+B: one non-empty error, every cell empty, and values
        // reading 0.
        QVERIFY(!compare.set_expression("A+"));
        QCOMPARE(compare.get_errors().size(), 1);
        QVERIFY(!compare.get_errors().first().isEmpty());
        QVERIFY(!compare.is_expression_valid());
        QCOMPARE(rows_of(compare), (QStringList{"- -", "- -"}));
        QCOMPARE(compare.get_cell_value(0, 0), 0.0);

        QVERIFY(!compare.set_expression("C")); // no third source
        QCOMPARE(compare.get_errors().size(), 1);

        // A valid expression clears the errors left by the failed ones.
        QVERIFY(compare.set_expression("B*2"));
        QVERIFY(compare.get_errors().isEmpty());
        QCOMPARE(rows_of(compare), (QStringList{"2 2", "2 2"}));
    }

    // Tables over Y alone are looked up along Y: linear with the edge values held, or
    // the nearest row with half-way going up; B's empty middle row leaves points
    // between its first and second row uncovered.
    void sources_over_y_alone_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("covered_only");
        QTest::addColumn<QStringList>("rows");
        // Y: -5 0 5 10 15 20 30
        QTest::newRow("linear, covered") << 0 << true << QStringList{"-", "0", "-", "-", "25", "40", "-"};
        // Linear at Y 15 gives 10 + (40 - 10)*0.5 = 25. Below 0 the value holds 0, and above 20 it
        // holds 40.
        QTest::newRow("linear, all") << 0 << false << QStringList{"0", "0", "5", "10", "25", "40", "40"};
        // Nearest rounds the half-way Y 5 up to the row at 10 and Y 15 up to the row at 20.
        QTest::newRow("nearest, all") << 1 << false << QStringList{"0", "0", "10", "10", "40", "40", "40"};
    }

    void sources_over_y_alone()
    {
        QFETCH(int, method);
        QFETCH(bool, covered_only);
        QFETCH(QStringList, rows);
        table_list tables;
        tables.push_back(make_table(table_axis(), axis({0, 10, 20}), {"0", "10", "40"}));
        tables.push_back(make_table(table_axis(), axis({0, 10, 20}), {"1", "-", "1"}));
        zmmathtable compare(models_of(tables));
        compare.set_geometry(layout(table_axis(), axis({-5, 0, 5, 10, 15, 20, 30})));
        compare.set_lookup_method(method);
        compare.set_covered_only(covered_only);
        QVERIFY(compare.set_expression("A"));
        // The sources are 2D, so the compare is 2D with one column, although only A appears in the
        // expression.
        QCOMPARE(compare.get_table_kind(), table_kind::table_2d);
        QCOMPARE(compare.get_column_count(), 1);
        QCOMPARE(rows_of(compare), rows);
    }

    // Only a compare over 3D tables has an X axis, whatever layout it was given.
    void no_x_axis_unless_3d()
    {
        table_list tables;
        tables.push_back(make_table(table_axis(), axis({0, 10}), {"1", "2"}));
        zmmathtable compare(models_of(tables));
        // The layout's three X breakpoints are ignored for a 2D compare, and its x value reads 0.
        compare.set_geometry(layout(axis({1, 2, 3}), axis({0, 10})));
        QCOMPARE(compare.get_column_count(), 1);
        QVERIFY(compare.get_x_axis().values.isEmpty());
        QCOMPARE(compare.get_x_value(0), 0.0);

        // A 3D source that becomes 2D takes the compare's X axis with it.
        table_list square;
        square.push_back(make_table(axis({5, 15}), axis({0, 10}), {"1 2", "3 4"}));
        zmmathtable follows(models_of(square));
        QCOMPARE(follows.get_x_value(1), 15.0);
        // The compare already reports the new 2D kind right after this call, without running the
        // event loop.
        square.front()->set_axes(table_axis(), axis({0, 10}), 1, 0);
        QCOMPARE(follows.get_table_kind(), table_kind::table_2d);
        QCOMPARE(follows.get_column_count(), 1);
        QVERIFY(follows.get_x_axis().values.isEmpty());
        QCOMPARE(follows.get_x_value(1), 0.0);
        QCOMPARE(follows.get_column_label(0), QString());
    }

    void layout_from_a_source()
    {
        table_list tables;
        tables.push_back(make_table(axis({0, 10}), axis({0, 10}), {"1 2", "3 4"}));
        tables.push_back(
            make_table(axis({0, 5, 10}, "rpm", 1), axis({2, 4, 6}, "load", 2), {"0 0 0", "0 0 0", "0 0 0"}));
        zmmathtable compare(models_of(tables));
        QCOMPARE(compare.get_x_axis().values, (QList<double>{0, 10}));
        // Takes source 1's axes with their names and precisions; Y precision 2 turns breakpoint 2
        // into the label 2.00.
        compare.copy_geometry_from_source(1);
        QCOMPARE(compare.get_x_axis().values, (QList<double>{0, 5, 10}));
        QCOMPARE(compare.get_y_axis().name, QString("load"));
        QCOMPARE(compare.get_row_label(0), QString("2.00"));
        compare.copy_geometry_from_source(2); // no such source: nothing changes
        QCOMPARE(compare.get_row_count(), 3);
    }

    void sources_make_the_compare_signal()
    {
        table_list tables = numbered_tables(2);
        zmmathtable compare(models_of(tables));
        settle(compare);
        QSignalSpy data(&compare, &zmtablemodel::data_changed);
        QSignalSpy geometry(&compare, &zmtablemodel::geometry_changed);

        // A cell change yields one data_changed once events run. Processing more events adds none,
        // and no geometry_changed is emitted.
        tables[0]->set_cell_value(5, 0, 0);
        QTRY_COMPARE(data.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(data.size(), 1);
        QCOMPARE(geometry.size(), 0);

        // An axis change in a source is reported as geometry_changed only.
        tables[1]->set_axes(axis({0, 10, 20}), axis({0, 10}), 1, 0);
        QTRY_COMPARE(geometry.size(), 1);
        QCOMPARE(compare.get_column_count(), 2); // the compare keeps its own layout

        // Loading a record into source B changes its geometry. The cells it brings raise no
        // further data_changed.
        const settings_record record = tables[0]->to_record();
        QVERIFY(tables[1]->from_record(record));
        QTRY_VERIFY(geometry.size() >= 2);
        QCOMPARE(data.size(), 1);
    }

    // An analysis run signals only a change of geometry; the compare follows it.
    void follows_analysis_runs()
    {
        // For Y 1000, 2000 and 3000 the log gives V = 1, 3, 6 and G = 2, 5, 6.
        const auto log = load_log("Y,V,G\n1000,1,2\n2000,3,5\n3000,6,6\n");
        QVERIFY(log->get_errors().isEmpty());
        zmanalysis a;
        zmanalysis b;
        for (auto [analysis, column] : {std::pair{&a, "V"}, std::pair{&b, "G"}})
        {
            analysis->set_axes(table_axis(), axis({1000, 2000, 3000}, "Y"));
            analysis->set_data_column(column);
            analysis->set_method(zmanalysis::cell_nearest);
        }
        // Analyses act as sources too; before any run every cell is empty.
        zmmathtable compare({&a, &b});
        QVERIFY(compare.set_expression("A-B"));
        QCOMPARE(compare.get_table_kind(), table_kind::table_2d);
        QCOMPARE(rows_of(compare), (QStringList{"-", "-", "-"}));
        settle(compare);

        QSignalSpy geometry(&compare, &zmtablemodel::geometry_changed);
        a.analyze({log.get()});
        b.analyze({log.get()});
        QTRY_COMPARE(geometry.size(), 1);
        // A-B = V-G per row: 1-2 = -1, 3-5 = -2 and 6-6 = 0.
        QCOMPARE(rows_of(compare), (QStringList{"-1", "-2", "0"}));

        // With both analyses on V the difference is 0 everywhere, and the second run raises
        // geometry_changed once more.
        b.set_data_column("V");
        b.analyze({log.get()});
        QTRY_COMPARE(geometry.size(), 2);
        QCOMPARE(rows_of(compare), (QStringList{"0", "0", "0"}));
    }

    void a_vanished_source_empties_every_cell()
    {
        table_list tables = numbered_tables(2);
        zmmathtable compare(models_of(tables));
        QVERIFY(compare.set_expression("A+B"));
        QCOMPARE(rows_of(compare), (QStringList{"1 1", "1 1"}));
        // Destroying source B empties every cell at once. Copying its geometry afterwards is
        // ignored, and the two rows stay.
        tables[1].reset();
        QCOMPARE(rows_of(compare), (QStringList{"- -", "- -"}));
        QCOMPARE(compare.get_cell_value(0, 0), 0.0);
        compare.copy_geometry_from_source(1);
        QCOMPARE(compare.get_row_count(), 2);
    }
};

// Runs under a QCoreApplication, whose event loop the signal waits and processEvents calls rely
// on.
QTEST_GUILESS_MAIN(tst_zmmathtable)
#include "tst_zmmathtable.moc"
