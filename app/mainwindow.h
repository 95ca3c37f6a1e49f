#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <memory>

#include "seams/budgets.h"
#include "workspace/module.h"

class QListWidgetItem;
class advanced;
class zmdatalog;

namespace Ui
{
class MainWindow;
}

// The workspace: the module list, the display of the selected modules, the
// module registry and the commands. Owns every module. The create commands
// live beside the modules they create (mainwindow_*.cpp).
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    module* get_module(const QListWidgetItem* item) const;
    // Takes ownership; the module becomes the only selected one.
    void add_module(module* m);
    // Modules in list order.
    QList<module*> get_modules() const;
    QList<module*> get_modules_of_kind(module_kind kind) const;
    // The logs of the datalog modules, in list order.
    QList<zmdatalog*> get_datalogs() const;
    QList<module*> get_selected_modules() const;
    // The modules (in list order) that record `m` as a dependant.
    QList<module*> get_sources(const module* m) const;
    // `m` first, then depth first every module that depends on it; each once.
    QList<module*> collect_dependants(module* m) const;
    // Unregisters and deletes `m` with everything that depends on it.
    void remove_module(module* m);

    static void show_error(const QString& text);

    // The values one log's dynamic columns may hold (budgets::dyncol_values); tests
    // lower it so that a small log passes it.
    void set_dyncol_value_budget(qint64 values) { dyncol_value_budget_ = values; }

public slots:
    void update_buttons();

private slots:
    void on_datalog_btn_clicked();
    void on_table_btn_clicked();
    void on_graph_btn_clicked();
    void on_graph_2d_btn_clicked();
    void on_analysis_btn_clicked();
    void on_compare_btn_clicked();
    void on_clone_btn_clicked();
    void on_delete_btn_clicked();
    void on_dynamic_col_btn_clicked();
    void on_advanced_btn_clicked();
    void on_about_btn_clicked();
    void on_list_itemSelectionChanged();
    void on_splitter_splitterMoved(int pos, int index);

private:
    // The create-command pattern: records `created` as a dependant of each
    // source, then adds it, which selects it alone.
    void add_made_from(module* created, const QList<module*>& sources);
    // Deletes the modules newest first, so no module outlives a source whose
    // model it may show.
    void delete_modules(QList<module*> doomed);

    std::unique_ptr<Ui::MainWindow> ui_;
    std::unique_ptr<advanced> console_; // created on first use, kept until the end
    bool closing_ = false;
    qint64 dyncol_value_budget_ = budgets::dyncol_values;
    QHash<quint32, module*> modules_; // owned
};
