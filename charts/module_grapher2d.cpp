/*
 * Charts a datalog's columns as QCustomPlot graphs that share one key axis, each on a left value
 * axis of its own. reset_plot() clears the series and calls load_x_values(), which builds the keys
 * from the time column or from row numbers, plus a row map x_rows_ when the times are unsorted or
 * not all finite; load_series() uses that map to put each column in key order. populate_data()
 * loads only the graphs whose loaded_column property differs from their bound column, and runs
 * again when a request arrives during its processEvents() calls. source_data_changed() marks
 * everything stale first. to_record() and from_record() save and rebuild the series as numbered
 * sub-records.
 */
#include "charts/module_grapher2d.h"

#include "charts/chart_config_item.h"
#include "charts/chart_element_dialog.h"
#include "datalogs/zmdatalog.h"
#include "seams/budgets.h"
#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "seams/wait_cursor.h"
#include "store/database_dialog.h"
#include "ui_module_grapher2d.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
const QString record_table = QStringLiteral("GRAPH2D");
// The column a graph's data was last loaded for; a graph without it counts as
// loaded for the empty name. Kept on the graph, so that a new graph is never
// taken for a deleted one at the same address.
const char* const loaded_column = "loaded_column";

QString series_key(int index)
{
    // Sub-records are named GRAPH0, GRAPH1 and so on, and each also stores its index as N, which
    // from_record() checks against the loop counter.
    return QStringLiteral("GRAPH") + QString::number(index);
}
} // namespace

module_grapher2d::module_grapher2d(module* source)
    : ui_(std::make_unique<Ui::module_grapher2d>()), source_(source)
{
    ui_->setupUi(this);
    // A missing or non-datalog source leaves the form disabled and plot_ null, so the methods that
    // check plot_ return at once.
    if (!source || source->get_kind() != module_kind::datalog)
    {
        setEnabled(false);
        return;
    }
    // qobject_cast gives null when the model is no zmdatalog; load_x_values() then leaves the keys
    // empty.
    log_ = qobject_cast<zmdatalog*>(source->get_model());
    if (log_)
    {
        connect(log_, &zmtablemodel::data_changed, this, &module_grapher2d::source_data_changed);
        // Dynamic columns are recalculated with a geometry change alone.
        connect(log_, &zmtablemodel::geometry_changed, this, &module_grapher2d::source_data_changed);
    }
    const wait_cursor wait;
    set_name(source->get_name() + QStringLiteral(" 2D Graph"));
    set_icon(QStringLiteral("chart_line_2_icon&16.png"));
    plot_ = ui_->plotter;
    reset_plot();
}

module_grapher2d::~module_grapher2d()
{
    // The editor works on this chart's plot.
    delete editor_;
}

module* module_grapher2d::clone() const
{
    // The copy is built over the same source and takes over this chart's dependants; from_record()
    // then rebuilds the series and loads their data.
    auto* copy = new module_grapher2d(source_);
    copy->copy_dependants(this);
    copy->from_record(to_record());
    return copy;
}

module_kind module_grapher2d::get_kind() const
{
    return module_kind::graph;
}

zmtablemodel* module_grapher2d::get_model() const
{
    return nullptr;
}

void module_grapher2d::on_data_btn_clicked()
{
    configure();
}

void module_grapher2d::configure()
{
    if (!plot_)
        return;
    if (editor_)
    {
        editor_->raise();
        editor_->activateWindow();
        return;
    }
    // The editor changes plot_ directly, and only an accept runs populate_data() to load the
    // columns it bound. finished comes on reject too, so the dialog deletes itself either way, and
    // the QPointer editor_ goes null so that the next configure() opens a new one.
    editor_ = new chart_element_dialog(plot_, log_, nullptr);
    // Without a parent it would keep the program running after the main window closed.
    editor_->setAttribute(Qt::WA_QuitOnClose, false);
    connect(editor_, &QDialog::accepted, this, &module_grapher2d::populate_data);
    connect(editor_, &QDialog::finished, editor_, &QObject::deleteLater);
    editor_->setModal(true);
    editor_->open();
}

void module_grapher2d::remove_series()
{
    plot_->clearGraphs();
    // Every left axis but the plot's own hidden one belongs to a series.
    for (QCPAxis* axis : plot_->axisRect(0)->axes(QCPAxis::atLeft))
    {
        if (axis != plot_->yAxis)
            plot_->axisRect(0)->removeAxis(axis);
    }
}

