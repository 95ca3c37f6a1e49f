/*
 * Qt Test cases for module_grapher2d, the 2D chart module drawn over a module_datalog. Each case
 * builds a log from short CSV text with named_log and holds it in source_. It then builds a chart
 * and drives it in one of two ways: through settings records made by chart_record and passed to
 * from_record, or through its series editor, clicking buttons and answering the column picker with
 * a modal_script. Assertions read the QCustomPlot graphs, their value axes and points, the record
 * that to_record writes back, and the editors still open. init and cleanup give every case a fresh
 * source and flush deferred deletions, so that editors and rows from one case do not reach the
 * next.
 */
#include "chart_test_support.h"
#include "charts/chart_config_item.h"
#include "charts/chart_element_dialog.h"
#include "charts/module_grapher2d.h"
#include "datalogmodule/module_datalog.h"
#include "datalogs/dyncol_list.h"
#include "fake_module.h"
#include "long_name.h"
#include "seams/budgets.h"
#include "workspace/column_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace
{
// One series as the chart record stores it: the column label, the value axis range and the colour.
struct series
{
    QString label;
    double lower;
    double upper;
    QColor color;
};

// Builds the GRAPH2D record a chart reads: COUNT, then one nested GRAPHi record per series
// carrying N = i. For two_series that is COUNT 2, then GRAPH0 with N 0, LABEL a, range -5..5 and
// dark green, and GRAPH1 likewise for b. An empty list gives a bare tag with no values, which is
// the form a chart writes when it has no series, as record_round_trip checks.
settings_record chart_record(const QList<series>& list)
{
    settings_record record;
    record.tag = "GRAPH2D";
    if (list.isEmpty())
        return record;
    record.set_value("COUNT", int(list.size()));
    for (int i = 0; i < list.size(); ++i)
    {
        settings_record nested;
        nested.set_value("N", i);
        nested.set_value("LABEL", list[i].label);
        nested.set_value("RANGE_LOWER", list[i].lower);
        nested.set_value("RANGE_HIGHER", list[i].upper);
        nested.set_value("COLOR", list[i].color);
        record.set_record("GRAPH" + QString::number(i), nested);
    }
    return record;
}

// Lists each graph's value axis label in graph order, so comparisons see the names exactly as the
// axes show them, cut or not.
QStringList labels_of(const QCustomPlot* plot)
{
    QStringList labels;
    for (int i = 0; i < plot->graphCount(); ++i)
        labels.append(plot->graph(i)->valueAxis()->label());
    return labels;
}

// Counts the left axes of the first axis rect, less QCustomPlot's default yAxis, which also sits
// on the left. With two series the rect holds three left axes, and this returns 2.
int left_axes(const QCustomPlot* plot)
{
    return int(plot->axisRect(0)->axes(QCPAxis::atLeft).size()) - 1; // the hidden default one
}

// Collects the series editors that are visible top-level widgets; one_editor_per_chart uses it to
// see that a second click opened no second editor.
QList<chart_element_dialog*> open_editors()
{
    QList<chart_element_dialog*> editors;
    for (QWidget* w : QApplication::topLevelWidgets())
    {
        if (auto* editor = qobject_cast<chart_element_dialog*>(w); editor && editor->isVisible())
            editors.append(editor);
    }
    return editors;
}

// Three records over columns a and b. When no time column is named, charts over this log key their
// points by record number 0, 1, 2.
const QByteArray plain_log = "a,b\n1,10\n2,20\n3,30\n";
// Two series whose labels, ranges and colours differ, so round trips and axis checks can tell them
// apart.
const QList<series> two_series{{"a", -5, 5, Qt::darkGreen}, {"b", 0, 50, Qt::darkCyan}};
} // namespace

// Each private slot is one case run by QTEST_MAIN. source_ is the log module each chart is built
// over; init rebuilds it, and cases that need other data replace it.
class tst_module_grapher2d : public QObject
{
    Q_OBJECT

    std::unique_ptr<module_datalog> source_;

