#pragma once

#include "workspace/module.h"

#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

class zmdatalog;
class zmtable;
class zmtablemodel;

namespace Ui
{
class module_table;
}

// The workspace module of an editable static table: the table in a grid view with
// layout, rename, undo/redo, save/restore and a formula for the selected cells.
// Embedded over loaded logs it edits a lookup table whose axes name log columns.
class module_table : public module
{
    Q_OBJECT

public:
    module_table();
    // The logs are handed to the layout dialog; not owned.
    explicit module_table(const QList<zmdatalog*>& logs);
    // A copy of `model` unless it is missing or a log (kind flat list).
    explicit module_table(const zmtablemodel* model);
    ~module_table() override;

    module_kind get_kind() const override;
    zmtablemodel* get_model() const override;
    // Same cells and view settings, named with " Copy"; no histories, no logs.
    module* clone() const override;

    void set_table(const zmtable& source);
    zmtable get_table_copy() const;
    // A name that a layout change keeps instead of naming the table after its size.
    void set_custom_name(const QString& name);
    // Snapshot of the table for Undo; empties the redo history.
    void push_undo();

public slots:
    // Puts the cell's value into the formula entry for editing.
    void edit_item(int row, int column);

private slots:
    void on_layout_btn_clicked();
    void on_rename_btn_clicked();
    void on_set_btn_clicked();
    void on_lineEdit_returnPressed();
    void on_clr_btn_clicked();
    void on_undo_btn_clicked();
    void on_redo_btn_clicked();
    void on_db_btn_clicked();

private:
    using history = std::vector<std::unique_ptr<zmtable>>;

    // The table becomes `snapshot`; the current table goes onto `keep`.
    void step_history(history& from, history& keep);
    void update_history_buttons();
    void name_after_layout();
    // Asks what becomes of the cells; false when the user cancels.
    bool choose_interpolation(int& method, quint64& options);

    std::unique_ptr<Ui::module_table> ui_; // the form
    std::unique_ptr<zmtable> table_;       // never replaced: the view and get_model keep it
    history undo_;                         // oldest first
    history redo_;                         // oldest first
    QList<QPointer<zmdatalog>> logs_;      // not owned
    QString custom_name_;
};
