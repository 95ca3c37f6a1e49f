#include "charts/chart_element_dialog.h"

#include "charts/chart_config_item.h"
#include "seams/budgets.h"
#include "seams/fitted_rows.h"
#include "ui_chart_element_dialog.h"

#include <qcustomplot.h>

chart_element_dialog::chart_element_dialog(QCustomPlot* plot, zmdatalog* log, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::chart_element_dialog>()), log_(log), plot_(plot)
{
    ui_->setupUi(this);
    fitted_rows_ = new fitted_rows(ui_->rows_area);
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
    // Shown now, not once the open dialog gets to it: it counts in the rows' size.
    row->show();
    rows_changed();
}

bool chart_element_dialog::is_full() const
{
    // The chart record refuses more: a longer list would save a chart that never restores.
    return plot_ && plot_->graphCount() >= budgets::chart_series;
}

void chart_element_dialog::rows_changed()
{
    refresh_add_button();
    fitted_rows_->fit();
}

void chart_element_dialog::refresh_add_button()
{
    ui_->add_btn->setEnabled(!is_full());
    ui_->add_btn->setToolTip(
        is_full() ? QStringLiteral("A chart holds at most %1 series.").arg(budgets::chart_series)
                  : QString());
}

void chart_element_dialog::on_add_btn_clicked()
{
    if (!plot_ || is_full())
        return;
    QCPAxis* axis = plot_->axisRect(0)->addAxis(QCPAxis::atLeft);
    QCPGraph* graph = plot_->addGraph(plot_->xAxis, axis);
    // A fresh axis has a black label, the last palette colour.
    auto* row = new chart_config_item(graph, log_, nullptr);
    if (!rows_.isEmpty())
    {
        row->set_color_index(rows_.last()->get_color_index());
        row->next_color();
    }
    append_row(row);
    fitted_rows_->bring_into_view(row);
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
    rows_changed();
}

void chart_element_dialog::on_ok_btn_clicked()
{
    accept();
}
