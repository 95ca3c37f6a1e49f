#include "analysismodule/filter_config_widget.h"

#include "ui_filter_config_widget.h"

filter_config_widget::filter_config_widget(const QStringList& column_names, QWidget* parent) : QWidget(parent)
{
    build(nullptr, column_names);
}

filter_config_widget::filter_config_widget(const analysis_filter& filter, const QStringList& column_names,
                                           QWidget* parent)
    : QWidget(parent)
{
    build(&filter, column_names);
}

filter_config_widget::~filter_config_widget() = default;

void filter_config_widget::build(const analysis_filter* existing, const QStringList& names)
{
    filter_ = analysis_filter();
    ui_ = std::make_unique<Ui::filter_config_widget>();
    ui_->setupUi(this);
    // The first item becomes current and sets the operator of a new row to "<".
    for (int code = op_less; code <= op_decreasing; ++code)
        ui_->comparator->addItem(get_operator_name(code));
    if (existing)
        filter_ = *existing;
    // Without names the pickers stay empty, but the row still shows its filter.
    if (!names.isEmpty())
        change_column_list(names);
    else
        refresh_ui();
    // Connected last: filling the pickers above must not clear the copied column indexes.
    connect(ui_->term1_btn, &column_button::column_selected, this, &filter_config_widget::term1_changed);
    connect(ui_->term2_btn, &column_button::column_selected, this, &filter_config_widget::term2_changed);
}

void filter_config_widget::refresh_ui()
{
    ui_->term2_static_btn->setChecked(filter_.term2_static);
    ui_->term2_static->setValue(filter_.term2_value);
    // The box rounds and clamps; the filter keeps what the box shows even when the box did not change.
    filter_.term2_value = ui_->term2_static->value();
    ui_->term2_btn->setHidden(filter_.term2_static);
    ui_->term2_static->setHidden(!filter_.term2_static);
    ui_->comparator->setCurrentIndex(filter_.op >= op_less && filter_.op <= op_decreasing ? filter_.op : -1);
    filter_.op = ui_->comparator->currentIndex();
    ui_->term1_btn->set_column(filter_.term1_column);
    ui_->term2_btn->set_column(filter_.term2_column);
}

void filter_config_widget::change_column_list(const QStringList& names)
{
    column_names_ = names;
    ui_->term1_btn->set_columns(names);
    ui_->term2_btn->set_columns(names);
    refresh_ui();
}

void filter_config_widget::term1_changed(const QString& column)
{
    filter_.term1_column = column;
    filter_.term1_index = -1;
}

void filter_config_widget::term2_changed(const QString& column)
{
    filter_.term2_column = column;
    filter_.term2_index = -1;
}

void filter_config_widget::on_delete_btn_clicked()
{
    emit request_removal(this);
}

void filter_config_widget::on_term2_static_btn_toggled(bool checked)
{
    filter_.term2_static = checked;
    ui_->term2_btn->setHidden(checked);
    ui_->term2_static->setHidden(!checked);
}

void filter_config_widget::on_term2_static_valueChanged(double value)
{
    filter_.term2_value = value;
}

void filter_config_widget::on_comparator_currentIndexChanged(int index)
{
    filter_.op = index;
}
