/*
 * Backs the record browser. The rows of one table are loaded into rows_, filtered by the caller's
 * check, and the list is filled from rows_ in the same order, so list row i always stands for
 * rows_[i]; filtering by search text only hides items. Load, double-click and Paste accept with a
 * record. Save and Replace first ask storing_refusal whether the record would read back within
 * what the listing budget has left in room_, then store it and accept with what was stored. Delete
 * refreshes the list; Copy puts wrapped record text on the clipboard and rejects.
 */
#include "store/database_dialog.h"

#include "seams/matches_all_words.h"
#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "store/database.h"
#include "ui_database_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

database_dialog::database_dialog(const QString& table, const settings_record& to_save,
                                 const record_check& usable, QWidget* parent, qint64 listing_memory)
    : QDialog(parent), ui_(std::make_unique<Ui::database_dialog>()), table_(table), usable_(usable),
      listing_memory_(listing_memory)
{
    ui_->setupUi(this);
    setWindowTitle(table_);
    reload_contents();

    to_save_ = to_save;
    // Save and Replace both copy to_save_, so every record stored from here carries the table name
    // as its tag.
    to_save_.tag = table_;

    ui_->load_btn->setEnabled(false);
    ui_->delete_btn->setEnabled(false);
    if (to_save_.is_valid())
    {
        // setSelected fires itemSelectionChanged, and its slot re-enables Load and Delete, which
        // were switched off just above.
        for (int row = 0; row < rows_.size(); ++row)
            if (rows_[row].id == to_save_.id)
                ui_->db_list->item(row)->setSelected(true);
        // Ready from the start; it does nothing until one row is selected.
        ui_->replace_btn->setEnabled(true);
        ui_->copy_btn->setEnabled(true);
    }
    else
    {
        // No other code enables Save, so with nothing to save it stays off.
        ui_->save_btn->setEnabled(false);
        ui_->replace_btn->setEnabled(false);
        ui_->copy_btn->setEnabled(false);
    }
}

database_dialog::~database_dialog() = default;

void database_dialog::reload_contents()
{
    ui_->db_list->clear();
    // room_ is what the budget has left after every loaded row, including rows the check below
    // drops.
    rows_ = load_records(table_, listing_memory_, &room_);
    if (usable_)
        rows_.removeIf([this](const settings_record& record) { return !usable_(record); });
    for (const settings_record& record : rows_)
        ui_->db_list->addItem(shown_name(record.name));
    // clear() signals only when a row was selected; the buttons follow the empty selection anyway.
    on_db_list_itemSelectionChanged();
}

int database_dialog::selected_row() const
{
    // Both no selection and several selected rows give -1, so the buttons that use it then do
    // nothing.
    const QList<QListWidgetItem*> selected = ui_->db_list->selectedItems();
    if (selected.size() != 1)
        return -1;
    return ui_->db_list->row(selected.first());
}

void database_dialog::accept_with(const settings_record& record)
{
    result_ = record;
    accept();
}

bool database_dialog::refused(const settings_record& record, qint64 room)
{
    const QString refusal = storing_refusal(record, table_, room);
    if (refusal.isEmpty())
        return false;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"),
                    refusal + QStringLiteral("\nNothing was stored."), QMessageBox::Ok);
    modal_runner::exec(&box);
    return true;
}

void database_dialog::on_text_entry_textEdited(const QString& text)
{
    // filter_list_rows selects the first row still shown, so the buttons follow that selection.
    filter_list_rows(ui_->db_list, text);
}

void database_dialog::on_db_list_itemSelectionChanged()
{
    const bool selected = !ui_->db_list->selectedItems().isEmpty();
    ui_->load_btn->setEnabled(selected);
    ui_->delete_btn->setEnabled(selected);
    ui_->replace_btn->setEnabled(selected && to_save_.is_valid());
    // Copy takes the selected row, or to_save_ when none is selected.
    ui_->copy_btn->setEnabled(selected || to_save_.is_valid());
}

void database_dialog::on_db_list_itemDoubleClicked(QListWidgetItem* item)
{
    accept_with(rows_[ui_->db_list->row(item)]);
}

void database_dialog::on_load_btn_clicked()
{
    const int row = selected_row();
    if (row != -1)
        accept_with(rows_[row]);
}

void database_dialog::on_save_btn_clicked()
{
    // Proposes the record's own name, or the search text when the record has none.
    const QString proposed = to_save_.name.isEmpty() ? ui_->text_entry->text() : to_save_.name;
    bool ok = false;
    const QString name = modal_runner::get_text(nullptr, QStringLiteral("Database name"),
                                                QStringLiteral("Enter name:"), proposed, &ok);
    // Cancelling the prompt or entering an empty name stores nothing.
    if (!ok || name.isEmpty())
        return;
    settings_record saved = to_save_;
    saved.name = name;
    // A new row must fit in what the current listing has left.
    if (refused(saved, room_))
        return;
    // The result carries the new row id that insert_record returned.
    saved.id = insert_record(table_, saved);
    accept_with(saved);
}

void database_dialog::on_replace_btn_clicked()
{
    const int row = selected_row();
    if (row == -1)
        return;
    settings_record replaced = to_save_;
    replaced.id = rows_[row].id;
    // Scales and layouts carry no name of their own: keep the row's.
    if (replaced.name.isEmpty())
        replaced.name = rows_[row].name;
    // The replaced row gives back what it took of the listing.
    if (refused(replaced, room_ + listing_charge(rows_[row], table_)))
        return;
    update_record(table_, replaced);
    accept_with(replaced);
}

void database_dialog::on_delete_btn_clicked()
{
    const int row = selected_row();
    if (row == -1)
        return;
    delete_record(table_, rows_[row]);
    // Reloading gives the deleted row's charge back to room_ and leaves nothing selected.
    reload_contents();
}

void database_dialog::on_copy_btn_clicked()
{
    const int row = selected_row();
    const settings_record& record = row == -1 ? to_save_ : rows_[row];
    QGuiApplication::clipboard()->setText(wrap_record_text(encode_record(record, table_)),
                                          QClipboard::Clipboard);
    // Rejecting means the caller applies nothing after a copy.
    reject();
}

void database_dialog::on_paste_btn_clicked()
{
    QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    // Drops the line feeds that wrap_record_text inserts.
    text.remove(QLatin1Char('\n'));
    settings_record pasted;
    // A paste that does not decode with this table's tag, or that fails the caller's check, is
    // ignored and the dialog stays open.
    if (decode_record(pasted, text, table_) && (!usable_ || usable_(pasted)))
        accept_with(pasted);
}

void database_dialog::on_cancel_btn_clicked()
{
    reject();
}

QString wrap_record_text(const QString& text)
{
    constexpr qsizetype line_length = 39;
    // Built by appending: inserting into the text would move its tail at every line.
    QString wrapped;
    // Reserves the exact size: 80 characters give 3 line feeds, and 80 + 80/39 + 1 = 83.
    wrapped.reserve(text.size() + text.size() / line_length + 1);
    // An empty text yields an empty result. For 80 characters the chunks are 39, 39 and 2.
    for (qsizetype at = 0; at < text.size(); at += line_length)
    {
        wrapped += QLatin1Char('\n');
        wrapped += QStringView(text).mid(at, line_length);
    }
    return wrapped;
}
