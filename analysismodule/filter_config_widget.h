#pragma once

#include "analysis/analysis_filter.h"

#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui
{
class filter_config_widget;
}

// One row of the filter editor: edits a copy of one filter (first column, operator,
// second term as a value or a column).
class filter_config_widget : public QWidget
{
    Q_OBJECT

public:
    explicit filter_config_widget(const QStringList& column_names, QWidget* parent = nullptr);
    filter_config_widget(const analysis_filter& filter, const QStringList& column_names,
                         QWidget* parent = nullptr);
    ~filter_config_widget() override;

    analysis_filter get_filter() const { return filter_; }
    // The widgets from the filter.
    void refresh_ui();

signals:
    void request_removal(filter_config_widget* row);

public slots:
    void change_column_list(const QStringList& names);
    void term1_changed(const QString& column);
    void term2_changed(const QString& column);

private slots:
    void on_delete_btn_clicked();
    void on_term2_static_btn_toggled(bool checked);
    void on_term2_static_valueChanged(double value);
    void on_comparator_currentIndexChanged(int index);

private:
    // Both constructors: the form, the operators, the filter, the names; the pickers last.
    void build(const analysis_filter* existing, const QStringList& names);

    analysis_filter filter_;
    std::unique_ptr<Ui::filter_config_widget> ui_;
    QStringList column_names_;
};
