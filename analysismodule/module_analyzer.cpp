/*
 * Workspace module that turns a set of logs into an analysis table shown by the renderer. Each
 * control's slot writes its setting into the owned analysis and usually calls analyze, which
 * reruns over the logs still alive and reports errors. Records move the settings in and out:
 * from_record first checks them on a trial analysis and every live log, then loads them and syncs
 * the controls with their signals blocked. The running_ and run_pending_ flags turn nested
 * requests into one extra run.
 */
#include "analysismodule/module_analyzer.h"

#include "analysis/zmanalysis.h"
#include "analysismodule/filter_list_dialog.h"
#include "datalogs/zmdatalog.h"
#include "seams/modal_runner.h"
#include "seams/wait_cursor.h"
#include "store/database_dialog.h"
#include "store/settings_record.h"
#include "tablelayout/table_config_dialog.h"
#include "ui_module_analyzer.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <cmath>
#include <limits>

namespace
{
// Tag of the saved record; the analysis and renderer settings are stored under the two keys below.
const QString record_table = QStringLiteral("ANALYSIS");
const QString key_analysis = QStringLiteral("ANL");
const QString key_render = QStringLiteral("RENDER");
// Caps the rows read by estimate_precision, so a long log costs no more than this many cells.
constexpr int precision_sample_rows = 5000;

} // namespace

module_analyzer::module_analyzer(const QList<zmdatalog*>& logs) : ui_(std::make_unique<Ui::module_analyzer>())
{
    ui_->setupUi(this);
    set_icon(QStringLiteral("share_icon&16.png"));
    // Held as QPointer, so a deleted log reads back as null and live_sources drops it.
    for (zmdatalog* log : logs)
        sources_.append(log);
    // Only columns that every log has are offered.
    ui_->data_selector->set_columns(get_common_columns(logs));
    analysis_ = std::make_unique<zmanalysis>();
    ui_->calc_err->hide();
    ui_->mode_box->setCurrentIndex(analysis_->get_method());
    ui_->cut_btn->setChecked(true);
    connect(ui_->data_selector, &column_button::changed, this, &module_analyzer::new_data_selected);
    ui_->renderer->set_model(analysis_.get());
    for (zmdatalog* log : logs)
    {
        // A change of either cells or shape in any source log reruns the analysis.
        connect(log, &zmtablemodel::data_changed, this, &module_analyzer::source_log_data_changed);
        connect(log, &zmtablemodel::geometry_changed, this, &module_analyzer::source_log_data_changed);
    }
}

// Members are destroyed in reverse order, so analysis_ would go before ui_; resetting it by hand
// after detaching keeps the renderer from holding a deleted model.
module_analyzer::~module_analyzer()
{
    // The view lets go of the analysis before the analysis goes.
    ui_->renderer->set_model(nullptr);
    analysis_.reset();
}

module* module_analyzer::clone() const
{
    auto* copy = new module_analyzer(live_sources());
    // The copy gets the dependants too; the workspace's clone command clears them again.
    copy->copy_dependants(this);
    // An unconfigured module has no record to load, and nothing to complain about.
    if (analysis_->is_configured())
        copy->from_record(to_record());
    copy->set_name(get_name() + QStringLiteral(" Copy"));
    copy->analyze();
    return copy;
}

module_kind module_analyzer::get_kind() const
{
    return module_kind::table;
}

zmtablemodel* module_analyzer::get_model() const
{
    return analysis_.get();
}

QList<zmdatalog*> module_analyzer::live_sources() const
{
    QList<zmdatalog*> live;
    for (const QPointer<zmdatalog>& log : sources_)
        if (log)
            live.append(log.data());
    return live;
}

void module_analyzer::analyze()
{
    // A call made while a run is under way, such as a log signal delivered by processEvents in
    // run_once, only marks one more pass. Several such calls still give a single extra pass.
    if (running_)
    {
        run_pending_ = true;
        return;
    }
    // Restores running_ to false when the loop ends, also when run_once leaves by an exception.
    const QScopedValueRollback<bool> guard(running_, true);
    do
    {
        run_pending_ = false;
        run_once();
    } while (run_pending_);
}

void module_analyzer::run_once()
{
    // An unconfigured analysis is skipped silently, with no cursor and no message.
    if (!analysis_->is_configured())
        return;
    QStringList errors;
    {
        const wait_cursor cursor;
        // Once, so that the cursor shows; input waits until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        analysis_->analyze(live_sources());
        errors = analysis_->get_errors();
    }
    if (!errors.isEmpty())
        show_error(QStringLiteral("Analysis errors:\n") + errors.join(QLatin1Char('\n')));
}

