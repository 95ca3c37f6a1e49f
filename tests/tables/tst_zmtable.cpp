/*
 * Qt Test cases for zmtable, an editable grid of cells over an optional X axis and a Y axis.
 * Helpers fill a table through set_axes with clear_all and then set_cell_value, and read it back
 * row by row with NaN for an empty cell, so expected lists can use E for gaps. The cases cover
 * shape and bounds checks, the re-layout methods of set_axes with packed interpolation options and
 * the cell budget, round trips through settings_record and its text encoding, refusal of malformed
 * records, and copying.
 */
#include "store/settings_record.h"
#include "tables/interpolation_choice.h"
#include "tables/zmtable.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace
{
// precision sets the decimals of labels; for example, 1 shows breakpoint 5 as 5.0.
table_axis axis(const QString& name, int precision, const QList<double>& values)
{
    table_axis a;
    a.name = name;
    a.precision = precision;
    a.values = values;
    return a;
}

// Fills a table row by row; NaN marks an empty cell.
void fill(zmtable& table, const table_axis& x, const table_axis& y, const QList<double>& cells)
{
    // clear_all first gives an empty grid of the new shape, so skipped NaN entries stay empty.
    // cells must hold at least rows times columns values, read row-major.
    table.set_axes(x, y, interpolation_choice::clear_all, 0);
    for (int r = 0; r < table.get_row_count(); ++r)
    {
        for (int c = 0; c < table.get_column_count(); ++c)
        {
            // Row-major index: row 1, column 2 of a three-column table is entry 1*3 + 2 = 5.
            const double v = cells[r * table.get_column_count() + c];
            if (!std::isnan(v))
                QVERIFY(table.set_cell_value(v, r, c));
        }
    }
}

// The cells row by row, NaN for an empty cell.
QList<double> cells_of(const zmtablemodel& table)
{
    QList<double> out;
    for (int r = 0; r < table.get_row_count(); ++r)
        for (int c = 0; c < table.get_column_count(); ++c)
            out.append(table.is_cell_empty(r, c) ? qQNaN() : table.get_cell_value(r, c));
    return out;
}

bool same_cells(const QList<double>& a, const QList<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
    {
        // NaN must match NaN. Other values are compared after adding 1, because qFuzzyCompare
        // cannot compare against 0; 0 and 0 become 1 and 1.
        if (std::isnan(a[i]) != std::isnan(b[i]) || (!std::isnan(a[i]) && !qFuzzyCompare(1 + a[i], 1 + b[i])))
            return false;
    }
    return true;
}

// Marks an empty cell in expected lists.
const double E = qQNaN();
} // namespace

class tst_zmtable : public QObject
{
    Q_OBJECT

private slots:
    void new_table_is_empty_kind_1()
    {
        zmtable t;
        // A fresh table is 2D with one column and no rows. It is invalid yet complete, since none
        // of its zero cells is empty.
        QCOMPARE(t.get_table_kind(), table_kind::table_2d);
        QCOMPARE(t.get_column_count(), 1);
        QCOMPARE(t.get_row_count(), 0);
        QVERIFY(!t.is_valid());
        QVERIFY(!t.is_read_only());
        QVERIFY(t.is_complete());
        QVERIFY(!t.has_any_value());
    }

