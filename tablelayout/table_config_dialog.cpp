/*
 * Configures a table's axes with two axis editors for the breakpoints, two column buttons for the
 * log columns they follow, and a 3D check that decides whether the X axis counts. update_ui runs
 * after every change to any of these and enables OK and swap only when the chosen mode is
 * complete. Breakpoints can also come from an XDF file, a RomRaider layout on the clipboard, a
 * database record, or the value ranges of the chosen columns across the logs, which are walked on
 * worker threads. layout_fits turns a refusal from layout_refusal into an error message.
 */
#include "tablelayout/table_config_dialog.h"

#include "datalogs/zmdatalog.h"
#include "seams/modal_runner.h"
#include "seams/worker_threads.h"
#include "store/database_dialog.h"
#include "tablelayout/import_xdf_dialog.h"
#include "tablelayout/romraider_layout.h"
#include "ui_table_config_dialog.h"
#include "workspace/module.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

table_config_dialog::table_config_dialog(const QList<zmdatalog*>& logs_in)
    : QDialog(nullptr), ui_(std::make_unique<Ui::table_config_dialog>())
{
    ui_->setupUi(this);
    for (zmdatalog* log : logs_in)
        logs_.append(log);
    if (has_logs())
    {
        // Both buttons offer only the columns common to all the logs; without logs they are left
        // as they are.
        const QStringList common = get_common_columns(logs_in);
        ui_->xaxis_data_btn->set_columns(common);
        ui_->yaxis_data_btn->set_columns(common);
    }
    ui_->autosize_btn->setVisible(has_logs());
    // Runs once before the connections, so the first state shows without any signal.
    update_ui();
    connect(ui_->xaxis_data_btn, &column_button::changed, this, &table_config_dialog::update_ui);
    connect(ui_->yaxis_data_btn, &column_button::changed, this, &table_config_dialog::update_ui);
    connect(ui_->xaxis_config, &axis_configurator_widget::changed, this, &table_config_dialog::update_ui);
    connect(ui_->yaxis_config, &axis_configurator_widget::changed, this, &table_config_dialog::update_ui);
    connect(ui_->table3d_chkbox, &QPushButton::toggled, this, &table_config_dialog::update_ui);
}

table_config_dialog::~table_config_dialog() = default;

void table_config_dialog::set_axes(const table_axis& x, const table_axis& y)
{
    ui_->xaxis_config->set_axis(x);
    ui_->yaxis_config->set_axis(y);
    ui_->xaxis_data_btn->set_column(x.name);
    ui_->yaxis_data_btn->set_column(y.name);
    // The check stays on unless Y is valid and X is not: invalid X with valid Y gives 2D, and two
    // invalid axes give 3D.
    ui_->table3d_chkbox->setChecked(!(y.is_valid() && !x.is_valid()));
    update_ui();
}

table_axis table_config_dialog::get_x_axis() const
{
    // In 2D the X editor may still hold values, but they are not returned.
    if (!ui_->table3d_chkbox->isChecked())
        return table_axis();
    table_axis x = ui_->xaxis_config->get_axis();
    x.name = ui_->xaxis_data_btn->column();
    return x;
}

table_axis table_config_dialog::get_y_axis() const
{
    table_axis y = ui_->yaxis_config->get_axis();
    y.name = ui_->yaxis_data_btn->column();
    return y;
}

void table_config_dialog::update_ui()
{
    const bool is_3d = ui_->table3d_chkbox->isChecked();
    const bool x_valid = ui_->xaxis_config->is_axis_valid();
    const bool y_valid = ui_->yaxis_config->is_axis_valid();
    const bool x_chosen = ui_->xaxis_data_btn->is_set();
    const bool y_chosen = ui_->yaxis_data_btn->is_set();
    // Without logs both buttons count as chosen, which folds the two modes together.
    const bool ok = is_3d ? x_valid && y_valid && x_chosen && y_chosen : y_valid && y_chosen;
    ui_->x_group->setVisible(is_3d);
    ui_->ok_btn->setEnabled(ok);
    ui_->swap_btn->setEnabled(is_3d && ok);
    // Without logs it stays enabled, but the click handler returns at once.
    ui_->autosize_btn->setEnabled(!has_logs() || (is_3d ? x_chosen && y_chosen : y_chosen));
}

void table_config_dialog::on_ok_btn_clicked()
{
    accept();
}

void table_config_dialog::on_cancel_btn_clicked()
{
    reject();
}

namespace
{
// The finite values seen of one column.
struct value_range
{
    // The extreme starting values let the first finite value set both bounds; found tells whether
    // any came.
    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();
    bool found = false;

    void add(double v)
    {
        // NaN and the infinities never widen the range.
        if (!std::isfinite(v))
            return;
        min = std::min(min, v);
        max = std::max(max, v);
        found = true;
    }
    void merge(const value_range& other)
    {
        // Without this, found would turn true while min and max still hold their starting values.
        if (!other.found)
            return;
        min = std::min(min, other.min);
        max = std::max(max, other.max);
        found = true;
    }
};

// The ranges of two columns of a log (-1: none) in one walk over its records.
std::pair<value_range, value_range> walk_columns(const zmdatalog* log, int x_column, int y_column)
{
    std::pair<value_range, value_range> ranges;
    // Read in place: a virtual, checked read per record would cost more than the walk.
    const double* x_values = x_column == -1 ? nullptr : log->column_numbers(x_column);
    const double* y_values = y_column == -1 ? nullptr : log->column_numbers(y_column);
    const int rows = log->get_row_count();
    for (int row = 0; row < rows; ++row)
    {
        if (x_values)
            ranges.first.add(x_values[row]);
        if (y_values)
            ranges.second.add(y_values[row]);
    }
    return ranges;
}
} // namespace

