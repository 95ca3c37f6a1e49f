/*
 * Sets the load options for log files and previews them live on one file. Each widget change calls
 * refresh_log(), which applies the options to preview_log_ through apply_format() with a line
 * limit, loads the preview file and shows either success or the errors. restore_format() fills the
 * widgets from the stored record while restoring_ holds back refreshes; the constructor then runs
 * one refresh itself. Accepting stores the options as text under the config key through
 * encode_format().
 */
#include "datalogmodule/datalog_load_dialog.h"

#include "datalogs/zmdatalog.h"
#include "store/database.h"
#include "store/settings_record.h"
#include "ui_datalog_load_dialog.h"

#include <QScopedValueRollback>

namespace
{
const QString config_key = QStringLiteral("LAST_DATALOG_FORMAT");
const QString record_tag = QStringLiteral("DATALOGCONFIG");
constexpr int tab_separator = 9;
constexpr int comma_separator = 44;
// Data lines the preview reads beyond the first one.
constexpr int preview_lines = 20;
} // namespace

datalog_load_dialog::datalog_load_dialog(const QString& preview_path, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::datalog_load_dialog>()), preview_path_(preview_path),
      preview_log_(std::make_unique<zmdatalog>())
{
    ui_->setupUi(this);
    // OK stays off until a preview loads.
    ui_->ok_btn->setEnabled(false);

    const QString stored = get_config(config_key, QString()).toString();
    // An empty stored value, as on first use, keeps the form's defaults.
    if (!stored.isEmpty())
        restore_format(stored);

    ui_->renderer->set_model(preview_log_.get());
    refresh_log();
}

datalog_load_dialog::~datalog_load_dialog()
{
    // preview_log_ is destroyed with the members, before the renderer, a child widget deleted by
    // the base class, so the renderer is detached first.
    ui_->renderer->set_model(nullptr);
}

void datalog_load_dialog::apply_format(zmdatalog& log, bool preview) const
{
    const int data_line = ui_->data_line_box->value();
    log.set_format(ui_->tsv_box->isChecked() ? char(tab_separator) : char(comma_separator),
                   ui_->header_line_box->value(), data_line, ui_->shitty_datalog->isChecked(),
                   ui_->boolean_translate_btn->isChecked(), preview ? data_line + preview_lines : -1,
                   ui_->timeref_btn->column());
}

QString datalog_load_dialog::encode_format() const
{
    settings_record record;
    // The column names from the last successful preview.
    record.set_value(QStringLiteral("COL_LIST"), preview_columns_);
    record.set_value(QStringLiteral("SEP"), ui_->tsv_box->isChecked() ? tab_separator : comma_separator);
    record.set_value(QStringLiteral("HEADER_ROW"), ui_->header_line_box->value());
    record.set_value(QStringLiteral("DATA_LINE"), ui_->data_line_box->value());
    record.set_value(QStringLiteral("TIME_COL"), ui_->timeref_btn->column());
    record.set_value(QStringLiteral("SHITTY_CSV"), ui_->shitty_datalog->isChecked());
    record.set_value(QStringLiteral("BOOLEAN"), ui_->boolean_translate_btn->isChecked());
    return encode_record(record, record_tag);
}

bool datalog_load_dialog::restore_format(const QString& text)
{
    settings_record record;
    if (!decode_record(record, text, record_tag))
        return false;

    const int separator = record.get_value(QStringLiteral("SEP")).toInt();
    // restoring_ keeps each widget signal below from starting a refresh; the constructor runs one
    // afterwards.
    restoring_ = true;
    // Any other value, as a missing key's 0, leaves the separator buttons as they are.
    if (separator == comma_separator)
        ui_->csv_box->setChecked(true);
    else if (separator == tab_separator)
        ui_->tsv_box->setChecked(true);
    ui_->header_line_box->setValue(record.get_value(QStringLiteral("HEADER_ROW")).toInt());
    // The box clamps to its range, so a missing or zero data line becomes 1.
    ui_->data_line_box->setValue(record.get_value(QStringLiteral("DATA_LINE")).toInt());
    ui_->timeref_btn->set_column(record.get_value(QStringLiteral("TIME_COL")).toString());
    ui_->shitty_datalog->setChecked(record.get_value(QStringLiteral("SHITTY_CSV")).toBool());
    ui_->boolean_translate_btn->setChecked(record.get_value(QStringLiteral("BOOLEAN")).toBool());
    restoring_ = false;
    return true;
}

void datalog_load_dialog::refresh_log()
{
    if (restoring_)
        return;
    // A request from inside preview() only sets the flag; the loop below then runs preview() again
    // with the widgets as they are then.
    if (refreshing_)
    {
        refresh_pending_ = true;
        return;
    }
    // Clears refreshing_ again on any exit from this method.
    const QScopedValueRollback<bool> running(refreshing_, true);
    do
    {
        refresh_pending_ = false;
        preview();
    } while (refresh_pending_);
}

void datalog_load_dialog::preview()
{
    apply_format(*preview_log_, true);
    if (preview_log_->load_file(preview_path_))
    {
        ui_->ok_btn->setEnabled(true);
        ui_->status->setText(QStringLiteral("Load OK"));
        ui_->timeref_btn->set_columns_from_log(*preview_log_);
        // Only a successful load updates the time column choices and the names encode_format()
        // stores; a failed load keeps the earlier ones.
        preview_columns_ = preview_log_->get_column_names(false);
    }
    else
    {
        ui_->status->setText(preview_log_->get_errors().join(QLatin1Char('\n')));
        ui_->ok_btn->setEnabled(false);
    }
    // The renderer re-reads the preview table whatever the outcome.
    ui_->renderer->geometry_changed();
}

void datalog_load_dialog::on_cancel_btn_clicked()
{
    reject();
}

void datalog_load_dialog::on_ok_btn_clicked()
{
    // Stored before accept(), so the next dialog starts from these options.
    set_config(config_key, encode_format());
    accept();
}

void datalog_load_dialog::on_csv_box_toggled(bool checked)
{
    // A switch toggles both buttons; refreshing only on the one checked runs one preview per
    // switch.
    if (checked)
        refresh_log();
}

void datalog_load_dialog::on_tsv_box_toggled(bool checked)
{
    if (checked)
        refresh_log();
}

void datalog_load_dialog::on_header_line_box_valueChanged(int)
{
    refresh_log();
}

void datalog_load_dialog::on_data_line_box_valueChanged(int)
{
    refresh_log();
}

void datalog_load_dialog::on_boolean_translate_btn_toggled(bool)
{
    refresh_log();
}

void datalog_load_dialog::on_shitty_datalog_toggled(bool)
{
    refresh_log();
}