    void shape_of_3d_and_2d_tables()
    {
        zmtable t;
        fill(t, axis("RPM", 0, {0, 10, 20}), axis("MAP", 1, {0, 5}), {1, 2, 3, 4, 5, 6});
        QCOMPARE(t.get_table_kind(), table_kind::table_3d);
        QCOMPARE(t.get_column_count(), 3);
        QCOMPARE(t.get_row_count(), 2);
        QCOMPARE(t.get_column_label(2), QStringLiteral("20"));
        // Labels follow each axis' precision: 20 with 0 decimals, 5.0 with 1.
        QCOMPARE(t.get_row_label(1), QStringLiteral("5.0"));
        QCOMPARE(t.get_x_axis_name(), QStringLiteral("RPM"));
        // (row 1, col 2) is entry 5 of the row-major storage
        QCOMPARE(t.to_record().get_value("DAT").toList().at(5).toDouble(), 6.0);
        QCOMPARE(t.get_cell_text(1, 2), QStringLiteral("ERR"));
        // Row 2 does not exist, so its text is empty and its value 0. Column 3 is also out of
        // range: it reads as empty and cannot be set.
        QCOMPARE(t.get_cell_text(2, 0), QString());
        QCOMPARE(t.get_cell_value(2, 0), 0.0);
        QVERIFY(t.is_cell_empty(0, 3));
        QVERIFY(!t.set_cell_value(1, 0, 3));
        // A negative row cannot be cleared. Clearing (0,0) makes it read 0, and the table keeps
        // other values but is no longer complete.
        QVERIFY(!t.clear_cell(-1, 0));
        QVERIFY(t.clear_cell(0, 0));
        QVERIFY(t.is_cell_empty(0, 0));
        QCOMPARE(t.get_cell_value(0, 0), 0.0);
        QVERIFY(t.has_any_value());
        QVERIFY(!t.is_complete());

        zmtable flat;
        // Without an X axis the table is 2D: one unlabeled column with one cell per Y breakpoint.
        fill(flat, table_axis(), axis("MAP", 0, {1, 2, 3, 4}), {1, 2, 3, 4});
        QCOMPARE(flat.get_table_kind(), table_kind::table_2d);
        QCOMPARE(flat.get_column_count(), 1);
        QCOMPARE(flat.get_column_label(0), QString());
        QCOMPARE(cells_of(flat), (QList<double>{1, 2, 3, 4}));
    }

    void set_axes_data()
    {
        QTest::addColumn<table_axis>("old_x");
        QTest::addColumn<table_axis>("old_y");
        QTest::addColumn<QList<double>>("old_cells");
        QTest::addColumn<table_axis>("new_x");
        QTest::addColumn<table_axis>("new_y");
        QTest::addColumn<int>("method");
        QTest::addColumn<quint64>("options");
        QTest::addColumn<bool>("axes_change");
        QTest::addColumn<QList<double>>("expected");

        const table_axis x3 = axis("X", 0, {0, 1, 2});
        const table_axis y3 = axis("Y", 0, {0, 1, 2});
        const QList<double> nine{1, 2, E, 4, 5, 6, 7, 8, 9};
        const table_axis x2 = axis("X", 0, {0, 10});
        const table_axis y2 = axis("Y", 0, {0, 10});
        const QList<double> square{0, 10, 20, 30};
        const quint64 bilinear = interpolation_choice::pack_options(interpolation_choice::bilinear, 0);
        const quint64 bilinear_null = interpolation_choice::pack_options(interpolation_choice::bilinear,
                                                                         interpolation_choice::tail_null);
        const quint64 nearest =
            interpolation_choice::pack_options(interpolation_choice::nearest_neighbour, 0);
        const quint64 nearest_null = interpolation_choice::pack_options(
            interpolation_choice::nearest_neighbour, interpolation_choice::tail_null);
        const int interpolate = interpolation_choice::interpolate;

        // Overwrite keeps each value at its row and column. Rows 1 2 E, 4 5 6 and 7 8 9 cut to two
        // columns give 1 2, 4 5, 7 8, and the new fourth row is empty.
        QTest::newRow("overwrite 3x3 to 2x4 keeps cells in place")
            << x3 << y3 << nine << axis("X", 0, {0, 1}) << axis("Y", 0, {0, 1, 2, 3})
            << int(interpolation_choice::overwrite) << quint64(0) << true
            << QList<double>{1, 2, 4, 5, 7, 8, E, E};
        QTest::newRow("clear all") << x3 << y3 << nine << x2 << y2 << int(interpolation_choice::clear_all)
                                   << quint64(0) << true << QList<double>{E, E, E, E};
        // square holds rows 0 10 and 20 30. At X 5, row 0 gives (0 + 10)/2 = 5, and X 20 past the
        // last breakpoint holds the edge value 10.
        QTest::newRow("bilinear holds the edge")
            << x2 << y2 << square << axis("X", 0, {0, 5, 10, 20}) << y2 << interpolate << bilinear << true
            << QList<double>{0, 5, 10, 10, 20, 25, 30, 30};
        // tail_null leaves X 20, past the last breakpoint, empty instead of holding the edge.
        QTest::newRow("bilinear tail null empties outside")
            << x2 << y2 << square << axis("X", 0, {0, 5, 10, 20}) << y2 << interpolate << bilinear_null
            << true << QList<double>{0, 5, 10, E, 20, 25, 30, E};
        // The new Y 5 is half-way between rows: (0 + 20)/2 = 10 and (10 + 30)/2 = 20.
        QTest::newRow("bilinear inside rows")
            << x2 << y2 << square << x2 << axis("Y", 0, {0, 5, 10}) << interpolate << bilinear << true
            << QList<double>{0, 10, 10, 20, 20, 30};
        // X 4 takes column 0, while the half-way X 5 and X 6 take column 10.
        QTest::newRow("nearest half-way goes up")
            << x2 << y2 << square << axis("X", 0, {4, 5, 6}) << y2 << interpolate << nearest << true
            << QList<double>{0, 10, 10, 20, 30, 30};
        // With tail_null, X -5 and X 15 lie outside 0..10 and stay empty.
        QTest::newRow("nearest tail null")
            << x2 << y2 << square << axis("X", 0, {-5, 4, 5, 15}) << y2 << interpolate << nearest_null << true
            << QList<double>{E, 0, 10, E, E, 20, 30, E};
        // Spline takes the new axes but leaves every cell empty.
        QTest::newRow("spline fills nothing")
            << x2 << y2 << square << axis("X", 0, {0, 5, 10}) << y2 << interpolate
            << interpolation_choice::pack_options(interpolation_choice::spline, 0) << true
            << QList<double>{E, E, E, E, E, E};
        // This case, method 7 and interpolating a 2D table all keep the old axes and cells.
        QTest::newRow("clear mismatching is a no-op")
            << x3 << y3 << nine << x2 << y2 << int(interpolation_choice::clear_mismatching) << quint64(0)
            << false << nine;
        QTest::newRow("unknown method is a no-op")
            << x3 << y3 << nine << x2 << y2 << 7 << quint64(0) << false << nine;
        QTest::newRow("interpolating a 2D table is a no-op")
            << table_axis() << y2 << QList<double>{1, 2} << x2 << y3 << interpolate << bilinear << false
            << QList<double>{1, 2};

        // 1001 x 1001 is the first square layout above the cell budget.
        QList<double> many;
        for (int i = 0; i < 1001; ++i)
            many.append(i);
        const table_axis big = axis("B", 0, many);
        // 1001*1001 = 1,002,001 cells, so every method refuses and keeps the old layout.
        QTest::newRow("clear all past the cell budget")
            << x3 << y3 << nine << big << big << int(interpolation_choice::clear_all) << quint64(0) << false
            << nine;
        QTest::newRow("overwrite past the cell budget")
            << x3 << y3 << nine << big << big << int(interpolation_choice::overwrite) << quint64(0) << false
            << nine;
        QTest::newRow("interpolate past the cell budget")
            << x2 << y2 << square << big << big << interpolate << bilinear << false << square;
    }

