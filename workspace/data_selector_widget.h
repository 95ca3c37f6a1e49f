#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QListWidgetItem;

namespace Ui
{
class data_selector_widget;
}

// Modal list of names with a word search; OK returns the chosen name.
class data_selector_widget : public QDialog
{
    Q_OBJECT
public:
    data_selector_widget(const QString& title, const QStringList& entries, QWidget* parent = nullptr);
    ~data_selector_widget() override;

    // Read after the dialog was accepted.
    QString chosen_entry() const { return chosen_entry_; }
    int chosen_row() const { return chosen_row_; }

private slots:
    void on_element_search_textEdited(const QString& text);
    void on_element_list_itemSelectionChanged();
    void on_element_list_itemDoubleClicked(QListWidgetItem* item);
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();

private:
    QStringList entries_; // whole; the list shows them cut to the layout budget
    QString chosen_entry_;
    int chosen_row_ = -1;
    std::unique_ptr<Ui::data_selector_widget> ui_;
};
