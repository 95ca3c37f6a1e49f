/*
 * Edits one axis through its text alone: set_axis, set_values and autofill write breakpoints into
 * the text box, while get_axis, is_axis_valid and refresh_ui parse that text again on every call,
 * so no parsed copy can go stale. Each text edit runs refresh_ui for the status line, sets the
 * precision box from the most decimals typed and emits changed. A precision change emits changed
 * on its own, so one edit may signal twice.
 */
#include "tablelayout/axis_configurator_widget.h"

#include "seams/budgets.h"
#include "tablelayout/axis_text.h"
#include "tables/number_format.h"
#include "ui_axis_configurator_widget.h"

axis_configurator_widget::axis_configurator_widget(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::axis_configurator_widget>())
{
    ui_->setupUi(this);
    ui_->layout_arbitrary_edit->setPlaceholderText(
        QStringLiteral("Enter a sequential numerical value list."));
    // The check mark comes and goes with every keystroke: keep its room so nothing jumps.
    QSizePolicy logo_policy = ui_->warning_logo->sizePolicy();
    logo_policy.setRetainSizeWhenHidden(true);
    ui_->warning_logo->setSizePolicy(logo_policy);
    // Sets the status line for the empty text, which reads "Input empty or invalid.".
    refresh_ui();
}

axis_configurator_widget::~axis_configurator_widget() = default;

void axis_configurator_widget::set_axis(const table_axis& axis)
{
    QStringList lines;
    lines.reserve(axis.values.size());
    for (double v : axis.values)
        lines.append(format_exact(v));
    ui_->layout_arbitrary_edit->setPlainText(fold_axis_text(lines.join(QLatin1Char('\n'))));
    // Set after the text: the text change sets the precision from the typed decimals, and this
    // line then puts the axis's own precision back.
    ui_->precision_box->setValue(axis.precision);
    emit changed();
}

namespace
{
// More than an axis text holds: such an axis would save as a layout that never reads back.
bool too_many(const QStringList& tokens)
{
    // axis_text_tokens stops one token past the limit, so this is true exactly when tokenizing
    // stopped early.
    return tokens.size() > budgets::axis_text_breakpoints;
}
} // namespace

table_axis axis_configurator_widget::get_axis() const
{
    const QStringList tokens = axis_text_tokens(ui_->layout_arbitrary_edit->toPlainText());
    // A text over the limit gives an empty value list rather than a truncated one.
    return table_axis(QString(), ui_->precision_box->value(),
                      too_many(tokens) ? QList<double>() : axis_text_values(tokens));
}

bool axis_configurator_widget::is_axis_valid() const
{
    return get_axis().is_valid();
}

void axis_configurator_widget::set_values(const QStringList& values)
{
    ui_->layout_arbitrary_edit->setPlainText(fold_axis_text(values.join(QLatin1Char('\n'))));
    refresh_ui();
    emit changed();
}

void axis_configurator_widget::autofill(double min, double max, int count)
{
    // Not folded: a fill holds at most count + 1 values. The text-changed slot refreshes the
    // status and emits changed.
    ui_->layout_arbitrary_edit->setPlainText(autofill_values(min, max, count).join(QLatin1Char('\n')));
}

void axis_configurator_widget::refresh_ui()
{
    // Hidden first and shown again only on the OK branch; its room is kept by the constructor's
    // size policy.
    ui_->warning_logo->setVisible(false);
    const QStringList tokens = axis_text_tokens(ui_->layout_arbitrary_edit->toPlainText());
    if (too_many(tokens))
    {
        ui_->warning_label->setText(QStringLiteral("Too many breakpoints: an axis holds at most %1.")
                                        .arg(budgets::axis_text_breakpoints));
        return;
    }
    bool all_numbers = false;
    const QList<double> values = axis_text_values(tokens, &all_numbers);
    // Checked before all_numbers, since no tokens also reports all numbers, with an empty list.
    if (tokens.isEmpty())
        ui_->warning_label->setText(QStringLiteral("Input empty or invalid."));
    else if (!all_numbers)
        ui_->warning_label->setText(QStringLiteral("Non-numerical input."));
    else if (table_axis(QString(), 0, values).is_increasing())
    {
        ui_->warning_label->setText(QStringLiteral("OK"));
        ui_->warning_logo->setVisible(true);
    }
    else
        ui_->warning_label->setText(QStringLiteral("Input is not sequential."));
}

void axis_configurator_widget::on_layout_arbitrary_edit_textChanged()
{
    refresh_ui();
    // For example, "1.25, 3.5" gives 2. Setting the box can emit its own changed as well.
    ui_->precision_box->setValue(
        axis_text_decimals(axis_text_tokens(ui_->layout_arbitrary_edit->toPlainText())));
    emit changed();
}

void axis_configurator_widget::on_precision_box_valueChanged(int)
{
    emit changed();
}