    void set_axes()
    {
        QFETCH(table_axis, old_x);
        QFETCH(table_axis, old_y);
        QFETCH(QList<double>, old_cells);
        QFETCH(table_axis, new_x);
        QFETCH(table_axis, new_y);
        QFETCH(int, method);
        QFETCH(quint64, options);
        QFETCH(bool, axes_change);
        QFETCH(QList<double>, expected);

        zmtable t;
        fill(t, old_x, old_y, old_cells);
        // Refused only past the budget; a method that keeps the axes is no refusal.
        QCOMPARE(t.set_axes(new_x, new_y, method, options),
                 layout_cell_count(new_x, new_y) <= budgets::table_cells);
        // axes_change says whether the table took the new axes or kept the old ones.
        QVERIFY(t.get_x_axis().equals(axes_change ? new_x : old_x));
        QVERIFY(t.get_y_axis().equals(axes_change ? new_y : old_y));
        const QList<double> actual = cells_of(t);
        QVERIFY2(same_cells(actual, expected), qPrintable(QTest::toString(actual)));
    }

    void options_pack_algorithm_low_and_tail_high()
    {
        interpolation_choice choice;
        choice.algorithm = interpolation_choice::nearest_neighbour;
        choice.tail = interpolation_choice::tail_null;
        // nearest_neighbour sits in the low 32 bits and tail_null in the high ones; algorithm_of
        // and tail_of read them back as 2 and 1.
        QCOMPARE(choice.options(), (quint64(1) << 32) | 2u);
        QCOMPARE(interpolation_choice::algorithm_of(choice.options()), 2);
        QCOMPARE(interpolation_choice::tail_of(choice.options()), 1);
    }

