/*
 * A workspace module that computes a table from other modules. The module builds one zmmathtable
 * over the sources' models and gives it to the renderer, and the destructor detaches it again.
 * Sources are held through QPointer, and their names are captured once. Each source button maps
 * back to its source index through buttons_ and copies that source's layout, while the radio
 * buttons, expression entry and layout dialog drive the same table.
 */
#include "tablemodules/module_compare.h"

#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "store/settings_record.h"
#include "tablelayout/table_config_dialog.h"
#include "tables/zmmathtable.h"
#include "ui_module_compare.h"

#include "seams/budgets.h"

#include <QPushButton>

module_compare::module_compare(const QList<module*>& source_modules)
    : ui_(std::make_unique<Ui::module_compare>())
{
    ui_->setupUi(this);
    QList<zmtablemodel*> models;
    for (module* source : source_modules)
    {
        sources_.append(source);
        // A null source still takes a slot, with a null model and an empty name, so that index i
        // means the same source in sources_, models and names_.
        models.append(source ? source->get_model() : nullptr);
        names_.append(source ? source->get_name() : QString());
    }
    table_ = std::make_unique<zmmathtable>(models);
    // For example, sources named A and B give the module the name "A vs B".
    set_name(names_.join(QStringLiteral(" vs ")));
    // Hidden while there is nothing to say; too many sources is said from the start.
    ui_->eq_err->setText(table_->get_errors().join(QLatin1Char('\n')));
    ui_->eq_err->setVisible(!table_->get_errors().isEmpty());
    // Buttons are added in source order; the index ties each button to its source in buttons_.
    for (int i = 0; i < sources_.size(); ++i)
        add_source_button(i);
    // The stretch after the buttons keeps them packed together at the start of the layout.
    ui_->main_layout->addStretch();
    ui_->renderer->set_model(table_.get());
    set_icon(QStringLiteral("calc_icon&16.png"));
}

module_compare::~module_compare()
{
    // The view lets go of the table before the table goes.
    ui_->renderer->set_model(nullptr);
}

void module_compare::add_source_button(int index)
{
    // With too many sources no letter is assigned: the button names the source alone.
    const QStringList letters = table_->get_variable_names();
    auto* button = new QPushButton(this);
    QString text = fitted_name(names_[index], button->fontMetrics());
    // For example, with letters A and B, source 1 shows "<name> (B)"; any index past the letters
    // gets no suffix.
    if (index < letters.size())
        text += QStringLiteral(" (") + letters[index] + QLatin1Char(')');
    button->setText(text);
    if (sources_[index])
        button->setIcon(sources_[index]->get_icon());
    const QString hint = QStringLiteral("This is one of the modules that can be used in the equation below.\n"
                                        "Click this to use the layout from this table.");
    // An empty name leaves the hint alone.
    button->setToolTip(names_[index].isEmpty() ? hint : shown_name(names_[index]) + QLatin1Char('\n') + hint);
    buttons_.insert(button, index);
    ui_->main_layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &module_compare::layout_button_clicked);
}

module_kind module_compare::get_kind() const
{
    return module_kind::table;
}

zmtablemodel* module_compare::get_model() const
{
    return table_.get();
}

module* module_compare::clone() const
{
    // A source destroyed since construction yields null here, so the copy holds a null slot at the
    // same index.
    QList<module*> same_sources;
    for (const QPointer<module>& source : sources_)
        same_sources.append(source.data());
    auto* copy = new module_compare(same_sources);
    // setChecked fires the copy's own toggled slots, which set its table's lookup method and range
    // option.
    copy->ui_->linear_btn->setChecked(ui_->linear_btn->isChecked());
    copy->ui_->neighbour_btn->setChecked(ui_->neighbour_btn->isChecked());
    copy->ui_->range_btn->setChecked(ui_->range_btn->isChecked());
    copy->table_->copy_geometry_from(*table_);
    copy->copy_dependants(this);
    copy->ui_->calc_entry->setText(ui_->calc_entry->text());
    // setText does not emit editingFinished, so the expression is compiled into the copy's table
    // explicitly.
    copy->set_equation(ui_->calc_entry->text());
    copy->ui_->renderer->from_record(ui_->renderer->to_record());
    return copy;
}

bool module_compare::set_equation(const QString& text)
{
    const bool valid = table_->set_expression(text);
    ui_->eq_err->setText(table_->get_errors().join(QLatin1Char('\n')));
    // The error label is shown only when the expression is rejected.
    ui_->eq_err->setVisible(!valid);
    return valid;
}

void module_compare::on_calc_entry_editingFinished()
{
    set_equation(ui_->calc_entry->text());
}

void module_compare::on_linear_btn_toggled(bool checked)
{
    if (checked)
        table_->set_lookup_method(zmmathtable::bilinear);
}

void module_compare::on_neighbour_btn_toggled(bool checked)
{
    if (checked)
        table_->set_lookup_method(zmmathtable::nearest);
}

void module_compare::on_range_btn_toggled(bool checked)
{
    table_->set_covered_only(checked);
}

void module_compare::on_layout_btn_clicked()
{
    // Constructed without logs, so the column buttons only name the axes.
    table_config_dialog dialog;
    dialog.set_axes(table_->get_x_axis(), table_->get_y_axis());
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return;
    table_geometry geometry;
    geometry.x = dialog.get_x_axis();
    geometry.y = dialog.get_y_axis();
    // Names alone are not taken over: only new breakpoints or precisions apply.
    if (geometry.x.equals(table_->get_x_axis()) && geometry.y.equals(table_->get_y_axis()))
        return;
    // A layout over the cell budget is refused after an error box, and the table keeps its old
    // geometry.
    if (layout_fits(geometry.x, geometry.y, budgets::table_cells, QStringLiteral("a compare table")))
        table_->set_geometry(geometry);
}

void module_compare::layout_button_clicked()
{
    // A sender missing from buttons_ falls back to source 0.
    table_->copy_geometry_from_source(buttons_.value(qobject_cast<QAbstractButton*>(sender()), 0));
}
