#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class zmdatalog;

namespace Ui
{
class datalog_load_dialog;
}

// The load options of a set of log files, previewed live on the first of them.
// The options last accepted are stored under LAST_DATALOG_FORMAT and come back
// at construction.
class datalog_load_dialog : public QDialog
{
    Q_OBJECT

public:
    explicit datalog_load_dialog(const QString& preview_path, QWidget* parent = nullptr);
    ~datalog_load_dialog() override;

    // Gives `log` the options of the widgets; a preview stops after a few data lines.
    void apply_format(zmdatalog& log, bool preview) const;
    // The DATALOGCONFIG record of the widgets in text form.
    QString encode_format() const;
    // False, leaving the widgets as they are, when `text` does not decode.
    bool restore_format(const QString& text);

public slots:
    // A refresh asked for while one runs (its progress dialog lets events run) is
    // run once after it, with the options the widgets hold then.
    void refresh_log();

private slots:
    void on_cancel_btn_clicked();
    void on_ok_btn_clicked();
    void on_csv_box_toggled(bool checked);
    void on_tsv_box_toggled(bool checked);
    void on_header_line_box_valueChanged(int);
    void on_data_line_box_valueChanged(int);
    void on_boolean_translate_btn_toggled(bool);
    void on_shitty_datalog_toggled(bool);

private:
    std::unique_ptr<Ui::datalog_load_dialog> ui_;
    QString preview_path_;
    void preview();

    bool restoring_ = false; // stored options are going into the widgets
    bool refreshing_ = false;
    bool refresh_pending_ = false; // asked for during a refresh
    QStringList preview_columns_;
    std::unique_ptr<zmdatalog> preview_log_;
};
