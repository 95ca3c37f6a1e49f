/*
 * Hosts one zmtable in a grid view and lets the user edit it. Layout changes go through
 * table_config_dialog and, when cells hold values, through an interpolation choice. Formulas typed
 * in the entry line are applied to the selected cells, and save and restore go through a database
 * browser. Layout and formula changes first push a full copy of the table onto the undo history
 * and clear redo, while undo and redo swap whole snapshots through step_history. table_ is created
 * once and only ever copied into, so the view's model pointer stays valid until the destructor
 * detaches it.
 */
#include "tablemodules/module_table.h"

#include "datalogs/zmdatalog.h"
#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "store/database_dialog.h"
#include "store/settings_record.h"
#include "tablelayout/table_config_dialog.h"
#include "tablemodules/cell_expression.h"
#include "tablemodules/interpolation_dialog.h"
#include "tables/number_format.h"
#include "tables/zmtable.h"
#include "tables/zmtablewidget.h"
#include "ui_module_table.h"

#include "seams/budgets.h"

module_table::module_table() : ui_(std::make_unique<Ui::module_table>()), table_(std::make_unique<zmtable>())
{
    ui_->setupUi(this);
    // The view reads table_ directly; because table_ is only copied into and never replaced, this
    // pointer holds for the module's lifetime.
    ui_->renderer->set_model(table_.get());
    // Keeps the rename button's text in step with every name_changed; it is connected before the
    // set_name call below.
    connect(this, &module::name_changed, ui_->rename_btn,
            [this](const QString& name) { show_name_on(ui_->rename_btn, name); });
    set_icon(QStringLiteral("3x3_grid_icon&16.png"));
    set_name(QStringLiteral("Untitled Table"));
    ui_->lineEdit->clear();
    // Both histories are empty here, so Undo and Redo start disabled.
    update_history_buttons();
    // The error label stays hidden until a formula fails to compile or apply.
    ui_->calc_err->hide();
    // A double-click loads that cell's value into the formula entry.
    connect(ui_->renderer, &zmtablewidget::cell_doubleclicked, this, &module_table::edit_item);
}

module_table::module_table(const QList<zmdatalog*>& logs) : module_table()
{
    // Kept as QPointer so a log deleted elsewhere reads as null, and on_layout_btn_clicked skips
    // it.
    for (zmdatalog* log : logs)
        this->logs_.append(log);
}

module_table::module_table(const zmtablemodel* model) : module_table()
{
    // A null model or a flat-list model leaves the empty table made by the default constructor.
    if (model && model->get_table_kind() != table_kind::flat_list)
        table_->copy_from(*model);
}

module_table::~module_table()
{
    // The view lets go of the table before the table goes.
    ui_->renderer->set_model(nullptr);
}

module_kind module_table::get_kind() const
{
    return module_kind::table;
}

zmtablemodel* module_table::get_model() const
{
    return table_.get();
}

module* module_table::clone() const
{
    // The table's cells come through the constructor and the view settings through a record round
    // trip; histories and logs start empty.
    auto* copy = new module_table(table_.get());
    copy->ui_->renderer->from_record(ui_->renderer->to_record());
    // A custom name, so a later layout change keeps "… Copy" instead of naming the table after its
    // size.
    copy->set_custom_name(get_name() + QStringLiteral(" Copy"));
    return copy;
}

void module_table::set_table(const zmtable& source)
{
    table_->copy_from(source);
    ui_->renderer->set_model(table_.get());
}

zmtable module_table::get_table_copy() const
{
    return zmtable(*table_);
}

void module_table::set_custom_name(const QString& name)
{
    custom_name_ = name;
    set_name(name);
}

void module_table::push_undo()
{
    // Deep copy of the whole table; redo is cleared because a new edit starts a fresh branch.
    undo_.push_back(std::make_unique<zmtable>(*table_));
    redo_.clear();
    update_history_buttons();
}

void module_table::edit_item(int row, int column)
{
    ui_->lineEdit->setText(format_g6(table_->get_cell_value(row, column)));
    ui_->lineEdit->setFocus(Qt::OtherFocusReason);
    ui_->lineEdit->selectAll();
}

void module_table::on_layout_btn_clicked()
{
    // Only logs that still exist reach the dialog.
    QList<zmdatalog*> live_logs;
    for (const QPointer<zmdatalog>& log : logs_)
        if (log)
            live_logs.append(log);
    table_config_dialog dialog(live_logs);
    dialog.set_axes(table_->get_x_axis(), table_->get_y_axis());
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return;
    const table_axis x = dialog.get_x_axis();
    const table_axis y = dialog.get_y_axis();
    // A layout over the table_cells budget stops here, before anything changes.
    if (!layout_fits(x, y, budgets::table_cells, QStringLiteral("a static table")))
        return;
    // Same breakpoints: no undo step and no interpolation question.
    if (x.equals(table_->get_x_axis()) && y.equals(table_->get_y_axis()))
    {
        // Over logs the axis names pick the columns a lookup reads, so a change of
        // names alone is taken over; the same breakpoints keep every cell.
        if (!logs_.isEmpty() && (x.name != table_->get_x_axis_name() || y.name != table_->get_y_axis_name()))
            table_->set_axes(x, y, interpolation_choice::overwrite, 0);
        return;
    }
    // An empty table needs no question, since clearing it loses nothing.
    int method = interpolation_choice::clear_all;
    quint64 options = 0;
    // Cancelling leaves the table and both histories untouched.
    if (table_->has_any_value() && !choose_interpolation(method, options))
        return;
    // The snapshot is taken only after every dialog was accepted, so a cancel adds no undo step.
    push_undo();
    table_->set_axes(x, y, method, options);
    // For example, 16 columns and 12 rows give "Untitled (16x12)" unless a custom name is set.
    name_after_layout();
}

