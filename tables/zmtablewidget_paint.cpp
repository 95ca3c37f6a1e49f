// Painting of the grid. The painter works in the widget's own (logical)
// coordinates, the same ones that layout and hit tests use, so the grid
// stays aligned on high-density screens as well.

#include "seams/budgets.h"
#include "seams/shown_name.h"
#include "tables/number_format.h"
#include "tables/zmtablemodel.h"
#include "tables/zmtablewidget.h"

#include <QPaintEvent>
#include <QPainter>

namespace
{
// What a column can show of a right-aligned text: its end. Laying out the whole of a
// very long text only to clip it would cost seconds per frame.
QString visible_end(const QString& text)
{
    return text.size() > budgets::layout_chars ? text.right(budgets::layout_chars) : text;
}

// What a column can show of a left-aligned text: its start.
QString visible_start(const QString& text)
{
    return text.left(budgets::layout_chars);
}

// What a caption `width` pixels long shows of an axis name: all of it, or its start. The
// name may be a log column's of millions of characters.
QString caption_text(const QString& name, const QFontMetrics& metrics, int width)
{
    return metrics.elidedText(shown_name(name), Qt::ElideRight, width);
}
} // namespace

void zmtablewidget::resizeEvent(QResizeEvent*)
{
    relayout();
}

void zmtablewidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!shows_laid_out_columns())
    {
        paint_not_configured(painter);
        return;
    }
    const QRect dirty = event->rect();
    paint_captions(painter, dirty);
    if (!dirty.intersects(table_area_))
        return;

    painter.setClipRect(table_area_);
    painter.fillRect(table_area_, window_color_);
    const int shift = column_shift();
    paint_column_labels(painter, shift);
    paint_corner(painter);
    const int rows = model_->get_row_count();
    const int fit = row_slot_count();
    for (int slot = 1; slot <= fit && first_row_ + slot - 1 < rows; ++slot)
        paint_row(painter, slot, shift);
    painter.setClipping(false);
}

void zmtablewidget::paint_not_configured(QPainter& painter)
{
    painter.fillRect(rect(), QColor(QStringLiteral("#cccccc")));
    painter.drawText(rect(), Qt::AlignCenter,
                     QStringLiteral("Table not configured.\nPlease define a layout to continue."));
}

void zmtablewidget::paint_captions(QPainter& painter, const QRect& dirty)
{
    if (dirty.intersects(y_caption_band_))
    {
        painter.fillRect(y_caption_band_, window_color_);
        painter.save();
        // Reads upward, centred over the whole height.
        painter.translate(0, height());
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, height(), y_caption_band_.width()), Qt::AlignCenter,
                         caption_text(model_->get_y_axis_name(), fontMetrics(), height()));
        painter.restore();
    }
    if (dirty.intersects(x_caption_band_))
    {
        painter.fillRect(x_caption_band_, window_color_);
        painter.drawText(x_caption_band_, Qt::AlignCenter,
                         caption_text(model_->get_x_axis_name(), fontMetrics(), x_caption_band_.width()));
    }
}

void zmtablewidget::paint_column_labels(QPainter& painter, int shift)
{
    const QRect header = slot_rect(0);
    for (int col = first_column_; col < column_rects_.size(); ++col)
    {
        const QRect column = shifted_column(col, shift);
        if (column.left() > table_area_.right())
            break;
        const QRect cell = corners(column.left(), header.top(), column.right(), header.bottom());
        if (!cell.intersects(table_area_))
            continue;
        painter.fillRect(cell, label_color_);
        painter.drawText(cell.adjusted(margin_, margin_, -margin_, -margin_),
                         Qt::AlignRight | Qt::AlignVCenter, visible_end(model_->get_column_label(col)));
    }
}

void zmtablewidget::paint_corner(QPainter& painter)
{
    const QRect header = slot_rect(0);
    corner_box_ = corners(label_column_.left(), header.top(), label_column_.right(), header.bottom());
    corner_icon_.paint(&painter, corner_box_, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

void zmtablewidget::paint_row(QPainter& painter, int slot, int shift)
{
    const int row = first_row_ + slot - 1;
    const QRect band = slot_rect(slot);
    const QRect label = corners(label_column_.left(), band.top(), label_column_.right(), band.bottom());
    painter.fillRect(label, label_color_);
    painter.drawText(label.adjusted(margin_, margin_, -margin_, -margin_), Qt::AlignRight | Qt::AlignVCenter,
                     visible_end(model_->get_row_label(row)));
    if (!band.intersects(table_area_))
        return;
    for (int col = first_column_; col < column_rects_.size(); ++col)
    {
        const QRect column = shifted_column(col, shift);
        if (column.left() > table_area_.right())
            break;
        const QRect cell = corners(column.left(), band.top(), column.right(), band.bottom());
        if (cell.intersects(table_area_))
            paint_cell(painter, cell, row, col);
    }
}

void zmtablewidget::paint_cell(QPainter& painter, const QRect& rect, int row, int col)
{
    const bool empty = model_->is_cell_empty(row, col);
    const double value = numeric_ && !empty ? model_->get_cell_value(row, col) : 0.0;
    QColor fill = cell_color_;
    if (model_->is_selected(row, col))
        fill = selection_color_;
    else if (numeric_ && !empty)
        fill = color_scale_.color_at(value);
    painter.fillRect(rect, fill);
    if (empty)
        return;
    const QRect inset = rect.adjusted(margin_, margin_, -margin_, -margin_);
    const QString text = numeric_ ? visible_end(format_fixed(value, precision_))
                                  : visible_start(model_->get_cell_text(row, col));
    // Clipping each text is the dearest part of a frame; only a text longer than its
    // column was laid out for needs it.
    const int clip = text.size() <= column_chars_[col] ? Qt::TextDontClip : 0;
    painter.drawText(inset, (numeric_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | clip, text);
}
