#include "charts/chart_element_dialog.h"

#include "charts/chart_config_item.h"
#include "ui_chart_element_dialog.h"

#include <qcustomplot.h>

chart_element_dialog::chart_element_dialog(QCustomPlot* plot, zmdatalog* log, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::chart_element_dialog>()), log_(log), plot_(plot)
{
    ui_->setupUi(this);
    if (!plot)
        return;
    for (int i = 0; i < plot->graphCount(); ++i)
        append_row(new chart_config_item(plot->graph(i), log, nullptr));
}

chart_element_dialog::~chart_element_dialog() = default;

void chart_element_dialog::append_row(chart_config_item* row)
{
    rows_.append(row);
    connect(row, &chart_config_item::item_delete_request, this, &chart_element_dialog::delete_requested);
    ui_->element_layout->addWidget(row);
}

void chart_element_dialog::on_add_btn_clicked()
{
    if (!plot_)
        return;
    QCPAxis* axis = plot_->axisRect(0)->addAxis(QCPAxis::atLeft);
    // A fresh axis has a black label, the last palette colour.
    auto* row = new chart_config_item(plot_->addGraph(plot_->xAxis, axis), log_, nullptr);
    if (!rows_.isEmpty())
    {
        row->set_color_index(rows_.last()->get_color_index());
        row->next_color();
    }
    append_row(row);
}

void chart_element_dialog::delete_requested(chart_config_item* row)
{
    // The request comes from the row's own button, and may come again before the
    // row is gone.
    if (!rows_.removeOne(row))
        return;
    ui_->element_layout->removeWidget(row);
    row->hide();
    if (plot_)
    {
        // The graph first: it refers to its axis.
        if (QCPGraph* graph = row->get_graph())
            plot_->removeGraph(graph);
        if (QCPAxis* axis = row->get_value_axis())
            plot_->axisRect(0)->removeAxis(axis);
    }
    row->deleteLater();
}

void chart_element_dialog::on_ok_btn_clicked()
{
    accept();
}