    void record_round_trips_through_text()
    {
        zmtable source;
        // Fractional breakpoints with precision 2 and one empty cell must both survive the round
        // trip.
        fill(source, axis("RPM", 0, {500, 1000}), axis("Load", 2, {0.25, 0.5}), {1.5, E, -3, 4});
        settings_record record = source.to_record();
        QCOMPARE(record.tag, QStringLiteral("STOREDTABLE"));
        // An empty cell is stored as NaN in DAT, and 2D is false for a table with an X axis.
        QVERIFY(std::isnan(record.get_value("DAT").toList().at(1).toDouble()));
        QVERIFY(!record.get_value("2D").toBool());

        settings_record decoded;
        // Encodes to text and decodes under the same tag before loading.
        QVERIFY(decode_record(decoded, encode_record(record, "STOREDTABLE"), "STOREDTABLE"));
        zmtable restored;
        QSignalSpy geometry(&restored, &zmtablemodel::geometry_changed);
        QVERIFY(restored.from_record(decoded));
        QCOMPARE(geometry.count(), 1); // synchronous, before the coalesced one
        QVERIFY(same_cells(cells_of(restored), {1.5, E, -3, 4}));
        QVERIFY(restored.get_x_axis().equals(source.get_x_axis()));
        QCOMPARE(restored.get_y_axis().name, QStringLiteral("Load"));
        QTRY_COMPARE(geometry.count(), 2);
    }

    void record_of_2d_table_round_trips()
    {
        zmtable source;
        fill(source, table_axis(), axis("MAP", 1, {10, 20, 30}), {7, 8, E});
        const settings_record record = source.to_record();
        // A table without an X axis stores 2D as true and comes back as 2D.
        QVERIFY(record.get_value("2D").toBool());
        zmtable restored;
        QVERIFY(restored.from_record(record));
        QCOMPARE(restored.get_table_kind(), table_kind::table_2d);
        QVERIFY(restored.get_y_axis().equals(source.get_y_axis()));
        QVERIFY(same_cells(cells_of(restored), {7, 8, E}));
    }

    void bad_record_leaves_table_untouched_data()
    {
        QTest::addColumn<QString>("x_text");
        QTest::addColumn<QString>("y_text");
        QTest::addColumn<int>("cells");

        // Each case breaks one rule for axis text: a leading star on the name, numeric and finite
        // breakpoints, strictly increasing ones, at least one value, and a layout within the cell
        // budget.
        QTest::newRow("x without star") << "RPM|0|1|2"
                                        << "*L|0|1|2" << 4;
        QTest::newRow("y not a number") << "*RPM|0|1|2"
                                        << "*L|0|1|abc" << 4;
        QTest::newRow("y without values") << "*RPM|0|1|2"
                                          << "*L|0|" << 2;
        QTest::newRow("x not increasing") << "*RPM|0|2|1"
                                          << "*L|0|1|2" << 4;
        QTest::newRow("y repeats a breakpoint") << "*RPM|0|1|2"
                                                << "*L|0|1|1" << 4;
        QTest::newRow("x not a number") << "*RPM|0|nan"
                                        << "*L|0|1|2" << 2;
        QTest::newRow("y infinite") << "*RPM|0|1|2"
                                    << "*L|0|-inf|inf" << 4;
        QString big_x = "*RPM|0";
        for (int i = 0; i < 4000; ++i)
            big_x += "|" + QString::number(i);
        QString big_y = "*L|0";
        for (int i = 0; i < 3000; ++i)
            big_y += "|" + QString::number(i);
        // Over 4000 by 3000 breakpoints the layout passes twelve million cells, far past the
        // budget.
        QTest::newRow("twelve million cells") << big_x << big_y << 0;
    }

    void bad_record_leaves_table_untouched()
    {
        QFETCH(QString, x_text);
        QFETCH(QString, y_text);
        QFETCH(int, cells);

        zmtable t;
        // A 3 x 1 table whose axis name and cells must survive every refused record.
        fill(t, axis("A", 0, {1, 2, 3}), axis("B", 0, {4}), {1, 2, 3});
        settings_record record;
        record.set_value("2D", false);
        record.set_value("XAXIS", x_text);
        record.set_value("YAXIS", y_text);
        record.set_value("DAT", QVariantList(cells, 1.0));
        QVERIFY(!t.from_record(record));
        QCOMPARE(t.get_x_axis_name(), QStringLiteral("A"));
        QCOMPARE(cells_of(t), (QList<double>{1, 2, 3}));
    }