    // The source's model, cast to the log type so cases can reload its dynamic columns.
    zmdatalog* log() const { return static_cast<zmdatalog*>(source_->get_model()); }

private slots:
    // Every case starts from plain_log named run1 under the module name Log 1, which gives a
    // default chart the name Log 1 2D Graph.
    void init() { source_ = std::make_unique<module_datalog>(named_log(plain_log, "run1"), "Log 1"); }
    void cleanup()
    {
        source_.reset();
        // Destroys objects released with deleteLater now, before the next init, rather than
        // letting them linger into a later case's event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A series keeps its column's whole name; only the axes show names cut. The two
    // columns are alike up to the cut.
    void long_names_bind_whole()
    {
        const QString time = long_name("time");
        const QString first = long_name("speed") + "1";
        const QString second = long_name("speed") + "2";
        source_ = std::make_unique<module_datalog>(
            named_log((time + "," + first + "," + second + "\n1,10,100\n2,20,200\n").toLatin1(), "run1",
                      time),
            "Log 1");
        module_grapher2d chart(source_.get());
        QCustomPlot* plot = chart.get_plot();
        // Even the x axis label is built from the cut time name, with the log name run1 appended.
        QCOMPARE(plot->xAxis->label(), cut_name(time) + " : run1");

        // configure opens the editor; Add makes an empty row, and clicking its column button opens
        // the picker.
        chart.configure();
        chart_element_dialog* editor = chart.get_editor();
        QTest::mouseClick(editor->findChild<QPushButton*>("add_btn"), Qt::LeftButton);
        modal_script script;
        // Index 2 selects the third column, second. Both speed columns look alike once cut, so
        // only the whole name in the record proves which one was bound.
        pick_column_at(script, 2);
        QTest::mouseClick(editor->get_rows().first()->findChild<column_button*>("col_button"),
                          Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QTest::mouseClick(editor->findChild<QPushButton*>("ok_btn"), Qt::LeftButton);
        // With a time column, the keys are the times 1 and 2, and the values come from second.
        const QList<QPointF> points{{1, 100}, {2, 200}};
        QCOMPARE(labels_of(plot), QStringList{cut_name(second)});
        QCOMPARE(points_of(plot->graph(0)), points);

        const settings_record record = chart.to_record();
        // The record holds the whole name. Restoring from it must bind the same column: the
        // restored chart writes an identical record, and its editor row shows the whole name.
        QCOMPARE(record.get_record("GRAPH0").get_value("LABEL").toString(), second);
        module_grapher2d restored(source_.get());
        QVERIFY(restored.from_record(record));
        QCOMPARE(labels_of(restored.get_plot()), QStringList{cut_name(second)});
        QCOMPARE(points_of(restored.get_plot()->graph(0)), points);
        QCOMPARE(restored.to_record().values(), record.values());
        restored.configure();
        const chart_config_item* row = restored.get_editor()->get_rows().first();
        QCOMPARE(row->findChild<column_button*>("col_button")->column(), second);
    }

    // A column named by millions of characters: the plot measures its series' name on every
    // redraw, so it holds the cut name; the record and the editor keep the whole one.
    void huge_column_name_redraws_quickly()
    {
        // Two million characters followed by END. The suffix survives only where the name is not
        // cut, which tells the record and editor row apart from the plot.
        const QString column = QString(2'000'000, 'x') + "END";
        source_ = std::make_unique<module_datalog>(
            named_log(("a," + column + "\n1,10\n2,20\n").toLatin1(), "run1"), "Log 1");
        module_grapher2d chart(source_.get());
        chart.configure();
        QTest::mouseClick(chart.get_editor()->findChild<QPushButton*>("add_btn"), Qt::LeftButton);
        modal_script script;
        // Index 1 is the huge column, the only one besides a.
        pick_column_at(script, 1);
        QTest::mouseClick(chart.get_editor()->get_rows().first()->findChild<column_button*>("col_button"),
                          Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QTest::mouseClick(chart.get_editor()->findChild<QPushButton*>("ok_btn"), Qt::LeftButton);
        QCustomPlot* plot = chart.get_plot();
        // No time column is named, so the keys are the record numbers 0 and 1.
        QCOMPARE(points_of(plot->graph(0)), (QList<QPointF>{{0, 10}, {1, 20}}));
        QCOMPARE(plot->graph(0)->name(), cut_name(column));

        // Times three replots together against a 500 ms bound; the failure message reports the
        // milliseconds taken.
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 3; ++i)
            plot->replot();
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));

        const settings_record record = chart.to_record();
        QCOMPARE(record.get_record("GRAPH0").get_value("LABEL").toString(), column);
        module_grapher2d restored(source_.get());
        QVERIFY(restored.from_record(record));
        QCOMPARE(restored.get_plot()->graph(0)->name(), cut_name(column));
        QCOMPARE(points_of(restored.get_plot()->graph(0)), points_of(plot->graph(0)));
        restored.configure();
        const chart_config_item* row = restored.get_editor()->get_rows().first();
        QCOMPARE(row->findChild<column_button*>("col_button")->column(), column);
    }

