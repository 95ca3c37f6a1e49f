#pragma once

#include "datalogs/zmdatalog.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <qcustomplot.h>

#include <memory>

class chart_config_item;
class fitted_rows;

namespace Ui
{
class chart_element_dialog;
}

// The series editor of a 2D chart: one row per graph of the plot. It works on the
// plot directly, without a copy: adding a row adds a graph on a new value axis,
// deleting a row removes both. Once the plot is gone it changes nothing. It holds no
// more series than a chart record takes.
class chart_element_dialog : public QDialog
{
    Q_OBJECT
public:
    chart_element_dialog(QCustomPlot* plot, zmdatalog* log, QWidget* parent = nullptr);
    ~chart_element_dialog() override;

    const QList<chart_config_item*>& get_rows() const { return rows_; }

public slots:
    void delete_requested(chart_config_item* row);

private slots:
    void on_add_btn_clicked();
    void on_ok_btn_clicked();

private:
    void append_row(chart_config_item* row);
    bool is_full() const;
    void rows_changed();
    void refresh_add_button();

    std::unique_ptr<Ui::chart_element_dialog> ui_;
    QPointer<zmdatalog> log_;        // owned by its datalog module
    QPointer<QCustomPlot> plot_;     // owned by the chart module
    QList<chart_config_item*> rows_; // children of the dialog, in the order shown
    fitted_rows* fitted_rows_;       // owned by the rows' area
};
