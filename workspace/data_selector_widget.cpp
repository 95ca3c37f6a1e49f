/*
 * Dialog that keeps the full entries and lists their shortened display names in the same order, so
 * a list row number is also an index into entries_. The search box filters the rows. Each
 * selection change updates the chosen row, the chosen entry and whether OK is enabled. A
 * double-click, or OK with a choice made, accepts the dialog.
 */
#include "workspace/data_selector_widget.h"

#include "seams/matches_all_words.h"
#include "seams/shown_name.h"
#include "ui_data_selector_widget.h"

data_selector_widget::data_selector_widget(const QString& title, const QStringList& entries, QWidget* parent)
    : QDialog(parent), entries_(entries), ui_(std::make_unique<Ui::data_selector_widget>())
{
    ui_->setupUi(this);
    setWindowTitle(title);
    QStringList shown;
    shown.reserve(entries.size());
    for (const QString& entry : entries)
        shown.append(shown_name(entry));
    // Row indexes are used to look up entries_, so rows must keep their order and must not be
    // removed.
    ui_->element_list->addItems(shown);
    ui_->ok_btn->setEnabled(false);
}

data_selector_widget::~data_selector_widget() = default;

void data_selector_widget::on_element_search_textEdited(const QString& text)
{
    filter_list_rows(ui_->element_list, text);
}

void data_selector_widget::on_element_list_itemSelectionChanged()
{
    const QList<QListWidgetItem*> selected = ui_->element_list->selectedItems();
    // With no selection, or more than one selected item, the choice is cleared and OK is disabled.
    if (selected.size() == 1)
    {
        chosen_row_ = ui_->element_list->row(selected.first());
        chosen_entry_ = entries_.at(chosen_row_);
    }
    else
    {
        chosen_entry_.clear();
        chosen_row_ = -1;
    }
    ui_->ok_btn->setEnabled(chosen_row_ != -1);
}

void data_selector_widget::on_element_list_itemDoubleClicked(QListWidgetItem* item)
{
    // The entry comes from the double-clicked item's row, whatever was selected before.
    chosen_entry_ = entries_.at(ui_->element_list->row(item));
    accept();
}

void data_selector_widget::on_ok_btn_clicked()
{
    // Without a choice the click does nothing, even when the slot is called directly.
    if (!chosen_entry_.isEmpty() && chosen_row_ != -1)
        accept();
}

void data_selector_widget::on_cancel_btn_clicked()
{
    reject();
}