int module_analyzer::estimate_precision(const QString& column, const zmdatalog& log)
{
    const int col = log.find_column(column);
    if (col < 0)
        return 0;
    // Starts at the smallest positive double, so no rows, all zeros or all NaN give 3 decimals.
    double largest = std::numeric_limits<double>::min();
    const int rows = std::min(log.get_row_count(), precision_sample_rows);
    for (int row = 0; row < rows; ++row)
    {
        const double v = std::fabs(log.get_cell_value(row, col));
        if (v > largest) // NaN leaves it
            largest = v;
    }
    // Example: a largest magnitude of 42.7 falls below 100 but not 10, giving 1 decimal; 250 gives
    // 0.
    if (largest < 1)
        return 3;
    if (largest < 10)
        return 2;
    if (largest < 100)
        return 1;
    return 0;
}

void module_analyzer::new_data_selected()
{
    if (ui_->data_selector->is_set())
    {
        const QString column = ui_->data_selector->column();
        analysis_->set_data_column(column);
        int precision = 0;
        // The most decimals any log asks for wins, so small values in one log are not rounded away
        // by another.
        for (const zmdatalog* log : live_sources())
            precision = std::max(precision, estimate_precision(column, *log));
        ui_->renderer->set_precision(precision);
    }
    else
    {
        analysis_->set_data_column(QString());
    }
    refresh_name();
    analyze();
}

void module_analyzer::refresh_name()
{
    if (!user_name_.isEmpty())
    {
        set_name(user_name_);
        return;
    }
    const QString y_name = analysis_->get_y_axis_name();
    if (y_name.isEmpty())
    {
        set_name(QString());
        return;
    }
    const QString value = analysis_->get_data_column();
    // Example: column RPM in a 3D table with axes MAP and Load gives "RPM", " VS MAP" and " VS
    // Load" on three lines. A missing column shows as "?", and an empty y-axis name leaves the
    // module unnamed.
    QString name = (value.isEmpty() ? QStringLiteral("?") : value) + QLatin1Char('\n');
    if (analysis_->get_table_kind() == table_kind::table_3d)
        name += QStringLiteral(" VS ") + analysis_->get_x_axis_name() + QLatin1Char('\n');
    name += QStringLiteral(" VS ") + y_name;
    set_name(name);
}

void module_analyzer::on_config_btn_clicked()
{
    configure_layout();
}

void module_analyzer::configure_layout()
{
    table_config_dialog dialog(live_sources());
    dialog.set_axes(analysis_->get_x_axis(), analysis_->get_y_axis());
    // Rejecting the dialog leaves the axes as they were.
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return;
    apply_layout(dialog.get_x_axis(), dialog.get_y_axis());
}

void module_analyzer::apply_layout(const table_axis& x, const table_axis& y)
{
    // Breakpoints may come from pasted text or definition files: bound the cells like a record's.
    const QString refusal = zmanalysis::layout_refusal(x, y);
    // A refused layout is reported and changes nothing: the axes, name and table stay as they
    // were.
    if (!refusal.isEmpty())
    {
        show_error(refusal);
        return;
    }
    analysis_->set_axes(x, y);
    refresh_name();
    analyze();
}

void module_analyzer::on_filter_btn_clicked()
{
    filter_list_dialog dialog(get_common_columns(live_sources()), analysis_->get_filters());
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return;
    analysis_->set_filters(dialog.get_result());
    // The button shows the count, for example "Filters (3)" after three filters are accepted.
    refresh_filter_button();
    analyze();
}

void module_analyzer::refresh_filter_button()
{
    ui_->filter_btn->setText(QStringLiteral("Filters (%1)").arg(analysis_->get_filters().size()));
}

void module_analyzer::on_mode_box_currentIndexChanged(int index)
{
    analysis_->set_method(index);
    analyze();
}

void module_analyzer::on_cut_btn_toggled(bool checked)
{
    analysis_->set_strict_range(checked);
    analyze();
}

void module_analyzer::on_lagfilter_box_valueChanged(double value)
{
    analysis_->set_lag(value);
    analyze();
}

void module_analyzer::on_mincount_box_valueChanged(int value)
{
    analysis_->set_minimum_count(value);
    analyze();
}

void module_analyzer::on_calc_expression_editingFinished()
{
    // On success, checking the calc button switches the display through on_calc_btn_toggled.
    if (analysis_->set_equation(ui_->calc_expression->text()))
    {
        ui_->calc_err->hide();
        ui_->calc_btn->setEnabled(true);
        ui_->calc_btn->setChecked(true);
        return;
    }
    ui_->calc_err->setText(analysis_->get_errors().join(QLatin1Char('\n')));
    ui_->calc_err->show();
    ui_->calc_btn->setEnabled(false);
    // A refused expression disables calc and falls back to averages through on_avg_btn_toggled.
    ui_->avg_btn->setChecked(true);
}

void module_analyzer::on_avg_btn_toggled(bool checked)
{
    if (checked)
        analysis_->set_display_mode(QStringLiteral("AVG"));
}

void module_analyzer::on_min_btn_toggled(bool checked)
{
    if (checked)
        analysis_->set_display_mode(QStringLiteral("MIN"));
}

void module_analyzer::on_max_btn_toggled(bool checked)
{
    if (checked)
        analysis_->set_display_mode(QStringLiteral("MAX"));
}

