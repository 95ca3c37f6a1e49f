/*
 * Backs the dialog that picks what happens to a table's cells when its layout changes. Each
 * toggled slot writes the value of its button into one field of choice_ (method, algorithm or
 * tail), and only when the button becomes checked. The accept and cancel buttons end the run, and
 * callers read the choice afterwards.
 */
#include "tablemodules/interpolation_dialog.h"

#include "ui_interpolation_dialog.h"

interpolation_dialog::interpolation_dialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::interpolation_dialog>())
{
    ui_->setupUi(this);
}

interpolation_dialog::~interpolation_dialog() = default;

void interpolation_dialog::disable_interpolation()
{
    // Appends the warning below the label's existing text instead of replacing it.
    ui_->label->setText(ui_->label->text() + QLatin1Char('\n') +
                        QStringLiteral("Due to incomplete table data, interpolation is not reliable.\n"
                                       "To use interpolation, please cancel and fill all missing data."));
    // Checking clear first runs on_clear_btn_toggled, so the method is clear_all before
    // interpolation is disabled, and a dialog accepted at once never returns interpolate.
    ui_->clear_btn->setChecked(true);
    ui_->interpolate_btn->setEnabled(false);
}

void interpolation_dialog::on_interpolate_btn_toggled(bool checked)
{
    // Algorithm and tail only mean something to interpolation; they keep their
    // values while another method is chosen.
    ui_->algorithm_group->setEnabled(checked);
    ui_->tail_group->setEnabled(checked);
    // A button losing its check writes nothing; the slot of the newly checked button sets the
    // method.
    if (checked)
        choice_.method = interpolation_choice::interpolate;
}

void interpolation_dialog::on_clear_btn_toggled(bool checked)
{
    if (checked)
        choice_.method = interpolation_choice::clear_all;
}

void interpolation_dialog::on_clear_mismatch_btn_toggled(bool checked)
{
    if (checked)
        choice_.method = interpolation_choice::clear_mismatching;
}

void interpolation_dialog::on_overwrite_btn_toggled(bool checked)
{
    if (checked)
        choice_.method = interpolation_choice::overwrite;
}

void interpolation_dialog::on_algo_bilinear_btn_toggled(bool checked)
{
    if (checked)
        choice_.algorithm = interpolation_choice::bilinear;
}

void interpolation_dialog::on_algo_bicubic_btn_toggled(bool checked)
{
    // The bicubic button stores spline, not a separate bicubic value.
    if (checked)
        choice_.algorithm = interpolation_choice::spline;
}

void interpolation_dialog::on_neighbour_btn_toggled(bool checked)
{
    if (checked)
        choice_.algorithm = interpolation_choice::nearest_neighbour;
}

// Tail follows this button or zero_btn; each writes only when it becomes checked.
void interpolation_dialog::on_continue_2_toggled(bool checked)
{
    if (checked)
        choice_.tail = interpolation_choice::tail_continue;
}

void interpolation_dialog::on_zero_btn_toggled(bool checked)
{
    if (checked)
        choice_.tail = interpolation_choice::tail_null;
}

// Closing keeps choice_, so method, algorithm and tail stay readable after exec returns.
void interpolation_dialog::on_accept_btn_clicked()
{
    accept();
}

void interpolation_dialog::on_cancel_btn_clicked()
{
    reject();
}
