// The commands that create the 3D and 2D graphs.
#include "app/mainwindow.h"

#include "charts/module_grapher.h"
#include "charts/module_grapher2d.h"

// Works only on exactly one selected table module that has a model; any other selection does
// nothing.
void MainWindow::on_graph_btn_clicked()
{
    const QList<module*> selected = get_selected_modules();
    if (selected.size() != 1 || selected.first()->get_kind() != module_kind::table ||
        !selected.first()->get_model())
        return;
    auto* graph = new module_grapher(selected.first());
    // Its failure was reported already.
    if (!graph->is_ready())
    {
        // Deleted here because it was never handed to add_made_from.
        delete graph;
        return;
    }
    add_made_from(graph, {selected.first()});
}

// Like the 3D graph, but needs exactly one datalog module with a model, and has no readiness
// check.
void MainWindow::on_graph_2d_btn_clicked()
{
    const QList<module*> selected = get_selected_modules();
    if (selected.size() != 1 || selected.first()->get_kind() != module_kind::datalog ||
        !selected.first()->get_model())
        return;
    add_made_from(new module_grapher2d(selected.first()), {selected.first()});
}
