#include "largest_records.h"
#include "modal_fixture.h"
#include "seams/budgets.h"
#include "store/database.h"
#include "store/settings_record.h"
#include "tables/color_scale.h"
#include "tables/interpolation_choice.h"
#include "tables/table_axis.h"
#include "tables/zmtable.h"
#include "tables/zmtablewidget.h"

#include <QtTest>

namespace
{
// A static table as the module saves it: its cells, the grid's settings under RENDER.
settings_record stored_table(const table_axis& x, const table_axis& y)
{
    zmtable table;
    if (!table.set_axes(x, y, int(interpolation_choice::clear_all), 0))
        return {};
    for (int row = 0; row < table.get_row_count(); ++row)
        for (int col = 0; col < table.get_column_count(); ++col)
            if ((row + col) % 7 != 0) // some cells stay empty
                table.set_cell_value(row * 0.5 - col, row, col);
    settings_record record = table.to_record();
    zmtablewidget view;
    view.set_color_scale(true, most_points());
    record.set_record("RENDER", view.to_record());
    record.name = "Largest";
    return record;
}
} // namespace

Q_DECLARE_METATYPE(settings_record)

// The largest record each budget admits saves, lists and reads back whole.
class tst_record_budgets : public QObject, private modal_fixture
{
    Q_OBJECT
private slots:
    void init() { open_modals(); }
    void cleanup() { close_modals(); }

    void largest_records_save_and_list_whole_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<settings_record>("record");
        const table_axis longest("Load", 5, widest_breakpoints(budgets::axis_text_breakpoints));
        QCOMPARE(longest.get_count(), budgets::table_cells);
        QTest::newRow("table over Y of the longest axis")
            << "STOREDTABLE" << stored_table(table_axis(), longest);

        // No table takes a layout of 10^12 cells; of six-digit breakpoints it still saves.
        table_geometry layout;
        layout.x = table_axis("RPM", 5, widest_six_digit_breakpoints(budgets::axis_text_breakpoints));
        layout.y = table_axis("Load", 5, widest_six_digit_breakpoints(budgets::axis_text_breakpoints));
        QTest::newRow("layout of the two longest axes") << "GEOMETRY" << layout.to_record();

        QTest::newRow("colour scale of the most points") << "COLORSCALE" << most_points().to_record();
    }

    // Two longest axes of seventeen-digit breakpoints pass a record's bytes: Save As says
    // so rather than storing what would not read back.
    void layout_past_a_record_is_refused()
    {
        table_geometry layout;
        layout.x = table_axis("RPM", 5, widest_breakpoints(budgets::axis_text_breakpoints));
        layout.y = table_axis("Load", 5, widest_breakpoints(budgets::axis_text_breakpoints));
        const QString refusal = storing_refusal(layout.to_record(), "GEOMETRY");
        QVERIFY2(refusal.startsWith("The entry holds"), qPrintable(refusal));
    }
    void largest_records_save_and_list_whole()
    {
        QFETCH(QString, table);
        QFETCH(settings_record, record);
        QVERIFY(record.is_valid());
        QCOMPARE(storing_refusal(record, table), QString());

        QVERIFY(insert_record(table, record) != -1);
        const QList<settings_record> listed = load_records(table);
        QCOMPARE(listed.size(), 1);
        // Byte for byte: empty cells are NaN, which equals nothing.
        QCOMPARE(record_stream_bytes(listed[0], table), record_stream_bytes(record, table));

        settings_record pasted;
        QVERIFY(decode_record(pasted, encode_record(record, table), table));
        QCOMPARE(record_stream_bytes(pasted, table), record_stream_bytes(record, table));

        if (table != "STOREDTABLE")
            return;
        zmtable model;
        QVERIFY(model.from_record(listed[0]));
        QCOMPARE(model.get_row_count(), budgets::table_cells);
        QCOMPARE(model.get_cell_value(10, 0), 5.0);
        QVERIFY(model.is_cell_empty(7, 0));
        color_scale scale;
        QVERIFY(scale.from_record(listed[0].get_record("RENDER").get_record("COLORSCALE")));
        QCOMPARE(scale.points().size(), budgets::color_scale_points);
    }
};

QTEST_MAIN(tst_record_budgets)
#include "tst_record_budgets.moc"
