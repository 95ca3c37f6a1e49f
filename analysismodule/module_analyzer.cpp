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
const QString record_table = QStringLiteral("ANALYSIS");
const QString key_analysis = QStringLiteral("ANL");
const QString key_render = QStringLiteral("RENDER");
constexpr int precision_sample_rows = 5000;

} // namespace

module_analyzer::module_analyzer(const QList<zmdatalog*>& logs) : ui(std::make_unique<Ui::module_analyzer>())
{
    ui->setupUi(this);
    set_icon(QStringLiteral("share_icon&16.png"));
    for (zmdatalog* log : logs)
        sources.append(log);
    ui->data_selector->set_columns(get_common_columns(logs));
    analysis = std::make_unique<zmanalysis>();
    ui->calc_err->hide();
    ui->mode_box->setCurrentIndex(analysis->get_method());
    ui->cut_btn->setChecked(true);
    connect(ui->data_selector, &column_button::changed, this, &module_analyzer::new_data_selected);
    ui->renderer->set_model(analysis.get());
    for (zmdatalog* log : logs)
    {
        connect(log, &zmtablemodel::data_changed, this, &module_analyzer::source_log_data_changed);
        connect(log, &zmtablemodel::geometry_changed, this, &module_analyzer::source_log_data_changed);
    }
}

module_analyzer::~module_analyzer()
{
    // The view lets go of the analysis before the analysis goes.
    ui->renderer->set_model(nullptr);
    analysis.reset();
}

module* module_analyzer::clone() const
{
    auto* copy = new module_analyzer(live_sources());
    copy->copy_dependants(this);
    // An unconfigured module has no record to load, and nothing to complain about.
    if (analysis->is_configured())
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
    return analysis.get();
}

QList<zmdatalog*> module_analyzer::live_sources() const
{
    QList<zmdatalog*> live;
    for (const QPointer<zmdatalog>& log : sources)
        if (log)
            live.append(log.data());
    return live;
}

void module_analyzer::analyze()
{
    if (running)
    {
        run_pending = true;
        return;
    }
    const QScopedValueRollback<bool> guard(running, true);
    do
    {
        run_pending = false;
        run_once();
    } while (run_pending);
}

void module_analyzer::run_once()
{
    if (!analysis->is_configured())
        return;
    QStringList errors;
    {
        const wait_cursor cursor;
        // Once, so that the cursor shows; input waits until the run is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        analysis->analyze(live_sources());
        errors = analysis->get_errors();
    }
    if (!errors.isEmpty())
        show_error(QStringLiteral("Analysis errors:\n") + errors.join(QLatin1Char('\n')));
}

int module_analyzer::estimate_precision(const QString& column, const zmdatalog& log)
{
    const int col = log.find_column(column);
    if (col < 0)
        return 0;
    double largest = std::numeric_limits<double>::min();
    const int rows = std::min(log.get_row_count(), precision_sample_rows);
    for (int row = 0; row < rows; ++row)
    {
        const double v = std::fabs(log.get_cell_value(row, col));
        if (v > largest) // NaN leaves it
            largest = v;
    }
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
    if (ui->data_selector->is_set())
    {
        const QString column = ui->data_selector->column();
        analysis->set_data_column(column);
        int precision = 0;
        for (const zmdatalog* log : live_sources())
            precision = std::max(precision, estimate_precision(column, *log));
        ui->renderer->set_precision(precision);
    }
    else
    {
        analysis->set_data_column(QString());
    }
    refresh_name();
    analyze();
}

void module_analyzer::refresh_name()
{
    if (!user_name.isEmpty())
    {
        set_name(user_name);
        return;
    }
    const QString y_name = analysis->get_y_axis_name();
    if (y_name.isEmpty())
    {
        set_name(QString());
        return;
    }
    const QString value = analysis->get_data_column();
    QString name = (value.isEmpty() ? QStringLiteral("?") : value) + QLatin1Char('\n');
    if (analysis->get_table_kind() == table_kind::table_3d)
        name += QStringLiteral(" VS ") + analysis->get_x_axis_name() + QLatin1Char('\n');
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
    dialog.set_axes(analysis->get_x_axis(), analysis->get_y_axis());
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return;
    apply_layout(dialog.get_x_axis(), dialog.get_y_axis());
}

void module_analyzer::apply_layout(const table_axis& x, const table_axis& y)
{
    // Breakpoints may come from pasted text or definition files: bound the cells like a record's.
    const QString refusal = zmanalysis::layout_refusal(x, y);
    if (!refusal.isEmpty())
    {
        show_error(refusal);
        return;
    }
    analysis->set_axes(x, y);
    refresh_name();
    analyze();
}

void module_analyzer::on_filter_btn_clicked()
{
    filter_list_dialog dialog(get_common_columns(live_sources()), analysis->get_filters());
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return;
    analysis->set_filters(dialog.get_result());
    refresh_filter_button();
    analyze();
}

void module_analyzer::refresh_filter_button()
{
    ui->filter_btn->setText(QStringLiteral("Filters (%1)").arg(analysis->get_filters().size()));
}

