#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class dyncol_column;
class dyncol_list;
class zmdatalog;

namespace Ui
{
class dynamic_col_dialog;
}

// Edits the dynamic column definitions in place over the loaded logs: the columns,
// and for the selected one its equation with a live status and its variables.
// The caller keeps the edited list only when the dialog is accepted.
//
//     dyncol_list columns = load_dynamic_columns();
//     dynamic_col_dialog dialog(logs, &columns);
//     if (modal_runner::exec(&dialog) == QDialog::Accepted)
//         apply(columns);
class dynamic_col_dialog : public QDialog
{
    Q_OBJECT
public:
    // Neither the logs nor the list are owned; the list must outlive the dialog.
    dynamic_col_dialog(const QList<zmdatalog*>& logs, dyncol_list* columns, QWidget* parent = nullptr);
    ~dynamic_col_dialog() override;

private slots:
    void on_col_list_itemSelectionChanged();
    void on_add_btn_clicked();
    void on_delete_btn_clicked();
    void on_equation_box_textChanged(const QString& text);
    void on_var_list_itemSelectionChanged();
    void on_add_column_btn_clicked();
    void on_add_lookup_btn_clicked();
    void on_edit_btn_clicked();
    void on_delete_btn_2_clicked();
    void on_save_btn_clicked();
    void on_cancel_btn_clicked();

private:
    // Looked up anew in every slot, never kept: appending or erasing a column moves
    // the others. The modal editors a slot opens leave the list alone meanwhile.
    dyncol_column* get_selected_column() const;
    int get_selected_column_index() const;
    int get_selected_variable_index() const;
    void refresh_column_list();
    void refresh_column();
    void refresh_variables();
    void refresh_equation_status();
    // A column name from the picker; false when cancelled.
    bool pick_column(QString& name) const;
    QList<zmdatalog*> live_logs() const;

    std::unique_ptr<Ui::dynamic_col_dialog> ui_;
    QStringList offered_columns_;
    dyncol_list* columns_;            // not owned
    QList<QPointer<zmdatalog>> logs_; // not owned
};
