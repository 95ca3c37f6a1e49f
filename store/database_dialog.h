#pragma once

#include "seams/budgets.h"
#include "store/settings_record.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class QListWidgetItem;

namespace Ui
{
class database_dialog;
}

// The record browser: lists the rows of one record table by name, filters them
// with a search text, and loads, saves, replaces, deletes, copies or pastes
// records. Every Save/Restore button of the program opens it like this:
//
//     database_dialog browser("COLORSCALE", scale.to_record());
//     if (modal_runner::exec(&browser) == QDialog::Accepted)
//         scale.from_record(browser.get_result_record());
//
// Accepted means the result record holds something to apply: a row loaded, a
// text pasted (no name, id -1), or the record to save as it was just stored
// (its new or replaced row id). Rejected (Cancel, Copy, Escape) means nothing.
class database_dialog : public QDialog
{
    Q_OBJECT
public:
    // Whether the caller can use a record whole; a record it cannot is damaged.
    using record_check = std::function<bool(const settings_record& record)>;

    // `table` is one of the store's record tables; `to_save` is the record of
    // the thing being edited (an invalid record when there is nothing to save).
    // Rows that fail `usable` are not listed and a pasted record that fails it is
    // ignored, as records that do not decode are. `listing_memory` bounds what the
    // listed rows take (see load_records).
    database_dialog(const QString& table, const settings_record& to_save, const record_check& usable = {},
                    QWidget* parent = nullptr, qint64 listing_memory = budgets::listed_record_bytes);
    ~database_dialog() override;

    // Read only after exec() returned Accepted; invalid before.
    const settings_record& get_result_record() const { return result_; }

    // Refills the list from the table; ends with nothing selected.
    void reload_contents();

private slots:
    void on_text_entry_textEdited(const QString& text);
    void on_db_list_itemSelectionChanged();
    void on_db_list_itemDoubleClicked(QListWidgetItem* item);
    void on_load_btn_clicked();
    void on_save_btn_clicked();
    void on_replace_btn_clicked();
    void on_delete_btn_clicked();
    void on_copy_btn_clicked();
    void on_paste_btn_clicked();
    void on_cancel_btn_clicked();

private:
    // The row index of the one selected list row, or -1.
    int selected_row() const;
    void accept_with(const settings_record& record);
    // Shows why `record` would not be read back whole from the table, when it would not.
    bool refused(const settings_record& record, qint64 room);

    settings_record result_;
    std::unique_ptr<Ui::database_dialog> ui_;
    QList<settings_record> rows_;
    qint64 room_ = 0; // what the listing's budget has left
    settings_record to_save_;
    QString table_;
    record_check usable_;
    qint64 listing_memory_;
};

// The clipboard form of a record text: a line feed before it and after every
// 39 characters, so it travels in mail and chat without overlong lines.
QString wrap_record_text(const QString& text);
