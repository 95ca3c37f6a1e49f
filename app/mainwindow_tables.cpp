// The commands that create static and compare tables.
#include "app/mainwindow.h"

#include "tablemodules/module_compare.h"
#include "tablemodules/module_table.h"

#include <QGuiApplication>

// With Ctrl held and exactly one non-datalog module with a model selected, the new table copies
// that model and is named after it plus " Copy"; otherwise a blank table is made. Either way it
// goes through add_module, not add_made_from.
void MainWindow::on_table_btn_clicked()
{
    const QList<module*> selected = get_selected_modules();
    module_table* created = nullptr;
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier) && selected.size() == 1 &&
        selected.first()->get_kind() != module_kind::datalog && selected.first()->get_model())
    {
        created = new module_table(selected.first()->get_model());
        created->set_custom_name(selected.first()->get_name() + QStringLiteral(" Copy"));
    }
    else
    {
        created = new module_table;
    }
    add_module(created);
}

void MainWindow::on_compare_btn_clicked()
{
    // The button's rule again: the selection may have changed since it was enabled.
    const QList<module*> selected = get_selected_modules();
    if (selected.isEmpty())
        return;
    // Any datalog or model-less module in the selection cancels the whole command.
    for (const module* m : selected)
    {
        if (m->get_kind() == module_kind::datalog || !m->get_model())
            return;
    }
    add_made_from(new module_compare(selected), selected);
}
