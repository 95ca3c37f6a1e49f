/*
 * Drives the 2D Graph command through the main window, the way a user would. A datalog module goes
 * in first. The graph_2d_btn click then makes a chart that depends on it. The series editor, the
 * database button and the delete button are worked in turn. Each modal answer is queued on script_
 * before the click that raises its dialog, and several answers are used in the order they were
 * queued. The GRAPH2D store is read and written directly through load_records and insert_record to
 * check what Save As left and to plant a bad record.
 */
#include "chart_test_support.h"
#include "charts/chart_config_item.h"
#include "charts/chart_element_dialog.h"
#include "charts/module_grapher2d.h"
#include "datalogmodule/module_datalog.h"
#include "main_window_fixture.h"
#include "shown_window.h"
#include "store/database.h"
#include "workspace/column_button.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>

namespace
{
// COUNT claims two series but only GRAPH0 is present, so restoring this record is expected to fail
// with "Could not decode analysis.".
settings_record broken_record()
{
    settings_record nested;
    nested.set_value("N", 0);
    nested.set_value("LABEL", "rpm");
    settings_record record;
    record.set_value("COUNT", 2);
    record.set_record("GRAPH0", nested);
    record.name = "broken";
    return record;
}
} // namespace

class tst_chart_command : public QObject, main_window_fixture
{
    Q_OBJECT

private slots:
    // Closes the window the test slot opened, together with any modules still in it.
    void cleanup() { close_main_window(); }

    // A user's road: a log, 2D Graph, a series through the editor, Save As, a
    // broken restore, a good one, and the log deleted with the editor open.
    void chart_of_a_log()
    {
        open_main_window(QSize());
        // The time column "t" becomes the x axis, which is why the label checked below reads "t :
        // run1".
        auto* source = new module_datalog(
            named_log("t,rpm,map\n0,800,30\n0.5,900,35\n1,1000,40\n", "run1", "t"), "run1");
        window_->add_module(source);
        QTest::mouseClick(window_->findChild<QToolButton*>("graph_2d_btn"), Qt::LeftButton);
        QCOMPARE(window_->get_modules().size(), 2);
        auto* chart = qobject_cast<module_grapher2d*>(window_->get_modules().last());
        QVERIFY(chart);
        QCOMPARE(window_->get_selected_modules(), QList<module*>{chart});
        QCOMPARE(chart->get_name(), QString("run1 2D Graph"));
        // The chart's id in the source's dependants is what takes the chart along when the source
        // is deleted at the end.
        QCOMPARE(source->get_dependants(), QList<quint32>{chart->get_id()});
        QCustomPlot* plot = chart->get_plot();
        QCOMPARE(plot->xAxis->label(), QString("t : run1"));

        QTest::mouseClick(chart->findChild<QPushButton*>("data_btn"), Qt::LeftButton);
        QPointer<chart_element_dialog> editor = shown_window<chart_element_dialog>();
        QVERIFY(editor);
        QTest::mouseClick(editor->findChild<QPushButton*>("add_btn"), Qt::LeftButton);
        // Queued before the col_button click, because that click is what opens the column picker.
        pick_column(*script_, "rpm");
        QTest::mouseClick(editor->get_rows().first()->findChild<column_button*>("col_button"),
                          Qt::LeftButton);
        QTest::mouseClick(editor->findChild<QPushButton*>("ok_btn"), Qt::LeftButton);
        QCOMPARE(points_of(plot->graph(0)), (QList<QPointF>{{0, 800}, {0.5, 900}, {1, 1000}}));
        // The upper bound asserted is the highest rpm, 1000, plus 1000 again, giving 2000.
        QCOMPARE(plot->graph(0)->valueAxis()->range(), QCPRange(0, 1000 + 1000));
        // QTRY_ polls until the editor object is destroyed, which the QPointer shows by turning
        // null.
        QTRY_VERIFY(!editor);

        auto* save_restore = chart->findChild<QPushButton*>("database_btn");
        // The browser presses save_btn, and then the text prompt that follows is answered with
        // "rpm only".
        save_as(*script_, "rpm only");
        QTest::mouseClick(save_restore, Qt::LeftButton);
        const QList<settings_record> stored = load_records("GRAPH2D");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().name, QString("rpm only"));
        // The stored row must hold exactly what the chart serializes now.
        QCOMPARE(stored.first().values(), chart->to_record().values());

        QVERIFY(insert_record("GRAPH2D", broken_record()) > 0);
        // Queued in order: the browser loads "broken", then the error box is dismissed with Ok.
        script_->on_dialog(load_row("broken"));
        script_->on_dialog(press_button(QMessageBox::Ok));
        QTest::mouseClick(save_restore, Qt::LeftButton);
        QCOMPARE(script_->seen().last(), QString("Could not decode analysis."));
        // The failed restore leaves no graphs and one left axis, and it keeps the chart's name.
        QCOMPARE(plot->graphCount(), 0);
        QCOMPARE(plot->axisRect(0)->axes(QCPAxis::atLeft).size(), 1);
        QCOMPARE(chart->get_name(), QString("run1 2D Graph"));

        script_->on_dialog(load_row("rpm only"));
        QTest::mouseClick(save_restore, Qt::LeftButton);
        QCOMPARE(plot->graphCount(), 1);
        QCOMPARE(plot->graph(0)->dataCount(), 3);

        // configure opens the editor directly, without the data button.
        chart->configure();
        editor = shown_window<chart_element_dialog>();
        QVERIFY(editor);
        QPointer<module_grapher2d> chart_alive = chart;
        // Selecting only the source and deleting it, with the confirmation answered Ok, must
        // remove the chart and its open editor along with it.
        window_->findChild<QListWidget*>("list")->setCurrentItem(source->get_list_item());
        script_->on_dialog(press_button(QMessageBox::Ok));
        QTest::mouseClick(window_->findChild<QToolButton*>("delete_btn"), Qt::LeftButton);
        QVERIFY(window_->get_modules().isEmpty());
        QVERIFY(!chart_alive);
        QVERIFY(!editor);
    }
};

QTEST_MAIN(tst_chart_command)
#include "tst_chart_command.moc"