void module_grapher2d::reset_plot()
{
    if (!plot_)
        return;
    // Both lists are cleared together: a non-empty x_rows_ must hold exactly one entry per key.
    x_values_.clear();
    x_rows_.clear();
    x_loaded_ = false;
    remove_series(); // and with the graphs their loaded columns
    plot_->xAxis->setVisible(true);
    plot_->yAxis->setVisible(false);
    plot_->xAxis2->setVisible(false);
    plot_->yAxis2->setVisible(false);
    plot_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    plot_->setBackground(QBrush(palette().color(QPalette::Window)));
    plot_->setOpenGl(true, 16);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Drag and zoom act on the key axis only, so each series keeps the value range it got from a
    // record or the editor.
    plot_->axisRect(0)->setRangeDrag(Qt::Horizontal);
    plot_->axisRect(0)->setRangeZoom(Qt::Horizontal);
    load_x_values();
}

void module_grapher2d::load_x_values()
{
    x_values_.clear();
    x_rows_.clear();
    x_loaded_ = true;
    // Set even when there is no log, so that populate_once() does not try the load again on every
    // pass.
    if (!plot_ || !log_)
        return;
    const QString log_name = log_->get_log_name();
    const int time_column = log_->get_time_column();
    if (time_column < 0)
    {
        // Without a time column the keys are row numbers: 4 rows give keys 0, 1, 2, 3, and x_rows_
        // stays empty so each column is used as it is. std::max turns a negative row count into no
        // keys.
        x_values_.resize(std::max(0, log_->get_row_count()));
        std::iota(x_values_.begin(), x_values_.end(), 0.0);
        plot_->xAxis->setLabel(QStringLiteral("Row# : ") + log_name);
        plot_->xAxis->setRange(0, 1000);
        return;
    }
    plot_->xAxis->setLabel(shown_name(log_->get_column_label(time_column)) + QStringLiteral(" : ") +
                           log_name);
    plot_->xAxis->setRange(0, 30);

    // The chart searches its keys as sorted: a log whose time stamps step back or
    // are no numbers gets one order, by time, for every series.
    const QList<double> times = log_->get_column_data(time_column);
    // Example: times 0.0, 0.5, NaN, 0.4 give all_finite false, since NaN is skipped without moving
    // last, and sorted false, since 0.4 follows 0.5.
    bool sorted = true;
    bool all_finite = true;
    double last = -std::numeric_limits<double>::infinity();
    for (double t : times)
    {
        if (!std::isfinite(t))
        {
            all_finite = false;
            continue;
        }
        if (t < last)
            sorted = false;
        last = t;
    }
    if (sorted && all_finite)
    {
        // The common case: the times are the keys as they are and x_rows_ stays empty.
        x_values_ = times;
        return;
    }
    x_rows_.reserve(times.size());
    // Rows whose time is not finite are dropped; for the example x_rows_ becomes 0, 1, 3.
    for (int row = 0; row < int(times.size()); ++row)
    {
        if (std::isfinite(times.at(row)))
            x_rows_.append(row);
    }
    if (!sorted)
        std::stable_sort(x_rows_.begin(), x_rows_.end(),
                         [&times](int a, int b) { return times[a] < times[b]; });
    x_values_.reserve(x_rows_.size());
    for (int row : std::as_const(x_rows_))
        x_values_.append(times.at(row));
}

void module_grapher2d::forget_loaded_columns()
{
    for (int i = 0; i < plot_->graphCount(); ++i)
        plot_->graph(i)->setProperty(loaded_column, QVariant());
}

void module_grapher2d::source_data_changed()
{
    // Set before populate_data(): a pass already running sees stale_ after its next
    // processEvents() and returns, and its loop then runs a fresh pass.
    stale_ = true;
    populate_data();
}

void module_grapher2d::populate_data()
{
    if (!plot_)
        return;
    // Events are processed between series: a request that comes meanwhile is
    // run after this one, never inside it.
    if (populating_)
    {
        populate_again_ = true;
        return;
    }
    // Catches this chart being deleted by an event handled inside populate_once(); after that no
    // member is touched.
    const QPointer<module_grapher2d> alive(this);
    const wait_cursor wait;
    populating_ = true;
    do
    {
        populate_again_ = false;
        populate_once();
    } while (alive && populate_again_);
    if (!alive)
        return;
    populating_ = false;
    plot_->replot(QCustomPlot::rpQueuedRefresh);
}

