#pragma once

#include "tables/table_axis.h"

#include <QDialog>
#include <QList>
#include <QXmlStreamReader>

#include <memory>

class QListWidgetItem;

namespace Ui
{
class import_xdf_dialog;
}

// Lists the tables of a TunerPro XDF file that have usable breakpoints, filtered by
// words, and hands back the layout of the one chosen.
class import_xdf_dialog : public QDialog
{
    Q_OBJECT
public:
    explicit import_xdf_dialog(QWidget* parent = nullptr);
    ~import_xdf_dialog() override;

    // Read only after the dialog was accepted.
    table_geometry get_selection() const { return selection_; }

    // The tables of the document fed to the reader.
    QList<table_geometry> parse_xdf();

private slots:
    void on_xdf_btn_clicked();
    void on_filter_box_textEdited(const QString& text);
    void on_parameter_list_itemSelectionChanged();
    void on_parameter_list_itemDoubleClicked(QListWidgetItem* item);
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();

private:
    // False, after telling the user, when the file cannot be read as XDF.
    bool read_file(const QString& path);
    void show_tables();

    table_geometry selection_;
    std::unique_ptr<Ui::import_xdf_dialog> ui_;
    QXmlStreamReader reader_;
    QList<table_geometry> tables_;
};
