#pragma once

#include "datalogs/zmdatalog.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcustomplot.h>

#include <memory>

namespace Ui
{
class chart_config_item;
}

// The series colours, in the order a new series takes them.
const QList<QColor>& chart_palette();
// The ends the automatic range chooses from, ascending.
const QList<double>& chart_range_steps();

// The automatic value range of a column: (0, d) for values that are never
// negative, else symmetric, both ends taken from chart_range_steps. NaN values
// count for nothing; an empty column gives (0, 0.01).
struct chart_range
{
    double lower;
    double upper;
};
chart_range chart_auto_range(const QList<double>& values);

// One series of the series editor: its colour, column and value range, applied to
// the graph and its value axis at once. Both belong to the plot; once either is gone
// the row changes nothing.
class chart_config_item : public QWidget
{
    Q_OBJECT
public:
    chart_config_item(QCPGraph* graph, zmdatalog* log, QWidget* parent = nullptr);
    ~chart_config_item() override;

    QCPGraph* get_graph() const { return graph_; }
    QCPAxis* get_value_axis() const { return value_axis_; }

    void set_color_index(int index);
    void next_color();
    int get_color_index() const { return color_index_; }
    QColor get_color() const;

signals:
    void item_delete_request(chart_config_item* row);

public slots:
    void column_selected(const QString& column);

private slots:
    void on_range_low_box_valueChanged(double value);
    void on_range_high_box_valueChanged(double value);
    void on_calc_btn_clicked();
    void on_color_btn_clicked();
    void on_delete_btn_clicked();

private:
    void apply_range();

    QPointer<QCPAxis> value_axis_; // owned by the plot
    QPointer<QCPGraph> graph_;     // owned by the plot
    std::unique_ptr<Ui::chart_config_item> ui_;
    QPointer<zmdatalog> log_; // owned by its datalog module
    int color_index_ = 0;
};

// Gives a series its colour: the axis label, tick labels and tick marks, and the
// graph's line.
void apply_series_color(QCPAxis* axis, QCPGraph* graph, const QColor& color);

// Binds a series to a log column. The graph keeps the whole name beside it, for binding
// and records; the plot measures the graph's name and the axis label on every redraw, so
// those get the name cut.
void set_series_column(QCPGraph* graph, const QString& column);
// The whole name of the column a series is bound to; empty for none.
QString series_column(const QCPGraph* graph);
