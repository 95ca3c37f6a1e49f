/*
 * Qt Test cases for the series editor: chart_element_dialog, which shows one chart_config_item row
 * per graph, and the chart_auto_range helper its calc buttons use. init builds a bare QCustomPlot
 * for each case, and add_series adds series to it. A dialog then opens over that plot and the
 * member log log_, whose columns rpm and lambda span 800..1200 and -0.2..0.1. Cases click a row's
 * calc, colour, column and delete buttons or the dialog's Add and OK. They then check the row's
 * spin boxes, each graph's axis and pen, and the plot's graph and axis counts, and dialogs that
 * are shown also have their placement on the screen checked.
 */
#include "chart_test_support.h"
#include "charts/chart_config_item.h"
#include "charts/chart_element_dialog.h"
#include "datalogs/zmdatalog.h"
#include "long_name.h"
#include "modal_script.h"
#include "tables/color_button.h"
#include "workspace/column_button.h"

#include <QDoubleSpinBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <limits>

namespace
{
// NaN, for data rows where chart_auto_range must skip a value.
const double no_number = std::numeric_limits<double>::quiet_NaN();

// Finds one of a row's range spin boxes, range_low_box or range_high_box.
QDoubleSpinBox* box(chart_config_item* row, const char* name)
{
    return row->findChild<QDoubleSpinBox*>(name);
}

// The range of the axis a row edits, for comparison with its boxes.
QCPRange range_of(const chart_config_item* row)
{
    return row->get_value_axis()->range();
}
} // namespace

class tst_series_editor : public QObject
{
    Q_OBJECT

    // rpm 800..1200, lambda -0.2..0.1
    std::unique_ptr<zmdatalog> log_ = named_log("rpm,lambda\n800,-0.2\n1200,0.1\n1000,0\n", "run1");
    // init recreates it for every case. log_, by contrast, is built once with the test object, so
    // any case that releases it must put one back.
    std::unique_ptr<QCustomPlot> plot_;

    // Builds a series the way a restored chart holds it: its own left axis in the first axis rect,
    // a graph keyed on xAxis, the column label, the range and the colours.
    QCPGraph* add_series(const QString& label, QCPRange range, QColor color)
    {
        QCPAxis* axis = plot_->axisRect(0)->addAxis(QCPAxis::atLeft);
        QCPGraph* graph = plot_->addGraph(plot_->xAxis, axis);
        set_series_column(graph, label);
        axis->setRange(range);
        apply_series_color(axis, graph, color);
        return graph;
    }

private slots:
    void init() { plot_ = std::make_unique<QCustomPlot>(); }
    void cleanup() { plot_.reset(); }

