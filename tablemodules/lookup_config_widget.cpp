/*
 * Maps a lookup_config to and from the form's radio buttons. set_config checks one button for the
 * mode and one for the tail, and get_config reads the checked buttons back into a fresh config.
 */
#include "tablemodules/lookup_config_widget.h"

#include "ui_lookup_config_widget.h"

lookup_config_widget::lookup_config_widget(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::lookup_config_widget>())
{
    ui_->setupUi(this);
}

lookup_config_widget::~lookup_config_widget() = default;

void lookup_config_widget::set_config(const lookup_config& config)
{
    (config.mode == lookup_mode::linear ? ui_->mode_linear : ui_->mode_neighbour)->setChecked(true);
    // A tail outside these three cases checks nothing, and the previously checked button stays.
    switch (config.tail)
    {
    case lookup_tail::flat:
        ui_->tail_flat->setChecked(true);
        break;
    case lookup_tail::null_value:
        ui_->tail_null->setChecked(true);
        break;
    case lookup_tail::extrapolate:
        ui_->tail_continue->setChecked(true);
        break;
    }
}

lookup_config lookup_config_widget::get_config() const
{
    lookup_config config;
    // Any state other than neighbour being checked reads as linear.
    config.mode = ui_->mode_neighbour->isChecked() ? lookup_mode::nearest : lookup_mode::linear;
    // Continue wins over null, and flat is the fallback when neither is checked.
    if (ui_->tail_continue->isChecked())
        config.tail = lookup_tail::extrapolate;
    else if (ui_->tail_null->isChecked())
        config.tail = lookup_tail::null_value;
    else
        config.tail = lookup_tail::flat;
    return config;
}
