#include "tables/color_scale_dialog.h"

#include "seams/fitted_rows.h"
#include "seams/modal_runner.h"
#include "store/database_dialog.h"
#include "tables/color_scale_list_item.h"
#include "ui_color_scale_dialog.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double lowest_value = -99999999.0;
constexpr double highest_value = 9999999.0;
} // namespace

color_scale_dialog::color_scale_dialog(const color_scale& scale, const QList<double>& values, QWidget* parent)
    : QDialog(parent), scale_(scale), ui_(std::make_unique<Ui::color_scale_dialog>())
{
    ui_->setupUi(this);
    fitted_rows_ = new fitted_rows(ui_->rows_area);
    scale_to_rows();
    // Empty cells of a calculated table read as NaN: they have no place in a range.
    std::copy_if(values.begin(), values.end(), std::back_inserter(values_),
                 [](double value) { return std::isfinite(value); });
    ui_->estimate_btn->setEnabled(!values_.isEmpty());
}

color_scale_dialog::~color_scale_dialog() = default;

color_scale color_scale_dialog::rows_to_scale() const
{
    color_scale scale;
    for (const color_scale_list_item* row : rows_)
        scale.add_point(row->get_value(), row->get_color());
    return scale;
}

void color_scale_dialog::scale_to_rows()
{
    remove_rows(rows_.size());
    // The count box shows at most this many rows; more would be widgets nobody sees or removes.
    const qsizetype shown = std::min<qsizetype>(scale_.points().size(), ui_->range_count_box->maximum());
    for (qsizetype i = 0; i < shown; ++i)
        append_row(scale_.points()[i].color, scale_.points()[i].value);
    ui_->range_count_box->setValue(int(shown));
    fitted_rows_->fit();
}

void color_scale_dialog::append_row(const QColor& color, double value)
{
    auto* row = new color_scale_list_item(this);
    row->set_color(color);
    if (rows_.isEmpty())
    {
        row->set_range(lowest_value, highest_value);
    }
    else
    {
        row->set_range(rows_.last()->get_value(), highest_value);
        connect(rows_.last(), &color_scale_list_item::value_changed, row,
                &color_scale_list_item::set_min_value);
    }
    row->set_value(value);
    rows_.append(row);
    ui_->r_layout->addWidget(row);
    // Shown now, not once the open dialog gets to it: it counts in the rows' size.
    row->show();
}

void color_scale_dialog::add_rows(int count)
{
    for (int i = 0; i < count; ++i)
        append_row(QColor("#CCCCCC"), rows_.isEmpty() ? 0.0 : rows_.last()->get_value());
}

void color_scale_dialog::remove_rows(int count)
{
    for (int i = 0; i < count && !rows_.isEmpty(); ++i)
        delete rows_.takeLast();
}

void color_scale_dialog::on_range_count_box_valueChanged(int count)
{
    if (rows_.size() < count)
    {
        add_rows(count - rows_.size());
        fitted_rows_->bring_into_view(rows_.last());
    }
    else if (rows_.size() > count)
    {
        remove_rows(rows_.size() - count);
    }
    fitted_rows_->fit();
}

void color_scale_dialog::on_ok_btn_clicked()
{
    scale_ = rows_to_scale();
    accept();
}

void color_scale_dialog::on_cancel_btn_clicked()
{
    reject();
}

void color_scale_dialog::on_database_btn_clicked()
{
    // A scale of more points than the dialog shows is damage: not listed, not pasted.
    database_dialog browser(QStringLiteral("COLORSCALE"), rows_to_scale().to_record(),
                            [](const settings_record& record) { return color_scale().from_record(record); });
    if (modal_runner::exec(&browser) != QDialog::Accepted)
        return;
    // A record that does not read leaves the rows as they are; OK builds the scale from them.
    if (scale_.from_record(browser.get_result_record()))
        scale_to_rows();
}

void color_scale_dialog::on_estimate_btn_clicked()
{
    const auto [min, max] = std::minmax_element(values_.begin(), values_.end());
    scale_.set_default_points(*min, *max);
    scale_to_rows();
}
