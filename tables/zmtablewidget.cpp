/*
 * A painted grid that shows one table model with its own horizontal and vertical scroll bars and
 * redraws on the model's data, geometry and selection signals. Redraw requests are merged by a 15
 * ms single-shot timer, so a burst of changes paints once. A data change lays out the columns
 * again only when the common column width changes, while a geometry change resets the widths and
 * relays out everything. The colour scale, precision and font size round-trip through a settings
 * record under the keys COLORSCALE, PRECISION and FONT_SIZE.
 */
#include "tables/zmtablewidget.h"

#include "store/settings_record.h"
#include "tables/zmtablemodel.h"

#include <QFontDatabase>

zmtablewidget::zmtablewidget(QWidget* parent)
    : QWidget(parent), horizontal_bar_(Qt::Horizontal, this), vertical_bar_(Qt::Vertical, this),
      corner_icon_(QStringLiteral(":/graphics/cc_16/align_just_icon&16.png"))
{
    connect(&vertical_bar_, &QScrollBar::valueChanged, this, &zmtablewidget::vscrollbar_changed);
    connect(&horizontal_bar_, &QScrollBar::valueChanged, this, &zmtablewidget::hscrollbar_changed);

    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);

    // All colours come from the window colour: labels are a step darker, cells slightly lighter
    // than labels, and the selection is the cell colour with full blue.
    window_color_ = palette().color(QPalette::Window);
    label_color_ = window_color_.darker(125);
    cell_color_ = label_color_.lighter(110);
    selection_color_ = cell_color_;
    selection_color_.setBlue(255);
    // Cells that match no scale point keep the plain cell colour.
    color_scale_.set_no_match_color(cell_color_);

    redraw_timer_.setSingleShot(true);
    redraw_timer_.setInterval(15);
    connect(&redraw_timer_, &QTimer::timeout, this, &zmtablewidget::_repaint);

    create_actions();
}

zmtablewidget::~zmtablewidget() = default;

bool zmtablewidget::is_usable() const
{
    return model_ && model_->is_valid() && model_->get_column_count() > 0;
}

bool zmtablewidget::shows_laid_out_columns() const
{
    return is_usable() && model_->get_column_count() == column_rects_.size();
}

void zmtablewidget::set_model(zmtablemodel* model)
{
    if (model == model_)
        return;
    // Every connection from the old model to this widget is removed, so the replaced model's
    // signals no longer reach it.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    // A flat list is the only kind shown as non-numeric.
    numeric_ = model_ && model_->get_table_kind() != table_kind::flat_list;
    // Both values are reset to -1, as geometry_changed does.
    common_width_ = -1;
    longest_row_label_ = -1;
    relayout();
    delayed_redraw();
    if (model_)
    {
        connect(model_, &zmtablemodel::data_changed, this, &zmtablewidget::data_changed);
        connect(model_, &zmtablemodel::geometry_changed, this, &zmtablewidget::geometry_changed);
        connect(model_, &zmtablemodel::selection_changed, this, &zmtablewidget::selection_changed);
        // A model deleted by its module leaves the view showing the not-configured panel.
        connect(model_, &QObject::destroyed, this, &zmtablewidget::geometry_changed);
    }
    update_actions();
}

void zmtablewidget::data_changed()
{
    if (!model_)
        return;
    if (model_->has_common_column_width())
    {
        const int width = compute_common_width();
        // Only a width that differs from the last one triggers a column layout; otherwise the
        // change just redraws.
        if (width != common_width_)
        {
            common_width_ = width;
            layout_columns();
        }
    }
    delayed_redraw();
}

void zmtablewidget::geometry_changed()
{
    common_width_ = -1;
    longest_row_label_ = -1;
    relayout();
    delayed_redraw();
}

void zmtablewidget::selection_changed()
{
    delayed_redraw();
}

void zmtablewidget::delayed_redraw()
{
    // A running timer is left alone, so the first request fixes the 15 ms deadline and later ones
    // do not push it back.
    if (!redraw_timer_.isActive())
        redraw_timer_.start();
}

void zmtablewidget::_repaint()
{
    repaint();
}

void zmtablewidget::vscrollbar_changed(int value)
{
    if (!is_usable())
        return;
    // Clamped to a valid first row, so a scroll-bar value beyond the table cannot start past its
    // end.
    first_row_ = std::max(0, std::min(value, model_->get_row_count() - 1));
    delayed_redraw();
}

void zmtablewidget::hscrollbar_changed(int value)
{
    if (!is_usable())
        return;
    first_column_ = std::max(0, std::min(value, model_->get_column_count() - 1));
    delayed_redraw();
}

void zmtablewidget::set_precision(int decimals)
{
    precision_ = decimals;
    // Precision changes the cell texts, so it goes through data_changed to recheck the common
    // width.
    data_changed();
}

void zmtablewidget::set_font_size(int points)
{
    QFont resized = font();
    resized.setPointSize(points);
    setFont(resized);
    relayout();
    delayed_redraw();
}

void zmtablewidget::set_color_scale(bool enable, const color_scale& scale)
{
    if (enable)
    {
        color_scale_.set_points(scale);
        color_scale_.set_no_match_color(cell_color_);
    }
    else
    {
        color_scale_.clear_points();
    }
    delayed_redraw();
}

settings_record zmtablewidget::to_record() const
{
    settings_record record;
    record.set_record(QStringLiteral("COLORSCALE"), color_scale_.to_record());
    record.set_value(QStringLiteral("PRECISION"), precision_);
    record.set_value(QStringLiteral("FONT_SIZE"), get_font_size());
    return record;
}

bool zmtablewidget::reads_view_of(const settings_record& stored)
{
    // Reads the colour scale nested under RENDER in a stored configuration.
    return color_scale().from_record(
        stored.get_record(QStringLiteral("RENDER")).get_record(QStringLiteral("COLORSCALE")));
}

bool zmtablewidget::from_record(const settings_record& record)
{
    color_scale scale;
    // The scale is parsed into a local first, so an unreadable record leaves the widget unchanged.
    if (!scale.from_record(record.get_record(QStringLiteral("COLORSCALE"))))
        return false;
    color_scale_.set_points(scale);
    // A missing precision falls back to 2 decimals and a missing font size to 9 points.
    set_precision(record.get_value(QStringLiteral("PRECISION"), 2).toInt());
    set_font_size(record.get_value(QStringLiteral("FONT_SIZE"), 9).toInt());
    return true;
}
