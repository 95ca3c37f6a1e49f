/*
 * Edits a dyncol_list in place: the column list shows its columns, and selecting one fills the
 * variable list and equation box for it. Variables are either log columns, picked from the merged
 * column names of the given logs, or lookup tables made in table_dialog. Each edit goes straight
 * into the selected dyncol_column, after which refresh_column() redraws the pane. Save closes the
 * dialog only when storing_refusal() returns an empty text; since changes are made as they happen,
 * cancel does not undo them.
 */
#include "datalogmodule/dynamic_col_dialog.h"

#include "datalogmodule/table_dialog.h"
#include "datalogs/dyncol_list.h"
#include "datalogs/zmdatalog.h"
#include "seams/budgets.h"
#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "ui_dynamic_col_dialog.h"
#include "workspace/data_selector_widget.h"
#include "workspace/module.h"

#include <QSignalBlocker>

#include <algorithm>

dynamic_col_dialog::dynamic_col_dialog(const QList<zmdatalog*>& logs, dyncol_list* columns, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::dynamic_col_dialog>()), columns_(columns)
{
    ui_->setupUi(this);
    for (zmdatalog* log : logs)
    {
        offered_columns_.append(log->get_column_names(true));
        // Kept as QPointers, so logs deleted while the dialog is open are skipped by live_logs().
        this->logs_.append(log);
    }
    offered_columns_.removeDuplicates();
    // By character code: upper case before lower case.
    std::sort(offered_columns_.begin(), offered_columns_.end());
    refresh_column_list();
}

dynamic_col_dialog::~dynamic_col_dialog() = default;

int dynamic_col_dialog::get_selected_column_index() const
{
    const QList<QListWidgetItem*> selected = ui_->col_list->selectedItems();
    // -1 unless exactly one row is selected.
    return selected.size() == 1 ? ui_->col_list->row(selected.first()) : -1;
}

dyncol_column* dynamic_col_dialog::get_selected_column() const
{
    const int index = get_selected_column_index();
    return index < 0 ? nullptr : columns_->get_column(index);
}

int dynamic_col_dialog::get_selected_variable_index() const
{
    const QList<QListWidgetItem*> selected = ui_->var_list->selectedItems();
    return selected.size() == 1 ? ui_->var_list->row(selected.first()) : -1;
}

void dynamic_col_dialog::refresh_column_list()
{
    {
        // The rebuild passes through selections of rows that no longer match the list.
        const QSignalBlocker blocker(ui_->col_list);
        ui_->col_list->clear();
        for (int i = 0; i < columns_->get_count(); ++i)
            ui_->col_list->addItem(shown_name(columns_->get_column(i)->get_name()));
    }
    // The stored list is read back only this far.
    const bool full = columns_->get_count() >= budgets::dyncol_columns;
    ui_->add_btn->setEnabled(!full);
    ui_->add_btn->setToolTip(
        full ? QStringLiteral("At most %1 dynamic columns can be defined.").arg(budgets::dyncol_columns)
             : QString());
    // After the rebuild no row is selected, so this disables the editing pane.
    refresh_column();
}

void dynamic_col_dialog::refresh_column()
{
    // No selection: the pane is disabled and its old contents stay as they were.
    if (!get_selected_column())
    {
        ui_->scrollArea->setEnabled(false);
        return;
    }
    ui_->scrollArea->setEnabled(true);
    refresh_variables();
    // A different text compiles the column again through on_equation_box_textChanged.
    ui_->equation_box->setText(get_selected_column()->get_equation());
    // Run after setText(), so it shows the error of the equation as it now stands.
    refresh_equation_status();
}

void dynamic_col_dialog::refresh_variables()
{
    ui_->var_list->clear();
    if (const dyncol_column* column = get_selected_column())
    {
        const QList<dyncol_variable>& variables = column->get_variables();
        for (int i = 0; i < variables.size(); ++i)
            ui_->var_list->addItem(get_variable_letter(i) + QStringLiteral(" = ") +
                                   shown_name(variables.at(i).get_display_text()));
    }
    // Brings the edit and delete buttons in line with the rebuilt list.
    on_var_list_itemSelectionChanged();
}

void dynamic_col_dialog::refresh_equation_status()
{
    if (const dyncol_column* column = get_selected_column())
        ui_->eq_err->setText(column->get_error().isEmpty() ? QStringLiteral("OK") : column->get_error());
}

