/*
 * Main window that owns the modules: they are kept in a hash by id, and each list item carries its
 * module's id under Qt::UserRole. Modules record the ids of the modules made from them, and this
 * dependant graph drives cascading deletion, newest first, after confirmation. Selection changes
 * feed the display and the command buttons, and the splitter sizes are saved to and read from the
 * config store. closing_ and blocked list signals keep slots from running while the destructor
 * empties the workspace.
 */
#include "app/mainwindow.h"

#include "app/advanced.h"
#include "datalogmodule/parse_progress_dialog.h"
#include "datalogs/zmdatalog.h"
#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "store/database.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <algorithm>

namespace
{
// Lists each module with a leading "*" and returns true only when OK is pressed; OK is the default
// button.
bool confirm_delete(const QList<module*>& doomed)
{
    QStringList names;
    for (const module* m : doomed)
        names.append(QStringLiteral("*") + shown_name(m->get_name()));
    QMessageBox box(QMessageBox::NoIcon, QString(),
                    QStringLiteral("Other modules may depend on what you are trying to delete."),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setInformativeText(QStringLiteral("If you delete it, they will also be removed:\n") +
                           names.join(QLatin1Char('\n')) + QStringLiteral("\nAre you sure?"));
    return modal_runner::exec(&box) == QMessageBox::Ok;
}
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>())
{
    ui_->setupUi(this);
    QCoreApplication::setOrganizationName(QStringLiteral("dunmere"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("dunmere.example"));
    QCoreApplication::setApplicationName(QStringLiteral("korvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("v1.8BETA"));

    // The models show nothing themselves: the window puts the dialogs behind them.
    parse_progress_dialog::install();
    // Database errors from now on go to a modal message box.
    set_database_error_handler(&modal_runner::show_error_message);
    // A database that cannot be opened was reported already; the window still comes up.
    open_database();

    // Sets the starting button states before any module is selected.
    update_buttons();
    // After the by-name connection, so a selection change shows the modules first.
    connect(ui_->list, &QListWidget::itemSelectionChanged, this, &MainWindow::update_buttons);

    // Restores the saved pane widths, with 271 and 893 pixels when nothing is saved.
    ui_->splitter->setSizes({get_config(QStringLiteral("SPLIT_A"), 271).toInt(),
                             get_config(QStringLiteral("SPLIT_B"), 893).toInt()});
}

MainWindow::~MainWindow()
{
    // No slot may run against a half-emptied workspace.
    closing_ = true;
    // Stops the list from reporting selection changes while the items of deleted modules go.
    ui_->list->blockSignals(true);
    delete_modules(modules_.values());
}

module* MainWindow::get_module(const QListWidgetItem* item) const
{
    // An item whose id is not in the registry gives nullptr.
    return modules_.value(item->data(Qt::UserRole).value<quint32>(), nullptr);
}

void MainWindow::add_module(module* m)
{
    ui_->list->addItem(m->get_list_item());
    ui_->display->adopt_module(m);
    modules_.insert(m->get_id(), m);
    ui_->list->clearSelection();
    // Clearing first makes the new module the only selected one, and the selection signal then
    // shows it and updates the buttons.
    m->get_list_item()->setSelected(true);
}

QList<module*> MainWindow::get_modules() const
{
    QList<module*> result;
    for (int row = 0; row < ui_->list->count(); ++row)
        if (module* m = get_module(ui_->list->item(row)))
            result.append(m);
    return result;
}

QList<module*> MainWindow::get_modules_of_kind(module_kind kind) const
{
    QList<module*> result;
    for (module* m : get_modules())
        if (m->get_kind() == kind)
            result.append(m);
    return result;
}

QList<zmdatalog*> MainWindow::get_datalogs() const
{
    QList<zmdatalog*> result;
    for (const module* m : get_modules_of_kind(module_kind::datalog))
        if (auto* log = qobject_cast<zmdatalog*>(m->get_model()))
            result.append(log);
    return result;
}

QList<module*> MainWindow::get_selected_modules() const
{
    QList<module*> result;
    if (closing_)
        return result;
    for (const QListWidgetItem* item : ui_->list->selectedItems())
        if (module* m = get_module(item))
            result.append(m);
    return result;
}

QList<module*> MainWindow::get_sources(const module* m) const
{
    QList<module*> result;
    // Reverse lookup: each module lists its dependants, so the sources are found by scanning all
    // modules.
    for (module* candidate : get_modules())
        if (candidate->get_dependants().contains(m->get_id()))
            result.append(candidate);
    return result;
}

QList<module*> MainWindow::collect_dependants(module* m) const
{
    QList<module*> result;
    // The generic lambda takes itself as an argument to recurse. result doubles as the visited
    // set, so with A feeding B and C, and B feeding C, the order is A, B, C and C appears once.
    const auto collect = [this, &result](module* current, const auto& self) -> void
    {
        if (result.contains(current))
            return;
        result.append(current);
        for (const quint32 id : current->get_dependants())
            if (module* dependant = modules_.value(id, nullptr))
                self(dependant, self);
    };
    if (m)
        collect(m, collect);
    return result;
}

void MainWindow::remove_module(module* m)
{
    {
        // Blocking the list also blocks the connection to update_buttons, so both the display and
        // the buttons are refreshed by hand once the deletions are done.
        const QSignalBlocker blocker(ui_->list);
        delete_modules(collect_dependants(m));
    }
    on_list_itemSelectionChanged();
    update_buttons();
}

void MainWindow::delete_modules(QList<module*> doomed)
{
    // A module is always newer than every module it was made from.
    std::sort(doomed.begin(), doomed.end(),
              [](const module* a, const module* b) { return a->get_id() > b->get_id(); });
    for (module* m : doomed)
    {
        // Unregistered before deletion, so a lookup by id during the delete no longer finds it.
        modules_.remove(m->get_id());
        delete m;
    }
}

void MainWindow::add_made_from(module* created, const QList<module*>& sources)
{
    for (module* source : sources)
        source->add_dependant(created);
    add_module(created);
}

void MainWindow::show_error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
    modal_runner::exec(&box);
}

void MainWindow::update_buttons()
{
    if (closing_)
        return;
    const QList<module*> selected = get_selected_modules();
    // False on an empty selection, which std::all_of alone would accept.
    const auto all_selected = [&selected](auto predicate)
    { return !selected.isEmpty() && std::all_of(selected.cbegin(), selected.cend(), predicate); };
    const auto single_of_kind = [&selected](module_kind kind)
    { return selected.size() == 1 && selected.first()->get_kind() == kind; };

    ui_->delete_btn->setEnabled(!selected.isEmpty());
    // Analysis needs at least one module selected and every one a datalog; graph and 2D graph need
    // exactly one table or datalog.
    ui_->analysis_btn->setEnabled(
        all_selected([](const module* m) { return m->get_kind() == module_kind::datalog; }));
    ui_->graph_btn->setEnabled(single_of_kind(module_kind::table));
    ui_->graph_2d_btn->setEnabled(single_of_kind(module_kind::datalog));
    ui_->table_btn->setEnabled(true);
    // Compare needs every selected module to be a non-datalog with a model.
    ui_->compare_btn->setEnabled(all_selected(
        [](const module* m) { return m->get_kind() != module_kind::datalog && m->get_model() != nullptr; }));
}

void MainWindow::on_clone_btn_clicked()
{
    // The selection is read once; each add_made_from then selects only its copy, so the last copy
    // ends up selected.
    for (module* original : get_selected_modules())
    {
        module* copy = original->clone();
        // A module that returns no clone is skipped.
        if (!copy)
            continue;
        // Modules made from the original are not made from its copy.
        copy->clear_dependants();
        // The copy is made from the same sources as the original.
        add_made_from(copy, get_sources(original));
    }
}

void MainWindow::on_delete_btn_clicked()
{
    // The selection is read again after each removal, since a removal can also delete selected
    // dependants.
    for (QList<module*> selected = get_selected_modules(); !selected.isEmpty();
         selected = get_selected_modules())
    {
        module* first = selected.first();
        const QList<module*> doomed = collect_dependants(first);
        // The question is asked only when dependants would go too. Cancel stops the whole command,
        // but modules already removed stay removed.
        if (doomed.size() > 1 && !confirm_delete(doomed))
            return;
        remove_module(first);
    }
}

void MainWindow::on_advanced_btn_clicked()
{
    // Built once with no parent, so the console is a window of its own and survives being closed.
    if (!console_)
        console_ = std::make_unique<advanced>();
    // Also brings back a console that was minimized (keeping it maximized if it was) or
    // lies under other windows.
    console_->setWindowState(console_->windowState() & ~Qt::WindowMinimized);
    console_->show();
    console_->raise();
    console_->activateWindow();
}

void MainWindow::on_about_btn_clicked()
{
    // The text goes through the error box, with the application version filled in.
    show_error(QStringLiteral("Error: There is no real about dialog yet.\n"
                              "korvane is written by the dunmere tuning tools team.\n"
                              "Questions and bug reports are welcome at support@dunmere.example.\n"
                              "Please include the version (%1) when you write.")
                   .arg(QCoreApplication::applicationVersion()));
}

void MainWindow::on_list_itemSelectionChanged()
{
    ui_->display->show_modules(get_selected_modules());
}

void MainWindow::on_splitter_splitterMoved(int, int)
{
    const QList<int> sizes = ui_->splitter->sizes();
    // A missing pane stores 0, since QList::value returns a default.
    set_config(QStringLiteral("SPLIT_A"), sizes.value(0));
    set_config(QStringLiteral("SPLIT_B"), sizes.value(1));
}
