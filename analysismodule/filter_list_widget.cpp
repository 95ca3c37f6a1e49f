#include "analysismodule/filter_list_widget.h"

#include "analysismodule/filter_config_widget.h"
#include "seams/budgets.h"
#include "ui_filter_list_widget.h"

filter_list_widget::filter_list_widget(const QStringList& column_names, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::filter_list_widget>()), column_names_(column_names)
{
    ui_->setupUi(this);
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
    refresh_add_button();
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
    refresh_add_button();
}

void filter_list_widget::on_add_filter_btn_clicked()
{
    if (is_full())
        return;
    add_row(new filter_config_widget(column_names_, this));
    refresh_add_button();
}

void filter_list_widget::add_row(filter_config_widget* row)
{
    rows_.append(row);
    connect(row, &filter_config_widget::request_removal, this, &filter_list_widget::remove_filter);
    ui_->filter_container->addWidget(row);
}

void filter_list_widget::clear_rows()
{
    while (!rows_.isEmpty())
        delete rows_.takeFirst();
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