void module_grapher2d::populate_once()
{
    const QPointer<module_grapher2d> alive(this);
    if (stale_)
    {
        // Cleared before the reload, so a change arriving during this pass sets it again and is
        // caught by the check in the loop.
        stale_ = false;
        x_loaded_ = false;
        forget_loaded_columns();
    }
    if (!x_loaded_)
        load_x_values();
    for (int i = 0; i < plot_->graphCount(); ++i)
    {
        // Letting events other than user input run keeps the window alive on long logs; those
        // events can change the log or the graph list, or delete the chart, hence the checks that
        // follow.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A change of the log meanwhile has asked for another pass.
        if (!alive || stale_ || !log_)
            return;
        // The graph list may have shrunk while events ran.
        if (i >= plot_->graphCount())
            break;
        QCPGraph* graph = plot_->graph(i);
        const QString column = series_column(graph);
        if (graph->property(loaded_column).toString() == column)
            continue;
        // A column name the log no longer has gives a negative index, which leaves the series
        // empty.
        load_series(graph, log_->find_column(column));
        // Marked as loaded even when the column was missing, so it is not searched again until the
        // binding or the log changes.
        graph->setProperty(loaded_column, column);
    }
}

void module_grapher2d::load_series(QCPGraph* graph, int col)
{
    graph->data()->clear();
    if (col < 0)
        return; // a column gone from the log leaves its series empty
    const QList<double> column = log_->get_column_data(col);
    if (x_rows_.isEmpty())
    {
        // With no row map, keys and values line up by index; the final true tells addData that the
        // keys are already sorted.
        graph->addData(x_values_, column, true);
        return;
    }
    QList<double> values(x_rows_.size());
    for (qsizetype i = 0; i < x_rows_.size(); ++i)
    {
        const int row = x_rows_.at(i);
        // A column shorter than the row map gets NaN at the rows it lacks.
        values[i] = row < column.size() ? column.at(row) : std::numeric_limits<double>::quiet_NaN();
    }
    graph->addData(x_values_, values, true);
}

settings_record module_grapher2d::to_record() const
{
    settings_record record;
    record.tag = record_table;
    const int count = plot_ ? plot_->graphCount() : 0;
    // An empty chart writes only its tag, which from_record() reads back as a COUNT of 0.
    if (count <= 0)
        return record;
    record.set_value(QStringLiteral("COUNT"), count);
    for (int i = 0; i < count; ++i)
    {
        const QCPGraph* graph = plot_->graph(i);
        const QCPAxis* axis = graph->valueAxis();
        settings_record series;
        series.set_value(QStringLiteral("N"), i);
        series.set_value(QStringLiteral("LABEL"), series_column(graph));
        series.set_value(QStringLiteral("RANGE_LOWER"), axis->range().lower);
        series.set_value(QStringLiteral("RANGE_HIGHER"), axis->range().upper);
        series.set_value(QStringLiteral("COLOR"), axis->labelColor());
        record.set_record(series_key(i), series);
    }
    return record;
}

bool module_grapher2d::from_record(const settings_record& record)
{
    if (!plot_)
        return false;
    // The open editor's rows belong to the series about to go.
    if (editor_)
    {
        // reject() emits finished, which queues the editor's deletion; editor_ is cleared at once
        // so configure() cannot raise a dialog that is about to go.
        editor_->reject();
        editor_ = nullptr;
    }
    // Also reloads the X values, so the series built below load against current keys.
    reset_plot();
    const int count = record.get_value(QStringLiteral("COUNT"), 0).toInt();
    // Damage like a missing series, found before any series is built.
    if (count > budgets::chart_series)
        return false;
    for (int i = 0; i < count; ++i)
    {
        const settings_record series = record.get_record(series_key(i));
        bool is_int = false;
        const int n = series.get_value(QStringLiteral("N")).toInt(&is_int);
        // A missing sub-record, a non-integer N or one out of order stops the load; the series
        // built so far stay, without data, since populate_data() is not reached.
        if (!series.is_valid() || !is_int || n != i)
            return false;
        // Each series gets a left axis of its own, which remove_series() drops again.
        QCPAxis* axis = plot_->axisRect(0)->addAxis(QCPAxis::atLeft);
        QCPGraph* graph = plot_->addGraph(plot_->xAxis, axis);
        set_series_column(graph, series.get_value(QStringLiteral("LABEL")).toString());
        axis->setRange(series.get_value(QStringLiteral("RANGE_LOWER")).toDouble(),
                       series.get_value(QStringLiteral("RANGE_HIGHER")).toDouble());
        apply_series_color(axis, graph, series.get_value(QStringLiteral("COLOR")).value<QColor>());
    }
    populate_data();
    return true;
}

void module_grapher2d::on_database_btn_clicked()
{
    // The browser is given the current chart's record to offer for saving.
    database_dialog browser(record_table, to_record());
    if (modal_runner::exec(&browser) != QDialog::Accepted)
        return;
    if (from_record(browser.get_result_record()))
        return;
    // The partly rebuilt series are removed, so a failed load leaves an empty chart rather than
    // series without data.
    remove_series();
    plot_->replot(QCustomPlot::rpQueuedRefresh);
    show_error(QStringLiteral("Could not decode analysis."));
}
