#include "analysismodule/filter_list_widget.h"

#include "analysismodule/filter_config_widget.h"
#include "seams/budgets.h"
#include "seams/fitted_rows.h"
#include "ui_filter_list_widget.h"

filter_list_widget::filter_list_widget(const QStringList& column_names, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::filter_list_widget>()), column_names_(column_names)
{
    ui_->setupUi(this);
    // Rows keep their own height; spare room stays below them.
    ui_->filter_container->setAlignment(Qt::AlignTop);
    fitted_rows_ = new fitted_rows(ui_->filter_area);
}

filter_list_widget::~filter_list_widget()
{
    clear_rows();
}

void filter_list_widget::set_filters(const QList<analysis_filter>& filters)
{
    clear_rows();
    for (const analysis_filter& filter : filters)
        add_row(new filter_config_widget(filter, column_names_, this));
    rows_changed();
}

QList<analysis_filter> filter_list_widget::get_filters() const
{
    QList<analysis_filter> filters;
    for (const filter_config_widget* row : rows_)
        filters.append(row->get_filter());
    return filters;
}

void filter_list_widget::remove_filter(filter_config_widget* row)
{
    if (rows_.removeAll(row) == 0)
        return;
    // The row asked from inside its own click: it leaves the list and the layout now
    // and is deleted once that click is over.
    ui_->filter_container->removeWidget(row);
    row->hide();
    row->deleteLater();
    rows_changed();
}

void filter_list_widget::on_add_filter_btn_clicked()
{
    if (is_full())
        return;
    auto* row = new filter_config_widget(column_names_, this);
    add_row(row);
    rows_changed();
    fitted_rows_->bring_into_view(row);
}

void filter_list_widget::add_row(filter_config_widget* row)
{
    rows_.append(row);
    connect(row, &filter_config_widget::request_removal, this, &filter_list_widget::remove_filter);
    ui_->filter_container->addWidget(row);
    // Shown now, not once the layout gets to it: it counts in the rows' size.
    row->show();
}

void filter_list_widget::clear_rows()
{
    while (!rows_.isEmpty())
        delete rows_.takeFirst();
}

void filter_list_widget::rows_changed()
{
    refresh_add_button();
    fitted_rows_->fit();
}

bool filter_list_widget::is_full() const
{
    // The analysis record refuses more: a longer list would save an analysis that never restores.
    return rows_.size() >= budgets::analysis_filters;
}

void filter_list_widget::refresh_add_button()
{
    ui_->add_filter_btn->setEnabled(!is_full());
    ui_->add_filter_btn->setToolTip(
        is_full() ? QStringLiteral("An analysis holds at most %1 filters.").arg(budgets::analysis_filters)
                  : QString());
}
