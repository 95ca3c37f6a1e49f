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
    filter = analysis_filter();
    ui = std::make_unique<Ui::filter_config_widget>();
    ui->setupUi(this);
    // The first item becomes current and sets the operator of a new row to "<".
    for (int code = op_less; code <= op_decreasing; ++code)
        ui->comparator->addItem(get_operator_name(code));
    if (existing)
        filter = *existing;
    // Without names the pickers stay empty, but the row still shows its filter.
    if (!names.isEmpty())
        change_column_list(names);
    else
        refresh_ui();
    // Connected last: filling the pickers above must not clear the copied column indexes.
    connect(ui->term1_btn, &column_button::column_selected, this, &filter_config_widget::term1_changed);
    connect(ui->term2_btn, &column_button::column_selected, this, &filter_config_widget::term2_changed);
}

void filter_config_widget::refresh_ui()
{
    ui->term2_static_btn->setChecked(filter.term2_static);
    ui->term2_static->setValue(filter.term2_value);
    // The box rounds and clamps; the filter keeps what the box shows even when the box did not change.
    filter.term2_value = ui->term2_static->value();
    ui->term2_btn->setHidden(filter.term2_static);
    ui->term2_static->setHidden(!filter.term2_static);
    ui->comparator->setCurrentIndex(filter.op >= op_less && filter.op <= op_decreasing ? filter.op : -1);
    filter.op = ui->comparator->currentIndex();
    ui->term1_btn->set_column(filter.term1_column);
    ui->term2_btn->set_column(filter.term2_column);
}

void filter_config_widget::change_column_list(const QStringList& names)
{
    column_names = names;
    ui->term1_btn->set_columns(names);
    ui->term2_btn->set_columns(names);
    refresh_ui();
}

void filter_config_widget::term1_changed(const QString& column)
{
    filter.term1_column = column;
    filter.term1_index = -1;
}

void filter_config_widget::term2_changed(const QString& column)
{
    filter.term2_column = column;
    filter.term2_index = -1;
}

void filter_config_widget::on_delete_btn_clicked()
{
    emit request_removal(this);
}

void filter_config_widget::on_term2_static_btn_toggled(bool checked)
{
    filter.term2_static = checked;
    ui->term2_btn->setHidden(checked);
    ui->term2_static->setHidden(!checked);
}

void filter_config_widget::on_term2_static_valueChanged(double value)
{
    filter.term2_value = value;
}

void filter_config_widget::on_comparator_currentIndexChanged(int index)
{
    filter.op = index;
}
