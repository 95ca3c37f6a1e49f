/*
 * One editable colour-scale point: a colour button beside a six-decimal value box. Changes in the
 * box are re-emitted as value_changed, which the dialog wires to the next row's set_min_value so
 * that values stay ascending. Clicking the button opens a colour picker.
 */
#include "tables/color_scale_list_item.h"

#include "seams/modal_runner.h"
#include "tables/color_button.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>

color_scale_list_item::color_scale_list_item(QWidget* parent)
    : QWidget(parent), button_(new color_button(this)), spin_box_(new QDoubleSpinBox(this))
{
    // Return in a value box must not press a colour button.
    button_->setAutoDefault(false);
    // Two decimals would merge close points and round stored scales.
    spin_box_->setDecimals(6);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->setAlignment(Qt::AlignLeft);
    layout->addWidget(button_);
    layout->addWidget(spin_box_);

    connect(button_, &QPushButton::clicked, this, &color_scale_list_item::button_clicked);
    // Forwards every value change, including those made by setValue and setMinimum.
    connect(spin_box_, &QDoubleSpinBox::valueChanged, this, &color_scale_list_item::value_changed);
}

QColor color_scale_list_item::get_color() const
{
    return button_->get_color();
}

void color_scale_list_item::set_color(const QColor& color)
{
    button_->set_color(color);
}

double color_scale_list_item::get_value() const
{
    return spin_box_->value();
}

void color_scale_list_item::set_range(double min, double max)
{
    spin_box_->setRange(min, max);
}

void color_scale_list_item::set_value(double value)
{
    spin_box_->setValue(value);
}

void color_scale_list_item::set_min_value(double value)
{
    // QDoubleSpinBox raises its current value when the new minimum lies above it.
    spin_box_->setMinimum(value);
}

void color_scale_list_item::button_clicked()
{
    const QColor chosen = modal_runner::get_color(button_->get_color(), nullptr, QString());
    // An invalid colour means the picker was cancelled, so the old colour stays.
    if (chosen.isValid())
        button_->set_color(chosen);
}