bool module_table::choose_interpolation(int& method, quint64& options)
{
    interpolation_dialog question;
    // Gaps, and tables without two columns and two rows (a 2D table has one
    // column), leave nothing to interpolate between.
    if (!table_->is_complete() || table_->get_column_count() < 2 || table_->get_row_count() < 2)
        question.disable_interpolation();
    if (modal_runner::exec(&question) != QDialog::Accepted)
        return false;
    method = question.method();
    options = question.get_choice().options();
    return true;
}

void module_table::on_rename_btn_clicked()
{
    bool ok = false;
    const QString name = modal_runner::get_text(nullptr, QStringLiteral("Table name"),
                                                QStringLiteral("Enter name for table."), get_name(), &ok);
    // Cancel or an empty entry keeps the current name.
    if (ok && !name.isEmpty())
        set_custom_name(name);
}

void module_table::on_set_btn_clicked()
{
    cell_expression expression;
    // Compiling first means a syntax error is shown without touching the cells or the history.
    QString error = expression.compile(ui_->lineEdit->text());
    if (error.isEmpty())
    {
        ui_->calc_err->hide();
        const QList<cell_coord> cells = table_->get_selected_cells();
        // With no selection there is nothing to do and no undo step is pushed.
        if (cells.isEmpty())
            return;
        push_undo();
        // The undo step is already pushed when apply reports an error, so Undo returns to the
        // state before the attempt.
        error = expression.apply(*table_, cells);
    }
    if (!error.isEmpty())
    {
        ui_->calc_err->setText(error);
        ui_->calc_err->show();
    }
}

void module_table::on_lineEdit_returnPressed()
{
    // Return goes through the Set button, so both share the same path.
    ui_->set_btn->click();
}

void module_table::on_clr_btn_clicked()
{
    for (const cell_coord& cell : table_->get_selected_cells())
        table_->clear_cell(cell.row, cell.col);
}

void module_table::on_undo_btn_clicked()
{
    step_history(undo_, redo_);
}

void module_table::on_redo_btn_clicked()
{
    step_history(redo_, undo_);
}

void module_table::step_history(history& from, history& keep)
{
    if (from.empty())
        return;
    // The snapshot is taken off one stack and the current table goes onto the other, so the step
    // can be reversed.
    const std::unique_ptr<zmtable> snapshot = std::move(from.back());
    from.pop_back();
    keep.push_back(std::make_unique<zmtable>(*table_));
    // Compared before copy_from, because afterwards the axes would always be equal.
    const bool layout_changes = !snapshot->get_x_axis().equals(table_->get_x_axis()) ||
                                !snapshot->get_y_axis().equals(table_->get_y_axis());
    // Copied into table_ rather than swapped, so the view's pointer stays valid.
    table_->copy_from(*snapshot);
    update_history_buttons();
    if (layout_changes)
        name_after_layout();
}

void module_table::update_history_buttons()
{
    ui_->undo_btn->setEnabled(!undo_.empty());
    ui_->redo_btn->setEnabled(!redo_.empty());
}

void module_table::name_after_layout()
{
    // A custom name takes priority over the size-based name.
    if (!custom_name_.isEmpty())
        return;
    set_name(QStringLiteral("Untitled (%1x%2)").arg(table_->get_column_count()).arg(table_->get_row_count()));
}

void module_table::on_db_btn_clicked()
{
    // A table without rows has no stored form that reads back: the browser gets an empty
    // record, and offers loading alone.
    settings_record record;
    if (table_->is_valid())
    {
        record = table_->to_record();
        record.name = get_name();
        record.set_record(QStringLiteral("RENDER"), ui_->renderer->to_record());
    }
    database_dialog browser(QStringLiteral("STOREDTABLE"), record, &zmtablewidget::reads_view_of);
    if (modal_runner::exec(&browser) != QDialog::Accepted)
        return;
    const settings_record& result = browser.get_result_record();
    // A record that does not read leaves the table as it was: try it on a scratch table first.
    zmtable trial;
    if (!trial.from_record(result))
    {
        show_error(QStringLiteral("Could not import table."));
        return;
    }
    // The trial read succeeded, so the same record is read again into the real table.
    table_->from_record(result);
    // View settings travel in the nested RENDER record written by the save branch above.
    ui_->renderer->from_record(result.get_record(QStringLiteral("RENDER")));
    // A pasted record carries no name.
    if (!result.name.isEmpty())
        set_custom_name(result.name);
}
