#include "charts/chart_element_dialog.h"

#include "charts/chart_config_item.h"
#include "ui_chart_element_dialog.h"

#include <qcustomplot.h>

chart_element_dialog::chart_element_dialog(QCustomPlot* plot, zmdatalog* log, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::chart_element_dialog>()), log(log), plot(plot)
{
    ui->setupUi(this);
    if (!plot)
        return;
    for (int i = 0; i < plot->graphCount(); ++i)
        append_row(new chart_config_item(plot->graph(i), log, nullptr));
}

chart_element_dialog::~chart_element_dialog() = default;

void chart_element_dialog::append_row(chart_config_item* row)
{
    rows.append(row);
    connect(row, &chart_config_item::item_delete_request, this, &chart_element_dialog::delete_requested);
    ui->element_layout->addWidget(row);
}

void chart_element_dialog::on_add_btn_clicked()
{
    if (!plot)
        return;
    QCPAxis* axis = plot->axisRect(0)->addAxis(QCPAxis::atLeft);
    // A fresh axis has a black label, the last palette colour.
    auto* row = new chart_config_item(plot->addGraph(plot->xAxis, axis), log, nullptr);
    if (!rows.isEmpty())
    {
        row->set_color_index(rows.last()->get_color_index());
        row->next_color();
    }
    append_row(row);
}

void chart_element_dialog::delete_requested(chart_config_item* row)
{
    // The request comes from the row's own button, and may come again before the
    // row is gone.
    if (!rows.removeOne(row))
        return;
    ui->element_layout->removeWidget(row);
    row->hide();
    if (plot)
    {
        // The graph first: it refers to its axis.
        if (QCPGraph* graph = row->get_graph())
            plot->removeGraph(graph);
        if (QCPAxis* axis = row->get_value_axis())
            plot->axisRect(0)->removeAxis(axis);
    }
    row->deleteLater();
}

void chart_element_dialog::on_ok_btn_clicked()
{
    accept();
}