    // Two layouts of the same log. Without a time column, the x axis is labelled Row# and keys are
    // record numbers from 0. With a as the time column, the axis is labelled after a and keys are
    // a's values 1, 2, 3. x_upper is the upper end of the initial x range that each layout must
    // give.
    void construction_data()
    {
        QTest::addColumn<QString>("time_column");
        QTest::addColumn<QString>("x_label");
        QTest::addColumn<double>("x_upper");
        QTest::addColumn<QList<double>>("keys");
        QTest::newRow("record numbers")
            << QString() << "Row# : run1" << 1000.0 << QList<double>{0.0, 1.0, 2.0};
        QTest::newRow("time column") << "a"
                                     << "a : run1" << 30.0 << QList<double>{1.0, 2.0, 3.0};
    }
    void construction()
    {
        QFETCH(QString, time_column);
        QFETCH(QString, x_label);
        QFETCH(double, x_upper);
        QFETCH(QList<double>, keys);
        // Replaces the source made by init with one that uses this row's time column.
        source_ = std::make_unique<module_datalog>(named_log(plain_log, "run1", time_column), "Log 1");
        module_grapher2d chart(source_.get());
        QCOMPARE(chart.get_name(), QString("Log 1 2D Graph"));
        QCOMPARE(chart.get_kind(), module_kind::graph);
        QCOMPARE(chart.get_model(), nullptr);
        QVERIFY(chart.isEnabled());
        QVERIFY(!chart.get_icon().isNull());
        // The plot is found by its object name, plotter, and must be the same object get_plot
        // returns.
        QCustomPlot* plot = chart.findChild<QCustomPlot*>("plotter");
        QCOMPARE(chart.get_plot(), plot);
        QCOMPARE(plot->xAxis->label(), x_label);
        QCOMPARE(plot->xAxis->range(), QCPRange(0, x_upper));
        // Only the bottom axis is shown. Series bring their own left axes, so the default yAxis
        // and both secondary axes stay hidden.
        QVERIFY(plot->xAxis->visible() && !plot->yAxis->visible());
        QVERIFY(!plot->xAxis2->visible() && !plot->yAxis2->visible());
        // Drag and zoom act on the horizontal axis alone, leaving each series' value range as
        // configured.
        QCOMPARE(plot->axisRect(0)->rangeDrag(), Qt::Horizontal);
        QCOMPARE(plot->axisRect(0)->rangeZoom(), Qt::Horizontal);
        QVERIFY(plot->interactions().testFlag(QCP::iRangeDrag) &&
                plot->interactions().testFlag(QCP::iRangeZoom));
        QCOMPARE(plot->graphCount(), 0);

        // One series over column b. Its values 10, 20, 30 pair with this row's keys, which the
        // loop below rebuilds as 10*(i+1).
        QVERIFY(chart.from_record(chart_record({{"b", 0, 50, Qt::darkRed}})));
        QList<QPointF> expected;
        for (int i = 0; i < keys.size(); ++i)
            expected.append(QPointF(keys[i], 10.0 * (i + 1)));
        QCOMPARE(points_of(plot->graph(0)), expected);
    }