void table_config_dialog::on_autosize_btn_clicked()
{
    if (!has_logs())
        return;
    // An unset button gives no name, so its column is -1 in every log.
    const QString x_name = ui_->xaxis_data_btn->is_set() ? ui_->xaxis_data_btn->column() : QString();
    const QString y_name = ui_->yaxis_data_btn->is_set() ? ui_->yaxis_data_btn->column() : QString();
    // Both columns in one walk over each log's records, the logs walked side by side: the
    // walks through memory, not the arithmetic, are the cost.
    struct walk
    {
        const zmdatalog* log;
        int x_column;
        int y_column;
        std::pair<value_range, value_range> ranges;
    };
    std::vector<walk> walks;
    for (const zmdatalog* log : logs_)
    {
        if (!log)
            continue;
        // A column that came in with the axes may be missing from some log: that log adds
        // nothing, rather than the 0.0 it reads for a missing column.
        const int x_column = x_name.isEmpty() ? -1 : log->find_column(x_name);
        const int y_column = y_name.isEmpty() ? -1 : log->find_column(y_name);
        // A log holding neither column gets no walk.
        if (x_column != -1 || y_column != -1)
            walks.push_back({log, x_column, y_column, {}});
    }
    // Each index writes only its own element, and walks is not resized while the threads run, so
    // the threads share no writes.
    run_on_threads(int(walks.size()),
                   [&walks](int index)
                   {
                       walk& w = walks[size_t(index)];
                       w.ranges = walk_columns(w.log, w.x_column, w.y_column);
                   });
    value_range x_range;
    value_range y_range;
    for (const walk& w : walks)
    {
        x_range.merge(w.ranges.first);
        y_range.merge(w.ranges.second);
    }
    // With 17 steps the fill gives at most 18 breakpoints: 0 to 3400 has a span of 200, so the
    // step is 200 and the fill is 0, 200, up to 3400. An axis with no finite values in any log
    // keeps its text.
    if (x_range.found)
        ui_->xaxis_config->autofill(x_range.min, x_range.max, 17);
    if (y_range.found)
        ui_->yaxis_config->autofill(y_range.min, y_range.max, 17);
}

void table_config_dialog::on_swap_btn_clicked()
{
    // Both axes and both columns are read before either editor is written, since each set_axis
    // replaces the text that get_axis reads.
    const table_axis x = ui_->xaxis_config->get_axis();
    const table_axis y = ui_->yaxis_config->get_axis();
    const QString x_column = ui_->xaxis_data_btn->column();
    const QString y_column = ui_->yaxis_data_btn->column();
    ui_->xaxis_config->set_axis(y);
    ui_->yaxis_config->set_axis(x);
    ui_->xaxis_data_btn->set_column(y_column);
    ui_->yaxis_data_btn->set_column(x_column);
    update_ui();
}

void table_config_dialog::on_xdf_btn_clicked()
{
    import_xdf_dialog dialog;
    // The selection is read only when the dialog was accepted.
    if (modal_runner::exec(&dialog) != QDialog::Accepted)
        return;
    const table_geometry chosen = dialog.get_selection();
    set_axes(chosen.x, chosen.y);
}

void table_config_dialog::on_romraider_btn_clicked()
{
    romraider_layout layout;
    // Clipboard text that is not a copied table changes nothing.
    if (!read_romraider_layout(QGuiApplication::clipboard()->text(), layout))
        return;
    // Labels go in as typed text; the status line shows any that are not numbers, and the
    // text-changed slot sets the precision.
    ui_->xaxis_config->set_values(layout.x);
    ui_->yaxis_config->set_values(layout.y);
}

void table_config_dialog::on_database_btn_clicked()
{
    // The X editor is saved whatever the 3D state: a valid list there makes the record 3D.
    table_geometry geometry;
    geometry.x = ui_->xaxis_config->get_axis();
    geometry.x.name = ui_->xaxis_data_btn->column();
    geometry.y = ui_->yaxis_config->get_axis();
    geometry.y.name = ui_->yaxis_data_btn->column();
    // The current layout goes to the browser under the GEOMETRY tag.
    database_dialog browser(QStringLiteral("GEOMETRY"), geometry.to_record());
    if (modal_runner::exec(&browser) != QDialog::Accepted)
        return;
    // A record that gives no whole layout leaves the dialog as it was.
    table_geometry restored;
    if (!restored.from_record(browser.get_result_record()))
    {
        module::show_error(QStringLiteral("Could not import layout."));
        return;
    }
    ui_->xaxis_config->set_axis(restored.x);
    ui_->yaxis_config->set_axis(restored.y);
    ui_->xaxis_data_btn->set_column(restored.x.name);
    ui_->yaxis_data_btn->set_column(restored.y.name);
    // Here 3D follows X alone, unlike set_axes: two invalid axes give 2D here but 3D there. Each
    // set_axis emits changed, which runs update_ui.
    ui_->table3d_chkbox->setChecked(restored.x.is_valid());
}

bool layout_fits(const table_axis& x, const table_axis& y, qint64 max_cells, const QString& holder)
{
    // An empty refusal means the layout fits.
    const QString refusal = layout_refusal(x, y, max_cells, holder);
    if (refusal.isEmpty())
        return true;
    module::show_error(refusal);
    return false;
}
