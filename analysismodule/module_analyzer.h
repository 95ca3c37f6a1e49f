#pragma once

#include "tables/table_axis.h"
#include "workspace/module.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QAbstractButton;
class settings_record;
class zmanalysis;
class zmdatalog;

namespace Ui
{
class module_analyzer;
}

// The workspace module that analyses logs into a table: every setting goes to its
// analysis and, where it changes the cells, runs the analysis again at once.
class module_analyzer : public module
{
    Q_OBJECT

public:
    // The logs belong to their datalog modules; the workspace deletes this module with them.
    explicit module_analyzer(const QList<zmdatalog*>& sources);
    ~module_analyzer() override;

    // Same sources, settings and view settings, named with " Copy", already run.
    module* clone() const override;
    module_kind get_kind() const override;
    zmtablemodel* get_model() const override;

    // The ANALYSIS record; empty while the analysis is not configured.
    settings_record to_record() const;
    // False, with a message and nothing changed, when the record is over a budget of the
    // analysis or a source log lacks a column it names. The caller runs the analysis.
    bool from_record(const settings_record& record);
    // Decimals worth showing for a column: from the largest magnitude of its first 5000 rows.
    static int estimate_precision(const QString& column, const zmdatalog& log);
    // The axes of an accepted layout; refused when they would ask for too many cells.
    void apply_layout(const table_axis& x, const table_axis& y);

public slots:
    void new_data_selected();
    void configure_layout();
    void source_log_data_changed();
    void refresh_name();
    // One run over the live sources; a run asked for during a run follows it, once.
    void analyze();

private slots:
    void on_config_btn_clicked();
    void on_database_btn_clicked();
    void on_mode_box_currentIndexChanged(int index);
    void on_cut_btn_toggled(bool checked);
    void on_filter_btn_clicked();
    void on_lagfilter_box_valueChanged(double value);
    void on_mincount_box_valueChanged(int value);
    void on_calc_expression_editingFinished();
    void on_avg_btn_toggled(bool checked);
    void on_min_btn_toggled(bool checked);
    void on_max_btn_toggled(bool checked);
    void on_calc_btn_toggled(bool checked);
    void on_count_btn_toggled(bool checked);

private:
    QList<zmdatalog*> live_sources() const;
    void run_once();
    void refresh_filter_button();
    // The display button of a DISPLAY code; nullptr outside 0 to 4.
    QAbstractButton* display_button(int code) const;

    std::unique_ptr<Ui::module_analyzer> ui_;
    QList<QPointer<zmdatalog>> sources_; // not owned; never changed
    std::unique_ptr<zmanalysis> analysis_;
    QString user_name_;
    int saved_precision_ = -1; // the view's precision before Count was checked
    bool running_ = false;
    bool run_pending_ = false;
};
