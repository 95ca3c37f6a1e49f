#pragma once

#include "tables/zmtable.h"

#include <QDialog>
#include <QList>

class QPushButton;
class lookup_config_widget;
class module_table;
class zmdatalog;

// Edits the table and lookup settings of one lookup variable of a dynamic column.
// The table is laid out over the logs' columns, which name its axes and so become
// the variable's sources; OK is offered only while both axes are valid.
//
//     table_dialog dialog(logs, &variable.get_table(), variable.get_lookup_config());
//     if (modal_runner::exec(&dialog) == QDialog::Accepted)
//         column->replace_lookup_variable(i, dialog.get_table(), dialog.get_config());
class table_dialog : public QDialog
{
    Q_OBJECT
public:
    // No table: a new, empty one. The logs are not owned.
    table_dialog(const QList<zmdatalog*>& logs, const zmtable* table, const lookup_config& config);

    // Read after the dialog was accepted.
    const zmtable& get_table() const { return result_table_; }
    lookup_config get_config() const { return lookup_settings_; }

public slots:
    void table_modified();
    // Takes the settings and accepts when the table still has both axes.
    void finalize();

private:
    module_table* table_module_; // owned through the widget tree
    zmtable result_table_;
    lookup_config lookup_settings_;
    QPushButton* ok_btn_;                 // owned through the widget tree
    lookup_config_widget* lookup_editor_; // owned through the widget tree
};