void dynamic_col_dialog::on_col_list_itemSelectionChanged()
{
    refresh_column();
}

void dynamic_col_dialog::on_add_btn_clicked()
{
    bool ok = false;
    const QString name =
        modal_runner::get_text(nullptr, QStringLiteral("Enter name"), QString(), QString(), &ok);
    // Only a cancelled prompt stops here; an empty name is accepted as entered.
    if (!ok)
        return;
    columns_->append_column(dyncol_column(name));
    refresh_column_list();
}

void dynamic_col_dialog::on_delete_btn_clicked()
{
    const int index = get_selected_column_index();
    // A selected row with no column behind it is ignored.
    if (index < 0 || !columns_->get_column(index))
        return;
    columns_->remove_column(index);
    refresh_column_list();
}

void dynamic_col_dialog::on_equation_box_textChanged(const QString& text)
{
    dyncol_column* column = get_selected_column();
    if (!column)
        return;
    // Each keystroke stores the text, and its status is shown at once.
    column->set_equation(text);
    refresh_equation_status();
}

void dynamic_col_dialog::on_var_list_itemSelectionChanged()
{
    // Both buttons act on the one selected variable; the handlers check that index again.
    const bool selected = !ui_->var_list->selectedItems().isEmpty();
    ui_->edit_btn->setEnabled(selected);
    ui_->delete_btn_2->setEnabled(selected);
}

bool dynamic_col_dialog::pick_column(QString& name) const
{
    // The picker offers the merged, sorted names of all logs given at construction.
    data_selector_widget picker(QStringLiteral("Select Log Column"), offered_columns_);
    if (modal_runner::exec(&picker) != QDialog::Accepted)
        return false;
    name = picker.chosen_entry();
    return true;
}

QList<zmdatalog*> dynamic_col_dialog::live_logs() const
{
    QList<zmdatalog*> live;
    for (const QPointer<zmdatalog>& log : logs_)
        if (log)
            live.append(log);
    return live;
}

void dynamic_col_dialog::on_add_column_btn_clicked()
{
    dyncol_column* column = get_selected_column();
    QString name;
    if (!column || !pick_column(name))
        return;
    column->add_column_variable(name);
    refresh_column();
}

void dynamic_col_dialog::on_add_lookup_btn_clicked()
{
    dyncol_column* column = get_selected_column();
    if (!column)
        return;
    // A new lookup starts without a table, using linear lookup with flat tails.
    table_dialog dialog(live_logs(), nullptr, {lookup_mode::linear, lookup_tail::flat});
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return;
    column->add_lookup_variable(dialog.get_table(), dialog.get_config());
    refresh_column();
}

void dynamic_col_dialog::on_edit_btn_clicked()
{
    dyncol_column* column = get_selected_column();
    const int index = get_selected_variable_index();
    // The index is checked against the variable count, as the list may be out of step with the
    // column.
    if (!column || index < 0 || index >= column->get_variables().size())
        return;
    const dyncol_variable& variable = column->get_variables().at(index);
    // Any variable that is not a column variable is treated as a lookup.
    if (variable.get_type() == dyncol_variable::column_variable)
    {
        QString name;
        if (!pick_column(name))
            return;
        column->replace_column_variable(index, name);
    }
    else
    {
        // The dialog starts from the variable's current table and lookup settings.
        table_dialog dialog(live_logs(), &variable.get_table(), variable.get_lookup_config());
        if (modal_runner::exec(&dialog) != QDialog::Accepted)
            return;
        column->replace_lookup_variable(index, dialog.get_table(), dialog.get_config());
    }
    // Rebuilds the variable list and equation status for the changed column.
    refresh_column();
}

void dynamic_col_dialog::on_delete_btn_2_clicked()
{
    dyncol_column* column = get_selected_column();
    const int index = get_selected_variable_index();
    if (!column || index < 0)
        return;
    column->remove_variable(index);
    refresh_column();
}

void dynamic_col_dialog::on_save_btn_clicked()
{
    // A list stored past its budgets would come back without some of its columns: keep
    // the dialog open so that the user can make it smaller.
    const QString refusal = columns_->storing_refusal();
    if (!refusal.isEmpty())
    {
        module::show_error(refusal + QStringLiteral("\nNothing was saved."));
        return;
    }
    // Only closes the dialog: every edit is already in the list.
    accept();
}

void dynamic_col_dialog::on_cancel_btn_clicked()
{
    reject();
}