    // Rows 0 to 12 and 3 to 10 both give 0..15, since the upper end must lie above 10. Any
    // negative value makes the range symmetric: -1..3 gives -10..10, -300..3 gives -500..500, and
    // -40..-3 gives -50..50. -2..200000 falls back to -5..5, while 0..100000, no values, or only
    // NaN fall back to 0..0.01. NaN among numbers is skipped, so NaN, 2, NaN, -0.3 gives the same
    // as 2 and -0.3.
    void automatic_range_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("0 to 12") << QList<double>{0.0, 5.0, 12.0} << 0.0 << 15.0;
        QTest::newRow("a step must exceed the maximum") << QList<double>{3.0, 10.0} << 0.0 << 15.0;
        QTest::newRow("-1 to 3") << QList<double>{3.0, -1.0} << -10.0 << 10.0;
        QTest::newRow("-300 to 3") << QList<double>{-300.0, 3.0} << -500.0 << 500.0;
        QTest::newRow("no step above the maximum") << QList<double>{-2.0, 200000.0} << -5.0 << 5.0;
        QTest::newRow("0 to 100000") << QList<double>{0.0, 100000.0} << 0.0 << 0.01;
        QTest::newRow("empty") << QList<double>{} << 0.0 << 0.01;
        QTest::newRow("all negative") << QList<double>{-40.0, -3.0} << -50.0 << 50.0;
        QTest::newRow("NaN ignored") << QList<double>{no_number, 2.0, no_number, -0.3} << -10.0 << 10.0;
        QTest::newRow("only NaN") << QList<double>{no_number} << 0.0 << 0.01;
    }
    void automatic_range()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, lower);
        QFETCH(double, upper);
        const chart_range range = chart_auto_range(values);
        QCOMPARE(range.lower, lower);
        QCOMPARE(range.upper, upper);
    }

    // Calc over the row's column; a column the log lacks changes nothing.
    void calc_sets_boxes_and_axis()
    {
        // The second series names boost, which log_ lacks.
        add_series("lambda", QCPRange(0, 1), Qt::darkRed);
        add_series("boost", QCPRange(2, 3), Qt::darkRed);
        chart_element_dialog dialog(plot_.get(), log_.get());
        chart_config_item* row = dialog.get_rows().at(0);
        QTest::mouseClick(row->findChild<QPushButton*>("calc_btn"), Qt::LeftButton);
        // d = 0.25 above 0.1; the ends must also exceed -(-0.2) and d.
        QCOMPARE(box(row, "range_low_box")->value(), -0.5);
        QCOMPARE(box(row, "range_high_box")->value(), 0.5);
        QCOMPARE(range_of(row), QCPRange(-0.5, 0.5));

        chart_config_item* missing = dialog.get_rows().at(1);
        QTest::mouseClick(missing->findChild<QPushButton*>("calc_btn"), Qt::LeftButton);
        // Calc on the boost row leaves its axis at 2..3 and its high box at 3.
        QCOMPARE(range_of(missing), QCPRange(2, 3));
        QCOMPARE(box(missing, "range_high_box")->value(), 3.0);
    }

    // Picking a column names the axis and recalculates; building the row did not.
    void column_pick_recalculates()
    {
        add_series("lambda", QCPRange(-7, 7), Qt::darkRed);
        chart_element_dialog dialog(plot_.get(), log_.get());
        chart_config_item* row = dialog.get_rows().at(0);
        // The row starts from the graph's stored -7..7, not from a calculated range.
        QCOMPARE(range_of(row), QCPRange(-7, 7));
        auto* column = row->findChild<column_button*>("col_button");
        QCOMPARE(column->text(), QString("lambda"));

        modal_script script;
        pick_column(script, "rpm");
        QTest::mouseClick(column, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(row->get_value_axis()->label(), QString("rpm"));
        // rpm's 800..1200 gives 0..2000 after the recalculation the pick starts.
        QCOMPARE(range_of(row), QCPRange(0, 2000));
    }

    void long_column_is_cut_on_the_axis()
    {
        const auto long_log = named_log(("rpm," + long_name("lambda") + "\n800,1\n").toLatin1(), "run1");
        add_series("rpm", QCPRange(0, 1), Qt::darkRed);
        chart_element_dialog dialog(plot_.get(), long_log.get());
        modal_script script;
        pick_column(script, "lambda");
        QTest::mouseClick(dialog.get_rows().at(0)->findChild<column_button*>("col_button"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        // The plot lays out names on every redraw: it sees the name cut.
        QCOMPARE(plot_->graph(0)->valueAxis()->label(), cut_name(long_name("lambda")));
        QCOMPARE(plot_->graph(0)->name(), cut_name(long_name("lambda")));
        // series_column keeps the whole name, although the axis label and graph name are cut.
        QCOMPARE(series_column(plot_->graph(0)), long_name("lambda"));
    }

    // A stored range and colour seen through a row: the boxes clamp and round,
    // the axis follows them, a foreign colour becomes palette index 0.
    void row_over_restored_graph()
    {
        // A range of -2e6..12.346 and a colour not in the palette.
        QCPGraph* graph = add_series("rpm", QCPRange(-2e6, 12.346), QColor(1, 2, 3));
        chart_element_dialog dialog(plot_.get(), log_.get());
        chart_config_item* row = dialog.get_rows().at(0);
        // The low box clamps -2e6 to -999999 and the high box rounds 12.346 to 12.35; the axis is
        // rewritten to match the boxes.
        QCOMPARE(box(row, "range_low_box")->value(), -999999.0);
        QCOMPARE(box(row, "range_high_box")->value(), 12.35);
        QCOMPARE(range_of(row), QCPRange(-999999, 12.35));
        // Palette index 0 is dark red, which then colours the axis label, tick labels, tick pen,
        // graph pen and colour button.
        QCOMPARE(row->get_color_index(), 0);
        QCOMPARE(graph->valueAxis()->labelColor(), QColor(Qt::darkRed));
        QCOMPARE(graph->valueAxis()->tickLabelColor(), QColor(Qt::darkRed));
        QCOMPARE(graph->valueAxis()->tickPen().color(), QColor(Qt::darkRed));
        // The pen must match exactly: width 1, solid line, square cap, bevel join.
        QCOMPARE(graph->pen(), QPen(QBrush(Qt::darkRed), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        QCOMPARE(row->findChild<color_button*>("color_btn")->get_color(), QColor(Qt::darkRed));

        // A palette colour is kept.
        add_series("rpm", QCPRange(0, 1), Qt::darkCyan);
        chart_element_dialog second(plot_.get(), log_.get());
        // The second row, dark cyan, is palette index 2.
        QCOMPARE(second.get_rows().at(1)->get_color_index(), 2);
    }

    void added_series_take_the_next_colours()
    {
        chart_element_dialog dialog(plot_.get(), log_.get());
        auto* add = dialog.findChild<QPushButton*>("add_btn");
        for (int i = 0; i < 8; ++i)
            QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(plot_->graphCount(), 8);
        QList<QColor> colors;
        for (int i = 0; i < plot_->graphCount(); ++i)
        {
            const QCPGraph* graph = plot_->graph(i);
            // Each new graph is keyed on xAxis and has its own unlabelled left axis.
            QCOMPARE(graph->keyAxis(), plot_->xAxis);
            QCOMPARE(graph->valueAxis()->axisType(), QCPAxis::atLeft);
            QCOMPARE(graph->valueAxis()->label(), QString());
            // No column yet, though the plot names every new graph.
            QCOMPARE(dialog.get_rows().at(i)->findChild<column_button*>("col_button")->column(), QString());
            QCOMPARE(graph->pen().color(), graph->valueAxis()->labelColor());
            colors.append(graph->valueAxis()->labelColor());
        }
        // The eight colours wrap back to black after seven, which fits a seven-colour cycle
        // starting at black for the first series.
        const QList<QColor> expected{Qt::black,       Qt::darkRed,    Qt::darkGreen, Qt::darkCyan,
                                     Qt::darkMagenta, Qt::darkYellow, Qt::darkGray,  Qt::black};
        QCOMPARE(colors, expected);
        QCOMPARE(plot_->axisRect(0)->axes(QCPAxis::atLeft).size(), 9); // with the hidden default axis

        // Clicking the colour cycles it: eight clicks from dark red end at dark green.
        chart_config_item* row = dialog.get_rows().at(1);
        // Eight clicks from dark red land one step past it, on dark green, which fits the same
        // seven-colour cycle.
        for (int i = 0; i < 8; ++i)
            QTest::mouseClick(row->findChild<color_button*>("color_btn"), Qt::LeftButton);
        QCOMPARE(row->get_color(), QColor(Qt::darkGreen));
        QCOMPARE(plot_->graph(1)->valueAxis()->labelColor(), QColor(Qt::darkGreen));
    }

    void delete_removes_the_series_once()
    {
        chart_element_dialog dialog(plot_.get(), log_.get());
        auto* add = dialog.findChild<QPushButton*>("add_btn");
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(add, Qt::LeftButton);
        // QPointers to the row, graph and axis, so their destruction can be observed.
        QPointer<chart_config_item> last = dialog.get_rows().at(2);
        QPointer<QCPGraph> graph = last->get_graph();
        QPointer<QCPAxis> axis = last->get_value_axis();
        QCPGraph* kept = plot_->graph(1);

        QTest::mouseClick(last->findChild<QToolButton*>("delete_btn"), Qt::LeftButton);
        QCOMPARE(dialog.get_rows().size(), 2);
        // Delete removes the graph and its axis at once and takes the row out of the layout. The
        // hidden default axis and two left axes remain, and the row widget waits for deferred
        // deletion.
        QVERIFY(!graph && !axis);
        QCOMPARE(plot_->graphCount(), 2);
        QCOMPARE(plot_->axisRect(0)->axes(QCPAxis::atLeft).size(), 3);
        QVERIFY(dialog.findChild<QLayout*>("element_layout")->indexOf(last) < 0);

        // A repeated request before the row is gone does nothing.
        QVERIFY(last);
        // Calling delete_requested on the row still pending deletion must not remove another
        // graph; graph 1 stays the same object.
        dialog.delete_requested(last);
        QCOMPARE(plot_->graphCount(), 2);
        QCOMPARE(plot_->graph(1), kept);
        // Flushes the deferred deletion, so the row is really destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!last);

        // The next series takes the colour after the row now last (dark red).
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(plot_->graph(2)->valueAxis()->labelColor(), QColor(Qt::darkGreen));
    }

    // Rows past a screenful scroll: the dialog, Add and OK stay on the screen, whether
    // the rows were there when it opened or added since to a dialog low on the screen.
    void many_rows_scroll_on_screen_data()
    {
        QTest::addColumn<bool>("added_while_open");
        QTest::newRow("opened with them") << false;
        QTest::newRow("added while open") << true;
    }
    void many_rows_scroll_on_screen()
    {
        QFETCH(bool, added_while_open);
        // Twenty rows, enough to exceed the screen height, as checked below.
        const int count = 20;
        if (!added_while_open)
        {
            for (int i = 0; i < count; ++i)
                add_series("rpm", QCPRange(0, 1), Qt::darkRed);
        }
        chart_element_dialog dialog(plot_.get(), log_.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect screen = dialog.screen()->availableGeometry();
        if (added_while_open)
        {
            // Moves the frame's bottom onto the bottom of the available screen before rows are
            // added, where a growing dialog would run off the screen.
            dialog.move(dialog.x(), screen.y() + screen.height() - dialog.frameGeometry().height());
            QTRY_COMPARE(dialog.frameGeometry().bottom(), screen.bottom());
            for (int i = 0; i < count; ++i)
                QTest::mouseClick(dialog.findChild<QPushButton*>("add_btn"), Qt::LeftButton);
        }
        int rows_height = 0;
        for (const chart_config_item* row : dialog.get_rows())
            rows_height += row->sizeHint().height();
        QVERIFY(rows_height > screen.height()); // else nothing needs to scroll

        // The whole frame must fit the available screen geometry, and Add and OK must lie inside
        // the dialog.
        QTRY_VERIFY(screen.contains(dialog.frameGeometry()));
        for (const char* name : {"add_btn", "ok_btn"})
        {
            const auto* button = dialog.findChild<QPushButton*>(name);
            QVERIFY(button->isVisible());
            QVERIFY(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size())));
        }
        auto* area = dialog.findChild<QScrollArea*>();
        QVERIFY(area);
        chart_config_item* last = dialog.get_rows().last();
        // Whether the last row lies fully inside the scroll area's viewport.
        const auto last_in_view = [area, last] {
            return area->viewport()->rect().contains(
                QRect(last->mapTo(area->viewport(), QPoint()), last->size()));
        };
        // A row just added is brought into view; any other can be scrolled to.
        if (added_while_open)
            QTRY_VERIFY(last_in_view());
        // Scrolling to the first row must hide the last, which proves the rows really scroll;
        // scrolling back must bring it into view again.
        area->ensureWidgetVisible(dialog.get_rows().first());
        QTRY_VERIFY(!last_in_view());
        area->ensureWidgetVisible(last);
        QTRY_VERIFY(last_in_view());
    }

    // Rows outlive neither plot nor log harmfully.
    void rows_idle_once_the_plot_is_gone()
    {
        add_series("rpm", QCPRange(0, 1), Qt::darkRed);
        chart_element_dialog dialog(plot_.get(), log_.get());
        chart_config_item* row = dialog.get_rows().at(0);
        // With plot and log destroyed, each action below must do nothing harmful, and delete must
        // still remove the row.
        plot_.reset();
        log_.reset();
        QTest::mouseClick(row->findChild<QPushButton*>("calc_btn"), Qt::LeftButton);
        QTest::mouseClick(row->findChild<color_button*>("color_btn"), Qt::LeftButton);
        box(row, "range_low_box")->setValue(-3);
        QTest::mouseClick(dialog.findChild<QPushButton*>("add_btn"), Qt::LeftButton);
        QTest::mouseClick(row->findChild<QToolButton*>("delete_btn"), Qt::LeftButton);
        QVERIFY(dialog.get_rows().isEmpty());
        // init does not rebuild log_, so a fresh log is put back for later cases.
        log_ = named_log("rpm\n1\n", "run1");
    }

    // Return confirms a typed range; it must not press Add, a colour or a column button.
    void return_in_a_range_box_presses_nothing()
    {
        modal_script script; // a column picker opened by Return would fail the test
        // Covers a row over a restored series and a row added through Add.
        for (const bool with_series : {false, true})
        {
            plot_ = std::make_unique<QCustomPlot>();
            if (with_series)
                add_series("rpm", QCPRange(0, 1), Qt::darkRed);
            chart_element_dialog dialog(plot_.get(), log_.get());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            if (!with_series)
                QTest::mouseClick(dialog.findChild<QPushButton*>("add_btn"), Qt::LeftButton);
            chart_config_item* row = dialog.get_rows().at(0);
            const QColor color = row->get_color();
            QDoubleSpinBox* high = box(row, "range_high_box");
            // Replaces the high value with 7, then presses Return and Enter. The dialog must stay
            // open with one row, one graph, the same colour and an axis upper bound of 7.
            high->setFocus();
            high->selectAll();
            QTest::keyClicks(high, "7");
            QTest::keyClick(high, Qt::Key_Return);
            QTest::keyClick(high, Qt::Key_Enter);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.get_rows().size(), 1);
            QCOMPARE(plot_->graphCount(), 1);
            QCOMPARE(row->get_color(), color);
            QCOMPARE(range_of(row).upper, 7.0);
        }
        QVERIFY2(script.ok(), qPrintable(script.failure()));
    }

    void form()
    {
        chart_element_dialog dialog(plot_.get(), log_.get());
        QCOMPARE(dialog.windowTitle(), QString("Select Column"));
        QCOMPARE(dialog.findChild<QPushButton*>("add_btn")->text(), QString("Add"));
        QCOMPARE(dialog.findChild<QPushButton*>("ok_btn")->text(), QString("OK"));
        QCOMPARE(dialog.findChildren<QPushButton*>().size(), 2); // no Cancel
        // OK must emit accepted exactly once.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("ok_btn"), Qt::LeftButton);
        QCOMPARE(accepted.size(), 1);
    }
};

QTEST_MAIN(tst_series_editor)
#include "tst_series_editor.moc"
