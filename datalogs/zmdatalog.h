#pragma once

#include "datalogs/datalog_format.h"
#include "datalogs/log_fields.h"
#include "seams/budgets.h"
#include "tables/zmtablemodel.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

class QIODevice;
class dyncol_list;

// The table model of one loaded log: records (rows) under named columns, first
// the file columns read by load_file, then the dynamic columns calculated from
// them. Created without a parent; whoever creates it deletes it.
class zmdatalog : public zmtablemodel
{
    Q_OBJECT

public:
    zmdatalog();
    // Shares the source's loaded fields, names and dynamic columns; no file, no
    // errors.
    zmdatalog(const zmdatalog& source);
    zmdatalog& operator=(const zmdatalog&) = delete;
    ~zmdatalog() override;

    // zmtablemodel
    table_kind get_table_kind() const override;
    int get_column_count() const override;
    int get_row_count() const override;
    bool has_common_column_width() const override;
    QString get_column_label(int col) const override;
    int get_column_width(int col) const override;
    QString get_x_axis_name() const override;
    QString get_y_axis_name() const override;
    QList<double> get_all_values() const override;
    QString get_cell_text(int row, int col) const override;
    double get_cell_value(int row, int col) const override;

    // max_line -1 means no limit.
    void set_format(char separator, int header_line, int data_line, bool lenient, bool boolean_translation,
                    int max_line, const QString& time_column_name);
    const datalog_format& get_format() const { return format_; }
    void set_log_name(const QString& name);
    QString get_log_name() const { return log_name_; }
    int get_time_column() const { return time_column_; }

    // Reads the file under the load options; on failure get_errors says why. A
    // call made from inside this log's own load (its progress dialog lets events
    // run) is refused: false, and the running load goes on untouched.
    bool load_file(const QString& path);
    bool parse_csv(QIODevice& stream, bool strict, char separator, int max_line, QStringList& errors,
                   quint64 file_size);
    // The texts of the last load, then those of the last dynamic-column pass.
    QStringList get_errors() const { return errors_ + dynamic_errors_; }

    int get_column_index(const QString& name) const;
    QStringList get_column_names(bool file_columns_only) const;
    // One value per record; -1 or another index outside the columns gives an
    // empty list.
    QList<double> get_column_data(int col) const;
    // The same values in place, valid until the log is loaded again or its
    // dynamic columns change; null for an index outside the columns.
    const double* column_numbers(int col) const;
    // The record that lies `lag` later (or earlier) than `row`; -1 when there is
    // none.
    int find_lag_row(int row, double lag) const;

    // Replaces the dynamic columns by those of the list that this log can
    // compute, as many as fit `value_budget` values (columns x records); the
    // texts of get_errors say what was left out. A pass that runs out of memory
    // leaves no dynamic columns and says "Out of memory"; the file columns stay.
    void reload_dynamic_columns(const dyncol_list& list, qint64 value_budget = budgets::dyncol_values);
    // The columns the last reload_dynamic_columns left out past the value budget,
    // by name in list order.
    QStringList get_dropped_dynamic_columns() const { return dropped_dynamic_columns_; }

private:
    bool is_file_column(int col) const { return col >= 0 && col < file_column_count_; }
    bool is_dynamic_column(int col) const
    {
        return col >= 0 && col >= file_column_count_ && col - file_column_count_ < dynamic_names_.size();
    }
    void clear_fields();
    void clear_dynamic_columns();
    void index_names();

    int time_column_ = -1;
    bool loading_ = false; // load_file is running
    QString log_name_;
    QStringList errors_;
    std::unique_ptr<QFile> file_;
    // The stored fields: the header texts, every data field's text and the
    // numbers of each column. Shared with copies; a load builds a new one.
    std::shared_ptr<const log_fields> fields_;
    QList<int> widths_;
    int file_column_count_ = -1;
    int record_count_ = -1; // complete records of the stored fields; -1 = not loaded
    datalog_format format_;
    QStringList names_;
    QHash<QString, int> name_index_;
    QList<QList<double>> dynamic_values_;
    QStringList dynamic_names_;
    QList<int> dynamic_widths_;
    QStringList dynamic_errors_;          // of the last reload_dynamic_columns
    QStringList dropped_dynamic_columns_; // of the last reload_dynamic_columns
};

// The column names, file and dynamic, that every given log has, in the order of
// their first appearance.
QStringList get_common_columns(const QList<zmdatalog*>& logs);