void module_analyzer::on_mode_box_currentIndexChanged(int index)
{
    analysis->set_method(index);
    analyze();
}

void module_analyzer::on_cut_btn_toggled(bool checked)
{
    analysis->set_strict_range(checked);
    analyze();
}

void module_analyzer::on_lagfilter_box_valueChanged(double value)
{
    analysis->set_lag(value);
    analyze();
}

void module_analyzer::on_mincount_box_valueChanged(int value)
{
    analysis->set_minimum_count(value);
    analyze();
}

void module_analyzer::on_calc_expression_editingFinished()
{
    if (analysis->set_equation(ui->calc_expression->text()))
    {
        ui->calc_err->hide();
        ui->calc_btn->setEnabled(true);
        ui->calc_btn->setChecked(true);
        return;
    }
    ui->calc_err->setText(analysis->get_errors().join(QLatin1Char('\n')));
    ui->calc_err->show();
    ui->calc_btn->setEnabled(false);
    ui->avg_btn->setChecked(true);
}

void module_analyzer::on_avg_btn_toggled(bool checked)
{
    if (checked)
        analysis->set_display_mode(QStringLiteral("AVG"));
}

void module_analyzer::on_min_btn_toggled(bool checked)
{
    if (checked)
        analysis->set_display_mode(QStringLiteral("MIN"));
}

void module_analyzer::on_max_btn_toggled(bool checked)
{
    if (checked)
        analysis->set_display_mode(QStringLiteral("MAX"));
}

void module_analyzer::on_calc_btn_toggled(bool checked)
{
    if (checked)
        analysis->set_display_mode(QStringLiteral("CALC"));
}

void module_analyzer::on_count_btn_toggled(bool checked)
{
    if (checked)
    {
        saved_precision = ui->renderer->get_precision();
        ui->renderer->set_precision(0);
        analysis->set_display_mode(QStringLiteral("COUNT"));
    }
    else if (saved_precision != -1)
    {
        ui->renderer->set_precision(saved_precision);
    }
}

void module_analyzer::source_log_data_changed()
{
    analyze();
}

void module_analyzer::on_database_btn_clicked()
{
    database_dialog browser(record_table, to_record());
    if (modal_runner::exec(&browser) != QDialog::Accepted)
        return;
    if (from_record(browser.get_result_record()))
        analyze();
    else
        show_error(QStringLiteral("Could not decode analysis."));
}

settings_record module_analyzer::to_record() const
{
    settings_record record;
    if (!analysis->is_configured())
        return record;
    record.name = user_name;
    record.tag = record_table;
    record.set_record(key_analysis, analysis->to_record());
    record.set_record(key_render, ui->renderer->to_record());
    return record;
}

QAbstractButton* module_analyzer::display_button(int code) const
{
    switch (code)
    {
    case zmanalysis::display_min:
        return ui->min_btn;
    case zmanalysis::display_max:
        return ui->max_btn;
    case zmanalysis::display_avg:
        return ui->avg_btn;
    case zmanalysis::display_count:
        return ui->count_btn;
    case zmanalysis::display_calc:
        return ui->calc_btn;
    default:
        return nullptr;
    }
}

bool module_analyzer::from_record(const settings_record& record)
{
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
    analysis->from_record(settings);

    const QSignalBlocker block_lag(ui->lagfilter_box);
    const QSignalBlocker block_count(ui->mincount_box);
    const QSignalBlocker block_column(ui->data_selector);
    const QSignalBlocker block_method(ui->mode_box);
    const QSignalBlocker block_range(ui->cut_btn);

    // The restored expression is shown unchecked; a refusal of an earlier one no longer applies.
    ui->calc_err->hide();
    ui->calc_btn->setEnabled(true);
    // An unknown display shows averages, in the analysis as on the buttons.
    int display = analysis->get_display_code();
    if (!display_button(display))
        display = zmanalysis::display_avg;
    display_button(display)->setChecked(true);
    static const char* const display_names[] = {"MIN", "MAX", "AVG", "COUNT", "CALC"};
    analysis->set_display_mode(QString::fromLatin1(display_names[display]));

    // The boxes clamp and round; the analysis keeps what they show.
    const double lag = analysis->get_lag();
    ui->lagfilter_box->setValue(std::isnan(lag) ? 0.0 : lag);
    analysis->set_lag(ui->lagfilter_box->value());
    ui->mincount_box->setValue(analysis->get_minimum_count());
    analysis->set_minimum_count(ui->mincount_box->value());

    ui->data_selector->set_column(analysis->get_data_column());
    ui->renderer->from_record(record.get_record(key_render));
    ui->mode_box->setCurrentIndex(analysis->get_method());
    ui->cut_btn->setChecked(analysis->get_strict_range());
    ui->calc_expression->setText(analysis->get_equation());
    user_name = record.name;
    // A pasted record has no name: the module names itself after what it analyses.
    refresh_name();
    refresh_filter_button();
    return true;
}
