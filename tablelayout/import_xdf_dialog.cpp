/*
 * Lets the user pick an XDF file, feeds its decoded text to the member XML reader, and lists each
 * parsed table with its index into tables_ stored on the list item. Choosing a row, by selection
 * and OK or by a double click, copies that table into selection_, which the caller reads after
 * acceptance. The folder of the last file opened is kept in the configuration.
 */
#include "tablelayout/import_xdf_dialog.h"

#include "seams/budgets.h"
#include "seams/matches_all_words.h"
#include "seams/modal_runner.h"
#include "seams/shown_name.h"
#include "store/database.h"
#include "tablelayout/xdf_reader.h"
#include "ui_import_xdf_dialog.h"
#include "workspace/module.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace
{
const QString last_dir_key = QStringLiteral("LAST_XDF_DIR");
}

import_xdf_dialog::import_xdf_dialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::import_xdf_dialog>())
{
    ui_->setupUi(this);
    // Stays off until exactly one row is selected.
    ui_->ok_btn->setEnabled(false);
}

import_xdf_dialog::~import_xdf_dialog() = default;

QList<table_geometry> import_xdf_dialog::parse_xdf()
{
    return ::parse_xdf(reader_);
}

void import_xdf_dialog::on_xdf_btn_clicked()
{
    // Empty when nothing was stored yet, which leaves the starting folder to the file dialog.
    const QString dir = get_config(last_dir_key, QVariant()).toString();
    const QString path = modal_runner::get_open_file_name(nullptr, QStringLiteral("Select definition file"),
                                                          dir, QStringLiteral("TunerPro (*.xdf)"),
                                                          QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    // read_file has already told the user; the button and list keep the previous file's.
    if (!read_file(path))
        return;
    show_name_on(ui_->xdf_btn, QFileInfo(path).baseName());
    show_tables();
}

bool import_xdf_dialog::read_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        module::show_error(QStringLiteral("Could not open file: ") + file.errorString());
        return false;
    }
    // Saved as soon as the file opens, even when it then fails to read as XDF.
    set_config(last_dir_key, QFileInfo(path).absolutePath());
    const QString failure = QStringLiteral("Could not read XDF file: ");
    // Read one byte past the limit, so that a file that is not a plain file is bounded too.
    const QByteArray data =
        file.size() > budgets::xdf_bytes ? QByteArray() : file.read(budgets::xdf_bytes + 1);
    if (file.size() > budgets::xdf_bytes || data.size() > budgets::xdf_bytes)
    {
        module::show_error(failure + QStringLiteral("file larger than 64 MB"));
        return false;
    }
    const xdf_text decoded = decode_xdf(data);
    if (!decoded.error.isEmpty())
    {
        module::show_error(failure + decoded.error);
        return false;
    }
    // Drops the previous document and any error it left, so hasError below speaks only of this
    // file.
    reader_.clear();
    reader_.addData(decoded.text);
    QList<table_geometry> read = parse_xdf();
    if (reader_.hasError())
    {
        module::show_error(failure + reader_.errorString() +
                           QStringLiteral(" (line %1)").arg(reader_.lineNumber()));
        return false;
    }
    // Replaced only on success, so a bad file leaves the previous tables in place.
    tables_ = std::move(read);
    return true;
}

void import_xdf_dialog::show_tables()
{
    QListWidget* list = ui_->parameter_list;
    list->clear();
    for (qsizetype i = 0; i < tables_.size(); ++i)
    {
        auto* item =
            new QListWidgetItem(shown_name(tables_[i].name) + QLatin1Char(' ') + tables_[i].size_text());
        // The row keeps its table index, so row order and filtering need not match tables_.
        item->setData(Qt::UserRole, int(i));
        list->addItem(item);
    }
}

void import_xdf_dialog::on_filter_box_textEdited(const QString& text)
{
    filter_list_rows(ui_->parameter_list, text);
}

void import_xdf_dialog::on_parameter_list_itemSelectionChanged()
{
    const QList<QListWidgetItem*> selected = ui_->parameter_list->selectedItems();
    ui_->ok_btn->setEnabled(selected.size() == 1);
    // With no row or several rows, selection_ keeps its last value; OK is disabled then.
    if (selected.size() == 1)
        selection_ = tables_.value(selected.first()->data(Qt::UserRole).toInt());
}

void import_xdf_dialog::on_parameter_list_itemDoubleClicked(QListWidgetItem* item)
{
    // A double click accepts even while OK is disabled.
    selection_ = tables_.value(item->data(Qt::UserRole).toInt());
    accept();
}

void import_xdf_dialog::on_ok_btn_clicked()
{
    accept();
}

void import_xdf_dialog::on_cancel_btn_clicked()
{
    reject();
}
