#pragma once

#include "analysis/analysis_filter.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class filter_config_widget;
class fitted_rows;

namespace Ui
{
class filter_list_widget;
}

// The rows of the filter editor, top to bottom in a scrolling pane, with a button that
// adds a row while the list holds fewer than an analysis can.
class filter_list_widget : public QWidget
{
    Q_OBJECT

public:
    explicit filter_list_widget(const QStringList& column_names, QWidget* parent = nullptr);
    ~filter_list_widget() override;

    void set_filters(const QList<analysis_filter>& filters);
    QList<analysis_filter> get_filters() const;

public slots:
    void remove_filter(filter_config_widget* row);

private slots:
    void on_add_filter_btn_clicked();

private:
    void add_row(filter_config_widget* row);
    void clear_rows();
    bool is_full() const;
    void rows_changed();
    void refresh_add_button();

    std::unique_ptr<Ui::filter_list_widget> ui_;
    QList<filter_config_widget*> rows_; // owned (children), in display order
    QStringList column_names_;
    fitted_rows* fitted_rows_; // owned by the rows' area
};
