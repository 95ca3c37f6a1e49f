#pragma once

#include "charts/chart_element_dialog.h"
#include "datalogs/zmdatalog.h"
#include "store/settings_record.h"
#include "workspace/module.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace Ui
{
class module_grapher2d;
}

// Charts columns of one loaded log as lines over its time column, or over the
// record number when it has none. Each series is a graph on a value axis of its
// own, bound to its column by set_series_column(); its axis's range and label
// colour are the series' range and colour.
class module_grapher2d : public module
{
    Q_OBJECT
public:
    // `source` is the datalog module to chart; any other kind leaves the chart disabled.
    explicit module_grapher2d(module* source);
    ~module_grapher2d() override;

    // A chart over the same log with the same series, named as a new one.
    module* clone() const override;
    module_kind get_kind() const override;
    zmtablemodel* get_model() const override;

    settings_record to_record() const;
    // False when COUNT is over the series budget (no series is built), or when a
    // series record is missing or out of order (the series read before it stay).
    bool from_record(const settings_record& record);
    // Empties the chart and sets it up.
    void reset_plot();
    void load_x_values();

    QCustomPlot* get_plot() const { return plot_; }
    chart_element_dialog* get_editor() const { return editor_; }

public slots:
    // Opens the series editor, or raises the one already open.
    void configure();
    // Loads the data of every series whose column changed since it was loaded.
    void populate_data();
    // The log changed: reloads the X values and every series.
    void source_data_changed();

private slots:
    void on_data_btn_clicked();
    void on_database_btn_clicked();

private:
    void populate_once();
    void load_series(QCPGraph* graph, int col);
    void remove_series();
    void forget_loaded_columns();

    QPointer<zmdatalog> log_;     // owned by the source module
    QCustomPlot* plot_ = nullptr; // part of the form
    // The keys in plot order: the finite X values, ascending.
    QList<double> x_values_;
    // The log record of each key; empty when key i is record i.
    QList<int> x_rows_;
    bool x_loaded_ = false;
    std::unique_ptr<Ui::module_grapher2d> ui_;
    QPointer<module> source_;
    QPointer<chart_element_dialog> editor_; // deleted with the chart
    bool stale_ = false;                    // the log changed: X values and loaded columns no longer hold
    bool populating_ = false;
    bool populate_again_ = false;
};
