/*
 * Exercises zmanalysis as a table model: its empty state, axis labels, how display mode and
 * minimum count decide what a cell shows, equation checks, and how its settings travel through
 * settings_record, record encoding and the ANALYSIS store under the size budgets. Most tests build
 * a 2D analysis over three_samples with analysed() and then read its cells. The model sends its
 * change signals through a coalescing timer. Tests that spy on data_changed or geometry_changed
 * therefore call settle() first, so that signals left over from set-up fire before the spy starts
 * counting.
 */
#include "analysis/zmanalysis.h"
#include "analysis_fixture.h"
#include "datalogs/zmdatalog.h"
#include "largest_records.h"
#include "log_fixture.h"
#include "modal_script.h"
#include "store/database.h"
#include "store/settings_record.h"
#include "temp_database.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace
{
// Row 0 (y = 0) takes the samples 3, 1 and 2; row 1 (y = 10) takes none.
const QByteArray three_samples = "Y,V\n0,3\n0,1\n0,2\n";

// Builds a configured analysis over one log: Y breakpoints 0 and 10, value column V and, by
// default, an empty X axis, which makes the table 2D with a single column. analyze is handed a
// non-const pointer, so the const reference is cast.
std::unique_ptr<zmanalysis> analysed(const zmdatalog& log, const table_axis& x = {})
{
    auto analysis = std::make_unique<zmanalysis>();
    analysis->set_axes(x, make_axis("Y", {0, 10}));
    analysis->set_data_column("V");
    zmdatalog* source = const_cast<zmdatalog*>(&log);
    analysis->analyze({source});
    return analysis;
}

// Lets the coalescing timer of a model fire and its queued update run.
void settle()
{
    // Several passes give the coalescing timer and the update it queues a chance to run before a
    // QSignalSpy is created, which keeps earlier signals out of its count.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
} // namespace

class tst_analysis_model : public QObject
{
    Q_OBJECT

private slots:
    // A fresh analysis is 2D with one column and no rows, and is neither valid nor configured.
    // Reading a cell outside the table gives the text "ERR", an empty cell and the value 0.
    // Display code 2 is the AVG mode, as display_mode_names shows.
    void new_analysis()
    {
        zmanalysis analysis;
        QCOMPARE(analysis.get_table_kind(), table_kind::table_2d);
        QCOMPARE(analysis.get_column_count(), 1);
        QCOMPARE(analysis.get_row_count(), 0);
        QVERIFY(!analysis.is_valid());
        QVERIFY(!analysis.is_configured());
        QCOMPARE(analysis.get_cell_text(0, 0), QString("ERR"));
        QVERIFY(analysis.is_cell_empty(0, 0));
        QCOMPARE(analysis.get_cell_value(0, 0), 0.0);
        QCOMPARE(analysis.get_method(), 1);
        QCOMPARE(analysis.get_display_code(), 2);
    }

    // Axis precision sets the label decimals: RPM with precision 1 labels 1000 as "1000.0", and
    // LOAD with precision 0 labels 20 as "20". The analysis counts as configured only once a value
    // column is named. Replacing X with an empty axis returns the table to 2D, where column 0 has
    // an empty label and the X value 0.
    void kind_counts_and_labels()
    {
        zmanalysis analysis;
        analysis.set_axes(make_axis("RPM", {500, 1000, 1500}, 1), make_axis("LOAD", {10, 20}, 0));
        QCOMPARE(analysis.get_table_kind(), table_kind::table_3d);
        QCOMPARE(analysis.get_column_count(), 3);
        QCOMPARE(analysis.get_row_count(), 2);
        QCOMPARE(analysis.get_column_label(1), QString("1000.0"));
        QCOMPARE(analysis.get_row_label(1), QString("20"));
        QCOMPARE(analysis.get_x_value(2), 1500.0);
        QCOMPARE(analysis.get_x_axis_name(), QString("RPM"));
        QCOMPARE(analysis.get_y_axis_name(), QString("LOAD"));
        QVERIFY(!analysis.is_configured()); // no value column yet
        analysis.set_data_column("V");
        QVERIFY(analysis.is_configured());

        analysis.set_axes({}, make_axis("LOAD", {10, 20}));
        QCOMPARE(analysis.get_column_label(0), QString());
        QCOMPARE(analysis.get_x_value(0), 0.0);
    }

    // Row 0 holds 3, 1 and 2, so AVG is (3+1+2)/3 = 2, MIN is 1, MAX is 3, COUNT is 3, and CALC
    // N*2 gives 2*2 = 4. The three samples show with minimum 2 and hide with minimum 3. With
    // minimum -1 the empty row 1 shows 0 in AVG but stays empty in COUNT. CALC without an equation
    // leaves both rows empty.
    void display_modes_and_minimum_count_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("minimum_count");
        QTest::addColumn<QString>("equation");
        QTest::addColumn<bool>("row0_empty");
        QTest::addColumn<double>("row0_value");
        QTest::addColumn<bool>("row1_empty");
        QTest::addColumn<double>("row1_value");
        QTest::newRow("AVG") << "AVG" << 0 << "" << false << 2.0 << true << 0.0;
        QTest::newRow("MIN") << "MIN" << 0 << "" << false << 1.0 << true << 0.0;
        QTest::newRow("MAX") << "MAX" << 0 << "" << false << 3.0 << true << 0.0;
        QTest::newRow("COUNT") << "COUNT" << 0 << "" << false << 3.0 << true << 0.0;
        QTest::newRow("CALC without equation") << "CALC" << 0 << "" << true << 0.0 << true << 0.0;
        QTest::newRow("CALC N*2") << "CALC" << 0 << "N*2" << false << 4.0 << true << 0.0;
        QTest::newRow("AVG, minimum 2") << "AVG" << 2 << "" << false << 2.0 << true << 0.0;
        QTest::newRow("AVG, minimum 3") << "AVG" << 3 << "" << true << 0.0 << true << 0.0;
        QTest::newRow("MAX, minimum 3") << "MAX" << 3 << "" << true << 0.0 << true << 0.0;
        QTest::newRow("COUNT, minimum 3") << "COUNT" << 3 << "" << true << 0.0 << true << 0.0;
        QTest::newRow("AVG, minimum -1") << "AVG" << -1 << "" << false << 2.0 << false << 0.0;
        QTest::newRow("COUNT, minimum -1") << "COUNT" << -1 << "" << false << 3.0 << true << 0.0;
        // A 2D table sees X as 0; an empty cell's N is its average 0.
        QTest::newRow("CALC N*2+X+Y, minimum -1")
            << "CALC" << -1 << "N*2+X+Y" << false << 4.0 << false << 10.0;
    }
    // Each data row runs on a fresh analysis. The equation is set only when the row gives one,
    // because set_equation rejects an empty text (see equation_check).
    void display_modes_and_minimum_count()
    {
        QFETCH(QString, mode);
        QFETCH(int, minimum_count);
        QFETCH(QString, equation);
        QFETCH(bool, row0_empty);
        QFETCH(double, row0_value);
        QFETCH(bool, row1_empty);
        QFETCH(double, row1_value);
        const auto log = load_log(three_samples);
        auto analysis = analysed(*log);
        if (!equation.isEmpty())
            QVERIFY(analysis->set_equation(equation));
        analysis->set_display_mode(mode);
        analysis->set_minimum_count(minimum_count);
        // is_cell_empty and get_cell_value take the row first, so (1, 0) is row 1 of column 0,
        // while get_cell takes the column first.
        QCOMPARE(analysis->is_cell_empty(0, 0), row0_empty);
        QCOMPARE(analysis->get_cell_value(0, 0), row0_value);
        QCOMPARE(analysis->is_cell_empty(1, 0), row1_empty);
        QCOMPARE(analysis->get_cell_value(1, 0), row1_value);
    }

    // A fourth sample lifts the count to 4, past the minimum 3, and the average becomes
    // (3+1+2+6)/4 = 3.
    void fourth_sample_passes_minimum_count()
    {
        const auto log = load_log("Y,V\n0,3\n0,1\n0,2\n0,6\n");
        auto analysis = analysed(*log);
        analysis->set_minimum_count(3);
        QVERIFY(!analysis->is_cell_empty(0, 0));
        QCOMPARE(analysis->get_cell_value(0, 0), 3.0);
    }

    // Clearing the value column keeps the gathered count of 3 in row 0, while the cell values read
    // 0 and get_all_values includes that 0.
    void cleared_value_column_shows_zero()
    {
        const auto log = load_log(three_samples);
        auto analysis = analysed(*log);
        analysis->set_data_column("");
        QCOMPARE(analysis->get_cell_value(0, 0), 0.0);
        QCOMPARE(analysis->get_cell(0, 0).count, 3);
        QVERIFY(analysis->get_all_values().contains(0.0));
    }

    // Mode names are matched exactly. Lowercase "avg", the current "AVG" and "MIN " with a
    // trailing space all leave the code at 2 and send no data_changed. "MIN" switches to code 0,
    // and its data_changed arrives through the timer, which is why wait() is used.
    void display_mode_names()
    {
        const auto log = load_log(three_samples);
        auto analysis = analysed(*log);
        settle();
        QSignalSpy data(analysis.get(), &zmtablemodel::data_changed);
        analysis->set_display_mode("avg");
        analysis->set_display_mode("AVG");
        analysis->set_display_mode("MIN ");
        settle();
        QCOMPARE(data.count(), 0);
        QCOMPARE(analysis->get_display_code(), 2);
        analysis->set_display_mode("MIN");
        QVERIFY(data.wait());
        QCOMPARE(analysis->get_display_code(), 0);
    }

    // A valid equation is computed at once: N*2 on row 0's average of 2 gives calc 4, and row 1,
    // with no samples, gives 0. Each rejected text returns false and leaves exactly one error,
    // since the list is replaced rather than grown. It also clears the stored equation and sends
    // no data_changed. Afterwards CALC mode has no equation, so cell (0,0) shows empty.
    void equation_check()
    {
        const auto log = load_log(three_samples);
        auto analysis = analysed(*log);
        QVERIFY(analysis->set_equation("N*2"));
        QCOMPARE(analysis->get_equation(), QString("N*2"));
        QCOMPARE(analysis->get_cell(0, 0).calc, 4.0);
        QCOMPARE(analysis->get_cell(0, 1).calc, 0.0);
        QVERIFY(analysis->get_errors().isEmpty());

        settle();
        QSignalSpy data(analysis.get(), &zmtablemodel::data_changed);
        for (const QString& bad : {QString("N*"), QString(""), QString("Z+1")})
        {
            QVERIFY(!analysis->set_equation(bad));
            QCOMPARE(analysis->get_errors().size(), 1);
            QVERIFY(!analysis->get_errors().first().isEmpty());
            QCOMPARE(analysis->get_equation(), QString());
        }
        settle();
        QCOMPARE(data.count(), 0);
        analysis->set_display_mode("CALC");
        QVERIFY(analysis->is_cell_empty(0, 0));
    }

    // from_record keeps the text of an equation that does not parse. The analyze that follows
    // still bins the three samples, reports one error, leaves calc at 0 and signals
    // geometry_changed. A separate calculate() adds a second error instead of replacing the first,
    // and still sends data_changed.
    void restored_equation_that_does_not_parse()
    {
        const auto log = load_log(three_samples);
        zmanalysis source;
        source.set_axes({}, make_axis("Y", {0, 10}));
        source.set_data_column("V");
        settings_record record = source.to_record();
        record.set_value("EQUATION", "N*(");
        zmanalysis analysis;
        QVERIFY(analysis.from_record(record));
        QCOMPARE(analysis.get_equation(), QString("N*("));
        settle();
        QSignalSpy geometry(&analysis, &zmtablemodel::geometry_changed);
        analysis.analyze({log.get()});
        QCOMPARE(analysis.get_errors().size(), 1);
        QCOMPARE(analysis.get_cell(0, 0).calc, 0.0);
        QCOMPARE(analysis.get_cell(0, 0).count, 3);
        QVERIFY(geometry.wait());

        // Asked again on its own, it still signals.
        QSignalSpy data(&analysis, &zmtablemodel::data_changed);
        analysis.calculate();
        QVERIFY(data.wait());
        QCOMPARE(analysis.get_errors().size(), 2);
    }

    // A 2D record holds exactly these eleven keys, in the order values().keys() gives them, and
    // has no X axis keys. Strict range is stored as FILTER_EDGES, and the display mode MAX as code
    // 1. The Y axis text joins name, precision and breakpoints with '|', as in "*LOAD|1|10|20".
    // The record's name and tag stay empty.
    void record_of_2d_analysis()
    {
        zmanalysis analysis;
        analysis.set_axes({}, make_axis("LOAD", {10, 20}, 1));
        analysis.set_data_column("AFR");
        analysis.set_lag(0.5);
        analysis.set_minimum_count(4);
        analysis.set_method(3);
        analysis.set_strict_range(true);
        analysis.set_display_mode("MAX");
        const settings_record record = analysis.to_record();
        QCOMPARE(record.values().keys(),
                 QStringList({"DATACOL", "DISPLAY", "EQUATION", "FILTERS", "FILTER_EDGES", "IS2D",
                              "LAGFILTER", "METHOD", "MINCOUNT", "YAXIS", "YAXISNAME"}));
        const auto type_of = [&record](const char* key) { return record.get_value(key).typeId(); };
        QCOMPARE(type_of("IS2D"), QMetaType::Bool);
        QCOMPARE(type_of("YAXIS"), QMetaType::QString);
        QCOMPARE(type_of("FILTERS"), QMetaType::QVariantList);
        QCOMPARE(type_of("METHOD"), QMetaType::Int);
        QCOMPARE(type_of("DISPLAY"), QMetaType::Int);
        QCOMPARE(type_of("LAGFILTER"), QMetaType::Double);
        QCOMPARE(type_of("MINCOUNT"), QMetaType::Int);
        QCOMPARE(type_of("FILTER_EDGES"), QMetaType::Bool);
        QCOMPARE(type_of("EQUATION"), QMetaType::QString);
        QCOMPARE(record.get_value("IS2D").toBool(), true);
        QCOMPARE(record.get_value("YAXIS").toString(), QString("*LOAD|1|10|20"));
        QCOMPARE(record.get_value("DISPLAY").toInt(), 1);
        QVERIFY(record.name.isEmpty());
        QVERIFY(record.tag.isEmpty());
    }

    // Every setting survives to_record, encode_record and decode_record under the tag "ANALYSIS",
    // and then from_record. This includes two filters, one compared against column LIMIT and one
    // against the static 80. COUNT comes back as display code 3, and filter operators come back as
    // ints.
    void record_round_trip_3d()
    {
        zmanalysis analysis;
        // Breakpoints apart only past the sixth digit stay apart.
        analysis.set_axes(make_axis("RPM", {500, 1000, 1000.125}), make_axis("LOAD", {10, 20, 30, 300000.5}));
        analysis.set_data_column("AFR");
        analysis.set_lag(-1.5);
        analysis.set_minimum_count(2);
        analysis.set_method(0);
        analysis.set_strict_range(true);
        analysis.set_display_mode("COUNT");
        analysis_filter filter;
        filter.term1_column = "TPS";
        filter.term2_static = false;
        filter.term2_column = "LIMIT";
        filter.op = op_max_change;
        analysis_filter second;
        second.term1_column = "ECT";
        second.term2_value = 80;
        second.op = op_greater;
        analysis.set_filters({filter, second});
        QVERIFY(analysis.set_equation("N/2"));

        settings_record decoded;
        QVERIFY(decode_record(decoded, encode_record(analysis.to_record(), "ANALYSIS"), "ANALYSIS"));
        zmanalysis back;
        QVERIFY(back.from_record(decoded));
        QVERIFY(back.get_x_axis().equals(analysis.get_x_axis()));
        QVERIFY(back.get_y_axis().equals(analysis.get_y_axis()));
        QCOMPARE(back.get_x_axis_name(), QString("RPM"));
        QCOMPARE(back.get_y_axis_name(), QString("LOAD"));
        QCOMPARE(back.get_data_column(), QString("AFR"));
        QCOMPARE(back.get_lag(), -1.5);
        QCOMPARE(back.get_minimum_count(), 2);
        QCOMPARE(back.get_method(), 0);
        QCOMPARE(back.get_strict_range(), true);
        QCOMPARE(back.get_display_code(), 3);
        QCOMPARE(back.get_equation(), QString("N/2"));
        const QList<analysis_filter> filters = back.get_filters();
        QCOMPARE(filters.size(), 2);
        QCOMPARE(filters[0].term1_column, QString("TPS"));
        QCOMPARE(filters[0].term2_static, false);
        QCOMPARE(filters[0].term2_column, QString("LIMIT"));
        QCOMPARE(filters[0].op, int(op_max_change));
        QCOMPARE(filters[1].term2_value, 80.0);
        QCOMPARE(filters[1].op, int(op_greater));
        QVERIFY(back.is_configured());
    }

    // The largest analysis the budgets admit, as the module saves it, lists and reads back whole.
    void largest_analysis_saves_and_lists_whole()
    {
        // The Y axis takes the breakpoints widest_breakpoints gives for budgets::analysis_cells.
        // The filter list is filled to budgets::analysis_filters, with operator codes cycling from
        // 0 to 8. Together with the colour scale of most_points(), the saved record must pass
        // storing_refusal, insert without returning -1, list back as one record and rebuild an
        // equal axis and every filter.
        zmanalysis analysis;
        analysis.set_axes({}, table_axis("MAP", 5, widest_breakpoints(budgets::analysis_cells)));
        QList<analysis_filter> filters;
        for (qsizetype i = 0; i < budgets::analysis_filters; ++i)
        {
            analysis_filter filter;
            filter.term1_column = "TPS" + QString::number(i);
            filter.term2_value = double(i);
            filter.op = int(i % 9);
            filters.append(filter);
        }
        analysis.set_filters(filters);
        analysis.set_data_column("AFR");
        settings_record saved;
        saved.set_record("ANL", analysis.to_record());
        settings_record render;
        render.set_record("COLORSCALE", most_points().to_record());
        saved.set_record("RENDER", render);
        saved.name = "Largest";

        modal_script script;
        temp_database db;
        QVERIFY(db.ok());
        // An empty text from storing_refusal means it raises no objection to storing this record
        // under ANALYSIS.
        QCOMPARE(storing_refusal(saved, "ANALYSIS"), QString());
        QVERIFY(insert_record("ANALYSIS", saved) != -1);
        const QList<settings_record> listed = load_records("ANALYSIS");
        QCOMPARE(listed.size(), 1);
        zmanalysis back;
        QVERIFY(back.from_record(listed[0].get_record("ANL")));
        QVERIFY(back.get_y_axis().equals(analysis.get_y_axis()));
        QCOMPARE(back.get_filters().size(), budgets::analysis_filters);
        QCOMPARE(back.get_filters().last().term1_column, filters.last().term1_column);
        QVERIFY(back.is_configured());
        QVERIFY(script.ok());
    }

    // A record with IS2D set drops its X axis and X name even though XAXIS is present, and an
    // unknown operator name is read as op_less. Reading the record clears the earlier run's error
    // and its cells (count 0) and signals geometry_changed. A null FILTERS value gives an empty
    // filter list.
    void reading_a_record()
    {
        settings_record record;
        record.set_value("IS2D", true);
        record.set_value("XAXIS", "*RPM|0|500|1000");
        record.set_value("XAXISNAME", "RPM");
        record.set_value("YAXIS", "*LOAD|0|10|20");
        record.set_value("YAXISNAME", "LOAD");
        record.set_value("DATACOL", "AFR");
        settings_record unknown_operator;
        unknown_operator.set_value("T1_COL", "TPS");
        unknown_operator.set_value("OPERATOR", "bogus");
        record.set_value("FILTERS", QVariantList{pack_record(unknown_operator)});

        const auto log = load_log("LOAD,AFR\n10,14\n");
        zmanalysis analysis;
        analysis.set_axes(make_axis("X", {1, 2}), make_axis("Y", {1, 2}));
        analysis.set_data_column("V");
        analysis.analyze({log.get()});
        // The earlier run names the value column V, which the log lacks, so it leaves one error;
        // from_record must clear it.
        QCOMPARE(analysis.get_errors().size(), 1);
        settle();
        QSignalSpy geometry(&analysis, &zmtablemodel::geometry_changed);

        QVERIFY(analysis.from_record(record));
        QCOMPARE(analysis.get_table_kind(), table_kind::table_2d);
        QCOMPARE(analysis.get_x_axis().get_count(), 0);
        QCOMPARE(analysis.get_x_axis_name(), QString());
        QCOMPARE(analysis.get_filters().size(), 1);
        QCOMPARE(analysis.get_filters().first().op, int(op_less));
        QVERIFY(analysis.get_errors().isEmpty());
        QCOMPARE(analysis.get_cell(0, 0).count, 0);
        QVERIFY(geometry.wait());

        record.set_value("FILTERS", QVariant());
        analysis.from_record(record);
        QVERIFY(analysis.get_filters().isEmpty());
    }

    void unusable_record_axes_leave_analysis_unconfigured_data()
    {
        QTest::addColumn<QString>("x_text");
        QTest::addColumn<QString>("y_text");
        QTest::newRow("damaged Y") << "*RPM|0|500|1000"
                                   << "*LOAD|0|10|abc";
        QTest::newRow("Y without values") << "*RPM|0|500|1000"
                                          << "*LOAD|0|";
    }
    // These Y axis texts do not parse. from_record still returns true, but the analysis stays
    // unconfigured, and a later analyze fills nothing and reports no errors.
    void unusable_record_axes_leave_analysis_unconfigured()
    {
        QFETCH(QString, x_text);
        QFETCH(QString, y_text);
        settings_record record;
        record.set_value("XAXIS", x_text);
        record.set_value("XAXISNAME", "RPM");
        record.set_value("YAXIS", y_text);
        record.set_value("YAXISNAME", "LOAD");
        record.set_value("DATACOL", "AFR");
        zmanalysis analysis;
        QVERIFY(analysis.from_record(record));
        QVERIFY(!analysis.is_configured());
        const auto log = load_log("RPM,LOAD,AFR\n500,10,14\n");
        analysis.analyze({log.get()});
        QVERIFY(analysis.get_errors().isEmpty());
    }

    // 1000 × 1000 = 1,000,000 cells meets the cell budget exactly, while 1001 columns give
    // 1,001,000 cells and are refused with that count in the message. Filters are accepted up to
    // budgets::analysis_filters and refused one past it.
    void records_over_a_budget_are_refused_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("filter_count");
        QTest::addColumn<QString>("refusal");
        const int filters = int(budgets::analysis_filters);
        QTest::newRow("as many cells as allowed") << 1000 << 1000 << 0 << QString();
        QTest::newRow("one column more")
            << 1001 << 1000 << 0
            << QString("The layout has 1001000 cells; an analysis holds at most 1000000.");
        QTest::newRow("as many filters as allowed") << 2 << 2 << filters << QString();
        QTest::newRow("one filter more")
            << 2 << 2 << filters + 1
            << QString("The record has %1 filters; an analysis holds at most %2.")
                   .arg(filters + 1)
                   .arg(filters);
    }
    // On a refusal, from_record returns false, the refusal is the only error, and the analysis is
    // left unconfigured with no filters. An accepted record keeps every filter.
    void records_over_a_budget_are_refused()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, filter_count);
        QFETCH(QString, refusal);
        // Rising breakpoints 0, 1, …, count-1, one for each column or row asked for.
        const auto breakpoints = [](int count)
        {
            QList<double> values;
            for (int i = 0; i < count; ++i)
                values.append(i);
            return values;
        };
        settings_record record;
        record.set_value("XAXIS", make_axis("RPM", breakpoints(columns)).to_text());
        record.set_value("XAXISNAME", "RPM");
        record.set_value("YAXIS", make_axis("LOAD", breakpoints(rows)).to_text());
        record.set_value("YAXISNAME", "LOAD");
        record.set_value("DATACOL", "AFR");
        const QByteArray filter = pack_record(make_filter("RPM", op_greater, 0).to_record());
        // Every filter is the same packed record, repeated filter_count times.
        record.set_value("FILTERS", QVariantList(filter_count, filter));
        zmanalysis analysis;
        const bool read = refusal.isEmpty();
        QCOMPARE(analysis.from_record(record), read);
        QCOMPARE(analysis.get_errors(), read ? QStringList() : QStringList{refusal});
        // Refused: nothing that a run would take so long over is kept.
        QCOMPARE(analysis.is_configured(), read);
        QCOMPARE(analysis.get_filters().size(), read ? filter_count : 0);
    }
};

QTEST_GUILESS_MAIN(tst_analysis_model)
#include "seams/budgets.h"
#include "tst_analysis_model.moc"