    void disabled_over_another_kind()
    {
        // A fake module of table kind serves as the source. Over it, the chart is disabled, is
        // named Not Configured., writes an empty record, and stays disabled when cloned.
        fake_module table(module_kind::table, true, "T");
        module_grapher2d chart(&table);
        QVERIFY(!chart.isEnabled());
        QCOMPARE(chart.get_name(), QString("Not Configured."));
        QCOMPARE(chart.to_record().values().size(), 0);
        std::unique_ptr<module> copy(chart.clone());
        QVERIFY(!copy->isEnabled());
    }

    // The chart's keys must be sorted and numbers: a time column that steps back
    // or holds no number gets one order by time, equal stamps in record order.
    void time_column_order_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QPointF>>("points");
        // Here t runs 0, -0.286, -0.214, nan, 0.5, inf, 0.5 with v from 1 to 7. The nan and inf
        // records (v 4 and 6) are dropped, the rest are sorted by t, and the two 0.5 stamps keep
        // record order, 5 before 7.
        QTest::newRow("steps back, no numbers, equal stamps")
            << QByteArray("t,v\n0,1\n-0.286,2\n-0.214,3\nnan,4\n0.5,5\ninf,6\n0.5,7\n")
            << QList<QPointF>{{-0.286, 2}, {-0.214, 3}, {0, 1}, {0.5, 5}, {0.5, 7}};
        // A single nan between sorted stamps only drops its own record, v 2.
        QTest::newRow("sorted with a gap")
            << QByteArray("t,v\n0,1\nnan,2\n1,3\n") << QList<QPointF>{{0, 1}, {1, 3}};
        // Stamps already in order, including a tie at 0, pass through unchanged.
        QTest::newRow("sorted") << QByteArray("t,v\n0,1\n0,2\n1,3\n")
                                << QList<QPointF>{{0, 1}, {0, 2}, {1, 3}};
    }
    void time_column_order()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QPointF>, points);
        source_ = std::make_unique<module_datalog>(named_log(text, "run1", "t"), "Log 1");
        module_grapher2d chart(source_.get());
        // Graph 0 plots v, and graph 1 plots t itself. Once ordered, every point of graph 1 must
        // have x equal to y, and the count must match.
        QVERIFY(chart.from_record(chart_record({{"v", 0, 10, Qt::darkRed}, {"t", -1, 1, Qt::darkRed}})));
        QCOMPARE(points_of(chart.get_plot()->graph(0)), points);
        // The time column as a series is ordered the same way.
        const QList<QPointF> times = points_of(chart.get_plot()->graph(1));
        QCOMPARE(times.size(), points.size());
        for (const QPointF& p : times)
            QCOMPARE(p.x(), p.y());
    }

    // A real log whose first stamps step back: every record is shown, in time order.
    void real_log_stepping_back()
    {
        const QString path =
            QStringLiteral(KORVANE_REALDATA_DIR) + "/logs/speeduino_ts_2026-06-27_15.56.58.head.msl";
        // The case is skipped when the sample file is not present, so the suite still runs without
        // the data directory.
        if (!QFile::exists(path))
            QSKIP(qPrintable("real data absent: " + path));
        auto log = std::make_unique<zmdatalog>();
        log->set_format('\t', 3, 5, false, false, -1, "Time");
        QVERIFY(log->load_file(path));
        const int rows = log->get_row_count();
        const QList<double> times = log->get_column_data(log->get_time_column());
        // The file's first three stamps are 0, -0.286 and -0.214, so it steps back right after the
        // first record.
        QCOMPARE(times.mid(0, 3), (QList<double>{0.0, -0.286, -0.214}));
        source_ = std::make_unique<module_datalog>(std::move(log), "speeduino");
        module_grapher2d chart(source_.get());
        QVERIFY(chart.from_record(chart_record({{"RPM", 0, 5000, Qt::darkRed}})));
        const QList<QPointF> points = points_of(chart.get_plot()->graph(0));
        // Every stamp here is a number, so no record may be dropped. The count equals the log's
        // row count, and the first key is the earliest stamp, -0.286.
        QCOMPARE(points.size(), rows);
        QCOMPARE(points.first().x(), -0.286);
        // The comparator checks that the keys never decrease, which allows equal stamps.
        QVERIFY(std::is_sorted(points.cbegin(), points.cend(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
    }

    void only_changed_series_reload()
    {
        module_grapher2d chart(source_.get());
        QVERIFY(chart.from_record(chart_record(two_series)));
        QCustomPlot* plot = chart.get_plot();
        // Both series loaded, three points each.
        QCOMPARE(plot->graph(0)->dataCount(), 3);
        // Marks: a series that is not reloaded keeps these emptied data.
        plot->graph(0)->data()->clear();
        plot->graph(1)->data()->clear();
        // Pointing graph 1 at column a marks it changed, so populate_data must reload it alone and
        // leave graph 0 empty.
        set_series_column(plot->graph(1), "a");
        chart.populate_data();
        QCOMPARE(plot->graph(0)->dataCount(), 0);
        // The points are a's values 1, 2, 3 at record numbers 0, 1, 2.
        QCOMPARE(points_of(plot->graph(1)), (QList<QPointF>{{0, 1}, {1, 2}, {2, 3}}));

        // A column the log lacks leaves its series empty.
        set_series_column(plot->graph(1), "missing");
        chart.populate_data();
        QCOMPARE(plot->graph(1)->dataCount(), 0);

        // A change of the log's data reloads every series.
        chart.source_data_changed();
        QCOMPARE(plot->graph(0)->dataCount(), 3);
    }

    // Dynamic columns change the log's geometry alone; the chart follows them.
    void dynamic_column_redefined_then_removed()
    {
        // Builds a list holding one dynamic column d, with variable b and the given equation.
        const auto columns_with = [](const QString& equation)
        {
            dyncol_column column("d");
            column.add_column_variable("b");
            column.set_equation(equation);
            dyncol_list list;
            list.append_column(column);
            return list;
        };
        // Loaded before the chart is built, so d exists when the record names it.
        log()->reload_dynamic_columns(columns_with("A*2"));
        module_grapher2d chart(source_.get());
        QVERIFY(chart.from_record(chart_record({{"d", 0, 100, Qt::darkRed}})));
        const QCPGraph* graph = chart.get_plot()->graph(0);
        QCOMPARE(graph->dataCount(), 3);
        // b's third value is 30, and A*2 gives 60 there; after the switch to A*3 it becomes 90.
        // QTRY_ retries while processing events, so the chart's update may arrive through the
        // event loop. Removing all dynamic columns takes d away, which leaves its series empty.
        QCOMPARE(graph->data()->at(2)->value, 60.0);

        log()->reload_dynamic_columns(columns_with("A*3"));
        QTRY_COMPARE(graph->data()->at(2)->value, 90.0);
        log()->reload_dynamic_columns(dyncol_list());
        QTRY_COMPARE(graph->dataCount(), 0);
    }

    void record_round_trip()
    {
        module_grapher2d chart(source_.get());
        // A chart with no series writes only the GRAPH2D tag, and reading that back succeeds with
        // no graphs.
        const settings_record empty = chart.to_record();
        QCOMPARE(empty.tag, QString("GRAPH2D"));
        QVERIFY(empty.values().isEmpty());
        QVERIFY(chart.from_record(empty));
        QCOMPARE(chart.get_plot()->graphCount(), 0);

        QVERIFY(chart.from_record(chart_record(two_series)));
        const settings_record written = chart.to_record();
        // Writing back must reproduce exactly the values the record was built from, including
        // COUNT and each series' N.
        QCOMPARE(written.values(), chart_record(two_series).values());
        // Graph 1's value axis carries label b and range 0..50, with dark cyan on its label, tick
        // labels and pen.
        const QCPAxis* axis = chart.get_plot()->graph(1)->valueAxis();
        QCOMPARE(axis->label(), QString("b"));
        QCOMPARE(axis->range(), QCPRange(0, 50));
        QCOMPARE(axis->labelColor(), QColor(Qt::darkCyan));
        QCOMPARE(axis->tickLabelColor(), QColor(Qt::darkCyan));
        QCOMPARE(chart.get_plot()->graph(1)->pen().color(), QColor(Qt::darkCyan));

        // A second restore replaces the series and their axes.
        QVERIFY(chart.from_record(written));
        // The count stays at 2, so the old axes were removed rather than kept beside the new ones.
        QCOMPARE(left_axes(chart.get_plot()), 2);
        QCOMPARE(labels_of(chart.get_plot()), (QStringList{"a", "b"}));

        // budgets::chart_series copies of b, exactly the limit, are accepted and each loads its
        // data; broken_records shows that one more is refused.
        QVERIFY(chart.from_record(chart_record(QList<series>(budgets::chart_series, two_series[1]))));
        QCOMPARE(chart.get_plot()->graphCount(), budgets::chart_series);
        QCOMPARE(chart.get_plot()->graph(budgets::chart_series - 1)->dataCount(), 3);
    }

    void broken_records_data()
    {
        // The record to read and how many graphs from_record has built when it fails.
        QTest::addColumn<settings_record>("record");
        QTest::addColumn<int>("built");
        // COUNT says 3 but only GRAPH0 and GRAPH1 exist. Both are built, then the missing GRAPH2
        // fails the read.
        settings_record missing = chart_record(two_series);
        missing.set_value("COUNT", 3);
        // GRAPH1 carries N 5 instead of 1, so only GRAPH0 is built before the mismatch.
        settings_record wrong_n = chart_record(two_series);
        settings_record nested = wrong_n.get_record("GRAPH1");
        nested.set_value("N", 5);
        wrong_n.set_record("GRAPH1", nested);
        // GRAPH0 is replaced by a record that has a label but no N, so the read fails before any
        // graph is built.
        settings_record no_n = chart_record(two_series);
        settings_record bare;
        bare.set_value("LABEL", "a");
        no_n.set_record("GRAPH0", bare);
        QTest::newRow("missing GRAPH2") << missing << 2;
        QTest::newRow("GRAPH1 with N = 5") << wrong_n << 1;
        QTest::newRow("GRAPH0 without N") << no_n << 0;
        // Well formed, but more than a chart takes: refused before any series is built.
        QTest::newRow("one series too many")
            << chart_record(QList<series>(budgets::chart_series + 1, two_series[0])) << 0;
    }
    void broken_records()
    {
        QFETCH(settings_record, record);
        QFETCH(int, built);
        module_grapher2d chart(source_.get());
        // Each broken record makes from_record return false and leaves only the graphs built
        // before the fault.
        QVERIFY(!chart.from_record(record));
        QCOMPARE(chart.get_plot()->graphCount(), built);
    }

    void clone_has_the_name_and_series()
    {
        source_->set_name("Log 1");
        module_grapher2d chart(source_.get());
        // The rename and dependant 77 show what a clone carries. It takes the default name from
        // its source rather than renamed, but keeps the dependants, the series record and the
        // loaded data.
        chart.set_name("renamed");
        chart.add_dependant(77);
        QVERIFY(chart.from_record(chart_record(two_series)));
        std::unique_ptr<module> copy(chart.clone());
        auto* chart_copy = qobject_cast<module_grapher2d*>(copy.get());
        QVERIFY(chart_copy);
        QCOMPARE(chart_copy->get_name(), QString("Log 1 2D Graph"));
        QCOMPARE(chart_copy->get_dependants(), QList<quint32>{77});
        QCOMPARE(chart_copy->to_record().values(), chart.to_record().values());
        QCOMPARE(chart_copy->get_plot()->graph(0)->dataCount(), 3);
    }

    void one_editor_per_chart()
    {
        auto chart = std::make_unique<module_grapher2d>(source_.get());
        QVERIFY(chart->from_record(chart_record(two_series)));
        // data_btn opens the editor. A second click while it is open must not add another editor.
        auto* configure = chart->findChild<QPushButton*>("data_btn");
        QTest::mouseClick(configure, Qt::LeftButton);
        QTest::mouseClick(configure, Qt::LeftButton);
        QCOMPARE(open_editors().size(), 1);
        QPointer<chart_element_dialog> editor = open_editors().first();
        QCOMPARE(editor->get_rows().size(), 2);
        // The editor is a top-level window with no parent.
        QVERIFY(!editor->parent());

        // Add a series, give it a column, OK: only then are its data loaded.
        modal_script script;
        QTest::mouseClick(editor->findChild<QPushButton*>("add_btn"), Qt::LeftButton);
        pick_column(script, "b");
        QTest::mouseClick(editor->get_rows().last()->findChild<column_button*>("col_button"), Qt::LeftButton);
        // Before OK, the new graph exists but is still empty.
        QCOMPARE(chart->get_plot()->graph(2)->dataCount(), 0);
        QTest::mouseClick(editor->findChild<QPushButton*>("ok_btn"), Qt::LeftButton);
        QCOMPARE(chart->get_plot()->graph(2)->dataCount(), 3);
        // OK closes the editor and deletes it; the QPointer turns null once that happens, and
        // QTRY_VERIFY waits for it.
        QTRY_VERIFY(!editor);

        // Closing without OK keeps the changes but loads nothing.
        chart->configure();
        editor = chart->get_editor();
        QTest::mouseClick(editor->findChild<QPushButton*>("add_btn"), Qt::LeftButton);
        editor->close();
        QTRY_VERIFY(!editor);
        // Four graphs: the two restored, the one added and accepted, and the one added before the
        // close.
        QCOMPARE(chart->get_plot()->graphCount(), 4);
    }

    void editor_goes_with_the_chart()
    {
        auto chart = std::make_unique<module_grapher2d>(source_.get());
        QVERIFY(chart->from_record(chart_record(two_series)));
        chart->configure();
        QPointer<chart_element_dialog> editor = chart->get_editor();
        QVERIFY(editor && editor->isVisible());

        // A restore closes it before it rebuilds the plot.
        QVERIFY(chart->from_record(chart_record({{"b", 0, 1, Qt::darkRed}})));
        QTRY_VERIFY(!editor);

        chart->configure();
        editor = chart->get_editor();
        // The log goes first: the rows go idle.
        source_.reset();
        QTest::mouseClick(editor->get_rows().first()->findChild<QPushButton*>("calc_btn"), Qt::LeftButton);
        QTest::mouseClick(editor->findChild<QPushButton*>("ok_btn"), Qt::LeftButton);
        // With the log gone, clicking calc and OK must leave graph 0 with the three points from
        // the restore.
        QCOMPARE(chart->get_plot()->graph(0)->dataCount(), 3);

        chart->configure();
        editor = chart->get_editor();
        chart.reset();
        // Destroying the chart deletes its editor at once, without an event loop turn, so the
        // QPointer is already null.
        QVERIFY(!editor);
    }

    // Closing the main window ends the program even while a series editor is open.
    void open_editor_lets_the_program_end()
    {
        // Closes windows left by earlier cases, so only window and the editor could keep exec
        // running.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QWidget window; // stands for the main window
        auto* chart = new module_grapher2d(source_.get());
        chart->setParent(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        chart->configure();
        QPointer<chart_element_dialog> editor = chart->get_editor();
        QVERIFY(editor && editor->isVisible());

        bool kept_running = false;
        // Closes the window as soon as exec starts; exec must then return even though the editor
        // is still open.
        QTimer::singleShot(0, &window, &QWidget::close);
        // Tied to the editor, this runs only if exec is still going after five seconds. It records
        // that and closes the editor, so the case fails instead of hanging.
        QTimer::singleShot(5000, editor,
                           [&]
                           {
                               kept_running = true;
                               editor->close();
                           });
        QApplication::exec();
        QVERIFY(!kept_running);
    }
};

QTEST_MAIN(tst_module_grapher2d)
#include "tst_module_grapher2d.moc"