    void record_with_wrong_length_keeps_new_axes_empty()
    {
        zmtable source;
        fill(source, axis("X", 0, {0, 1}), axis("Y", 0, {0, 1}), {1, 2, 3, 4});
        settings_record record = source.to_record();
        // Five cells for a 2 x 2 layout. The load fails after the new axes are taken, so they stay
        // with every cell empty.
        QVariantList data = record.get_value("DAT").toList();
        data.append(5.0);
        record.set_value("DAT", data);

        zmtable t;
        fill(t, table_axis(), axis("Y", 0, {7}), {9});
        QVERIFY(!t.from_record(record));
        QVERIFY(t.get_x_axis().equals(source.get_x_axis()));
        QVERIFY(same_cells(cells_of(t), {E, E, E, E}));
    }

    void copy_from_takes_axes_values_and_empty_cells()
    {
        zmtable source;
        fill(source, axis("RPM", 2, {0, 10}), axis("MAP", 1, {0, 1, 2}), {1, E, 3, 4, 5, 6});
        zmtable t;
        fill(t, axis("A", 0, {0, 1, 2}), axis("B", 0, {0}), {9, 9, 9});
        QVERIFY(t.copy_from(source));
        // copy_from takes names, breakpoints and empty cells, replacing the 3 x 1 layout.
        QVERIFY(t.has_same_geometry(source));
        QCOMPARE(t.get_x_axis_name(), QStringLiteral("RPM"));
        QVERIFY(same_cells(cells_of(t), {1, E, 3, 4, 5, 6}));
    }

    void copy_from_takes_a_precision_only_difference()
    {
        zmtable source;
        fill(source, axis("RPM", 2, {0, 10}), axis("MAP", 3, {0, 1}), {1, 2, 3, 4});
        zmtable t;
        QSignalSpy geometry(&t, &zmtablemodel::geometry_changed);
        fill(t, axis("old", 0, {0, 10}), axis("old", 0, {0, 1}), {5, 6, 7, E});
        // Waits out the geometry signal from the fill itself first.
        QTRY_COMPARE(geometry.count(), 1);
        // has_same_geometry ignores names and precisions. copy_from still takes them and emits
        // another geometry_changed, so column 1 becomes 10.00.
        QVERIFY(t.has_same_geometry(source));
        t.copy_from(source);
        QCOMPARE(t.get_x_axis().precision, 2);
        QCOMPARE(t.get_y_axis().precision, 3);
        QCOMPARE(t.get_y_axis_name(), QStringLiteral("MAP"));
        QCOMPARE(t.get_column_label(1), QStringLiteral("10.00"));
        QVERIFY(same_cells(cells_of(t), {1, 2, 3, 4}));
        QTRY_COMPARE(geometry.count(), 2);
    }

    void copy_is_deep_and_self_copy_keeps_cells()
    {
        auto source = std::make_unique<zmtable>();
        fill(*source, axis("X", 0, {0, 1}), axis("Y", 0, {0}), {1, 2});
        // The copy constructor gives the copy its own cells: editing and destroying source leaves
        // them at 1, 2, and copying from itself succeeds without change.
        zmtable copy(*source);
        source->set_cell_value(42, 0, 0);
        source.reset();
        QVERIFY(same_cells(cells_of(copy), {1, 2}));
        QVERIFY(copy.copy_from(copy));
        QVERIFY(same_cells(cells_of(copy), {1, 2}));
    }

    void same_geometry_compares_breakpoints_only()
    {
        zmtable a;
        fill(a, axis("X", 0, {0, 10}), axis("Y", 0, {0, 1}), {1, 2, 3, 4});
        zmtable b;
        fill(b, axis("other", 3, {0, 10}), axis("name", 2, {0, 1}), {5, 6, 7, 8});
        // Names and precisions differ, yet the geometry matches. Changing breakpoint 10 to 11, or
        // dropping the X axis, breaks the match.
        QVERIFY(a.has_same_geometry(b));
        b.set_axes(axis("X", 0, {0, 11}), axis("Y", 0, {0, 1}), interpolation_choice::clear_all, 0);
        QVERIFY(!a.has_same_geometry(b));
        zmtable flat;
        fill(flat, table_axis(), axis("Y", 0, {0, 1}), {1, 2});
        QVERIFY(!a.has_same_geometry(flat));
    }
};

QTEST_GUILESS_MAIN(tst_zmtable)
#include "tst_zmtable.moc"
