// The command that creates an analysis of the selected logs.
#include "analysismodule/module_analyzer.h"
#include "app/mainwindow.h"
#include "datalogs/zmdatalog.h"

// Selected modules that are not datalogs, or whose model is not a zmdatalog, are skipped; logs and
// sources grow in step, one entry each per kept module.
void MainWindow::on_analysis_btn_clicked()
{
    QList<module*> logs;
    QList<zmdatalog*> sources;
    for (module* m : get_selected_modules())
    {
        auto* log =
            m->get_kind() == module_kind::datalog ? qobject_cast<zmdatalog*>(m->get_model()) : nullptr;
        if (!log)
            continue;
        logs.append(m);
        sources.append(log);
    }
    // Nothing is created when no log is selected.
    if (logs.isEmpty())
        return;
    add_made_from(new module_analyzer(sources), logs);
}
