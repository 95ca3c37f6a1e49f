/*
 * Supplies the series palette, the automatic range steps and the helpers that colour a series and
 * bind it to a log column through a property stored on the graph. The editor row takes its first
 * colour from the axis label colour and its range from the axis; after that, every change on the
 * row is written straight to the axis or graph. Picking a column rebinds the graph and recomputes
 * the range from the log, and the boxes' change slots pass that range on to the axis.
 */
#include "charts/chart_config_item.h"

#include "datalogs/zmdatalog.h"
#include "seams/shown_name.h"
#include "ui_chart_config_item.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cfloat>

const QList<QColor>& chart_palette()
{
    static const QList<QColor> palette{QColor(Qt::darkRed),     QColor(Qt::darkGreen),  QColor(Qt::darkCyan),
                                       QColor(Qt::darkMagenta), QColor(Qt::darkYellow), QColor(Qt::darkGray),
                                       QColor(Qt::black)};
    return palette;
}

const QList<double>& chart_range_steps()
{
    static const QList<double> steps{0.01, 0.05, 0.1,  0.25,  0.5,   1,     1.5,   5,   10,
                                     15,   20,   25,   50,    100,   150,   200,   250, 500,
                                     1000, 2000, 5000, 10000, 20000, 50000, 100000};
    return steps;
}

namespace
{
// Dynamic property on the graph that holds the whole column name.
const char* const column_property = "series_column";

// The first step strictly above every bound given; `fallback` when none is.
double step_above(double bound, double fallback)
{
    // The steps ascend, so the first larger one is the smallest above: a bound of 37 gives 50.
    for (double step : chart_range_steps())
    {
        if (step > bound)
            return step;
    }
    return fallback;
}
} // namespace

chart_range chart_auto_range(const QList<double>& values)
{
    // DBL_MIN is the smallest positive double, so all-negative or empty values leave max there and
    // d becomes 0.01. For {3, 120}: d = 150, giving (0, 150); for {−30, 12}: d = 15 and f =
    // step_above(30) = 50, giving (−50, 50).
    double max = DBL_MIN;
    double min = DBL_MAX;
    for (double v : values)
    {
        // Written as comparisons so that NaN neither raises nor lowers.
        if (v > max)
            max = v;
        if (v < min)
            min = v;
    }
    const double d = step_above(max, 0.01);
    if (min >= 0)
        return {0.0, d};
    // Taking the larger of −min and d keeps the symmetric range at least as wide as the positive
    // values need.
    const double f = step_above(std::max(-min, d), d);
    return {-f, f};
}

void apply_series_color(QCPAxis* axis, QCPGraph* graph, const QColor& color)
{
    if (axis)
    {
        axis->setLabelColor(color);
        axis->setTickLabelColor(color);
        axis->setTickPen(QPen(color));
    }
    if (graph)
        graph->setPen(QPen(QBrush(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

void set_series_column(QCPGraph* graph, const QString& column)
{
    graph->setProperty(column_property, column);
    const QString shown = shown_name(column);
    graph->setName(shown);
    if (QCPAxis* axis = graph->valueAxis())
        axis->setLabel(shown);
}

QString series_column(const QCPGraph* graph)
{
    return graph->property(column_property).toString();
}

chart_config_item::chart_config_item(QCPGraph* graph, zmdatalog* log, QWidget* parent)
    : QWidget(parent), value_axis_(graph ? graph->valueAxis() : nullptr), graph_(graph),
      ui_(std::make_unique<Ui::chart_config_item>()), log_(log)
{
    ui_->setupUi(this);
    const QColor axis_color = value_axis_ ? value_axis_->labelColor() : QColor();
    // indexOf gives −1 for a colour not in the palette, which becomes index 0; setting the index
    // also applies the colour to the axis and the graph.
    set_color_index(std::max(0, int(chart_palette().indexOf(axis_color))));
    if (value_axis_)
    {
        const QCPRange range = value_axis_->range();
        ui_->range_low_box->setValue(range.lower);
        ui_->range_high_box->setValue(range.upper);
    }
    if (log)
        ui_->col_button->set_columns_from_log(*log);
    if (graph_)
        ui_->col_button->set_column(series_column(graph_));
    // Connected only now, so that showing the stored column does not recalculate
    // the stored range.
    connect(ui_->col_button, &column_button::column_selected, this, &chart_config_item::column_selected);
}

chart_config_item::~chart_config_item() = default;

QColor chart_config_item::get_color() const
{
    return chart_palette().at(color_index_);
}

void chart_config_item::set_color_index(int index)
{
    color_index_ = index;
    const QColor color = get_color();
    ui_->color_btn->set_color(color);
    apply_series_color(value_axis_, graph_, color);
}

void chart_config_item::next_color()
{
    // Wraps after the last colour: with seven colours, index 6 goes to 0.
    set_color_index(color_index_ + 1 < chart_palette().size() ? color_index_ + 1 : 0);
}

void chart_config_item::column_selected(const QString& column)
{
    if (graph_)
        set_series_column(graph_, column);
    // Setting the boxes fires their change slots whenever a value differs, and those pass the new
    // range to the axis through apply_range.
    on_calc_btn_clicked();
}

void chart_config_item::on_range_low_box_valueChanged(double)
{
    apply_range();
}

void chart_config_item::on_range_high_box_valueChanged(double)
{
    apply_range();
}

void chart_config_item::apply_range()
{
    // The QPointer is null once the plot has deleted the axis, and then nothing is changed.
    if (value_axis_)
        value_axis_->setRange(ui_->range_low_box->value(), ui_->range_high_box->value());
}

void chart_config_item::on_calc_btn_clicked()
{
    if (!log_)
        return;
    const int col = log_->find_column(ui_->col_button->column());
    // No column of that name, for example when none is bound, leaves the boxes as they are.
    if (col < 0)
        return;
    const chart_range range = chart_auto_range(log_->get_column_data(col));
    ui_->range_low_box->setValue(range.lower);
    ui_->range_high_box->setValue(range.upper);
}

void chart_config_item::on_color_btn_clicked()
{
    next_color();
}

void chart_config_item::on_delete_btn_clicked()
{
    // The row does not remove itself; whoever receives this signal decides what happens.
    emit item_delete_request(this);
}