void module_analyzer::on_calc_btn_toggled(bool checked)
{
    if (checked)
        analysis_->set_display_mode(QStringLiteral("CALC"));
}

void module_analyzer::on_count_btn_toggled(bool checked)
{
    if (checked)
    {
        // Counts are whole numbers, so the view drops to 0 decimals and keeps the old value for
        // when Count is left.
        saved_precision_ = ui_->renderer->get_precision();
        ui_->renderer->set_precision(0);
        analysis_->set_display_mode(QStringLiteral("COUNT"));
    }
    else if (saved_precision_ != -1)
    {
        ui_->renderer->set_precision(saved_precision_);
    }
}

void module_analyzer::source_log_data_changed()
{
    analyze();
}

void module_analyzer::on_database_btn_clicked()
{
    database_dialog browser(record_table, to_record(), &zmtablewidget::reads_view_of);
    if (modal_runner::exec(&browser) != QDialog::Accepted)
        return;
    // A decoded record gets its run here, because from_record leaves running to its caller.
    if (from_record(browser.get_result_record()))
        analyze();
    else
        show_error(QStringLiteral("Could not decode analysis."));
}

settings_record module_analyzer::to_record() const
{
    settings_record record;
    // The name and both sub-records are written only for a configured analysis; otherwise the
    // record stays default.
    if (!analysis_->is_configured())
        return record;
    record.name = user_name_;
    record.tag = record_table;
    record.set_record(key_analysis, analysis_->to_record());
    record.set_record(key_render, ui_->renderer->to_record());
    return record;
}

QAbstractButton* module_analyzer::display_button(int code) const
{
    switch (code)
    {
    case zmanalysis::display_min:
        return ui_->min_btn;
    case zmanalysis::display_max:
        return ui_->max_btn;
    case zmanalysis::display_avg:
        return ui_->avg_btn;
    case zmanalysis::display_count:
        return ui_->count_btn;
    case zmanalysis::display_calc:
        return ui_->calc_btn;
    default:
        return nullptr;
    }
}

bool module_analyzer::from_record(const settings_record& record)
{
    // The analysis' own settings; the renderer's are read from the same record further down.
    const settings_record settings = record.get_record(key_analysis);
    // Budgets, then every named column in every log, checked before anything changes.
    zmanalysis trial;
    if (!trial.from_record(settings))
    {
        show_error(trial.get_errors().join(QLatin1Char('\n')));
        return false;
    }
    for (const zmdatalog* log : live_sources())
    {
        if (!trial.resolve_columns(*log))
        {
            show_error(QStringLiteral("Refactoring your selection failed due to missing columns.\n"
                                      "This will be a feature improvement later on.  Cancelling."));
            return false;
        }
    }
    // Reached only when the trial passed every check, so the real analysis takes the same
    // settings.
    analysis_->from_record(settings);

    // The blockers last until the method returns, so the value and selection changes below do not
    // each start a run or reset the precision through new_data_selected.
    const QSignalBlocker block_lag(ui_->lagfilter_box);
    const QSignalBlocker block_count(ui_->mincount_box);
    const QSignalBlocker block_column(ui_->data_selector);
    const QSignalBlocker block_method(ui_->mode_box);
    const QSignalBlocker block_range(ui_->cut_btn);

    // The restored expression is shown unchecked; a refusal of an earlier one no longer applies.
    ui_->calc_err->hide();
    ui_->calc_btn->setEnabled(true);
    // An unknown display shows averages, in the analysis as on the buttons.
    int display = analysis_->get_display_code();
    if (!display_button(display))
        display = zmanalysis::display_avg;
    // The buttons are not blocked, so checking one also goes through its toggled slot.
    display_button(display)->setChecked(true);
    // Indexed by the display code, so this order must follow the codes 0 to 4 that display_button
    // accepts.
    static const char* const display_names[] = {"MIN", "MAX", "AVG", "COUNT", "CALC"};
    analysis_->set_display_mode(QString::fromLatin1(display_names[display]));

    // The boxes clamp and round; the analysis keeps what they show.
    const double lag = analysis_->get_lag();
    // A NaN lag is shown, and then kept, as 0.
    ui_->lagfilter_box->setValue(std::isnan(lag) ? 0.0 : lag);
    analysis_->set_lag(ui_->lagfilter_box->value());
    ui_->mincount_box->setValue(analysis_->get_minimum_count());
    analysis_->set_minimum_count(ui_->mincount_box->value());

    ui_->data_selector->set_column(analysis_->get_data_column());
    // The precision comes from the saved render settings, not from a new estimate.
    ui_->renderer->from_record(record.get_record(key_render));
    ui_->mode_box->setCurrentIndex(analysis_->get_method());
    ui_->cut_btn->setChecked(analysis_->get_strict_range());
    ui_->calc_expression->setText(analysis_->get_equation());
    // The record's name becomes the user name, which refresh_name prefers over a derived name.
    user_name_ = record.name;
    // A pasted record has no name: the module names itself after what it analyses.
    refresh_name();
    refresh_filter_button();
    return true;
}
