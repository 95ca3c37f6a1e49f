// Where the bands, columns and row slots of the grid go.

#include "seams/budgets.h"
#include "tables/number_format.h"
#include "tables/zmtablemodel.h"
#include "tables/zmtablewidget.h"

#include <algorithm>

namespace
{
// Thickness in pixels of each scroll bar band.
constexpr int bar_size = 20;
} // namespace

void zmtablewidget::relayout()
{
    // Bands go first because layout_columns builds on the table_area_ that layout_bands sets.
    layout_bands();
    layout_columns();
}

void zmtablewidget::layout_bands()
{
    // Without a usable model, the rectangles from the last layout stay as they were.
    if (!is_usable())
        return;
    const int w = width();
    const int h = height();
    // The bottom is inclusive, hence the minus one: a 14-pixel font with a margin of 3 gives 19, a
    // band 20 pixels tall.
    const int caption = fontMetrics().height() + 2 * margin_ - 1;
    // An empty axis name gives -1, so its band is empty and the table area reaches the top edge
    // (or, for the y axis, the left edge).
    const int c = model_->get_x_axis_name().isEmpty() ? -1 : caption;
    const int b = model_->get_y_axis_name().isEmpty() ? -1 : caption;

    x_caption_band_ = corners(0, 0, w - 1, c);
    horizontal_bar_band_ = corners(0, h - bar_size, w - 1, h - 1);
    horizontal_bar_.setGeometry(horizontal_bar_band_);
    y_caption_band_ = corners(0, c, b, h - bar_size);
    vertical_bar_band_ = corners(w - bar_size, c, w, h - 1);
    vertical_bar_.setGeometry(vertical_bar_band_);
    table_area_ = corners(b, c, w - bar_size, h - bar_size);
}

int zmtablewidget::text_width(int chars) const
{
    // The underscore count is clamped to budgets::layout_chars to bound the cost of measuring. A
    // count of zero or less measures 0.
    chars = std::min(chars, budgets::layout_chars);
    return chars > 0 ? fontMetrics().boundingRect(QString(chars, QLatin1Char('_'))).width() : 0;
}

// Scanning every row label is costly for a long log, so the length is kept
// until the model or its geometry changes.
int zmtablewidget::longest_row_label()
{
    // A negative value means not yet measured; the scan runs once and its result is reused.
    if (longest_row_label_ < 0)
    {
        qsizetype longest = 0;
        const int rows = model_->get_row_count();
        for (int row = 0; row < rows; ++row)
            longest = std::max(longest, model_->get_row_label(row).size());
        longest_row_label_ = int(longest);
    }
    return longest_row_label_;
}

QString zmtablewidget::format_cell(int row, int col) const
{
    if (model_->is_cell_empty(row, col))
        return QString();
    return numeric_ ? format_fixed(model_->get_cell_value(row, col), precision_)
                    : model_->get_cell_text(row, col);
}

// Every cell is formatted, so the cost grows with rows times columns; layout_columns keeps the
// result in common_width_.
int zmtablewidget::compute_common_width() const
{
    qsizetype widest = 0;
    const int columns = model_->get_column_count();
    const int rows = model_->get_row_count();
    for (int col = 0; col < columns; ++col)
    {
        widest = std::max(widest, model_->get_column_label(col).size());
        for (int row = 0; row < rows; ++row)
            widest = std::max(widest, format_cell(row, col).size());
    }
    return int(widest);
}

void zmtablewidget::layout_columns()
{
    if (!is_usable())
    {
        horizontal_bar_.hide();
        vertical_bar_.hide();
        return;
    }
    horizontal_bar_.show();
    vertical_bar_.show();

    row_height_ = fontMetrics().height() + 2 * margin_;
    label_column_ = table_area_;
    label_column_.setRight(table_area_.left() + text_width(longest_row_label()) + 2 * margin_ - 1);

    const int count = model_->get_column_count();
    const bool common = model_->has_common_column_width();
    // Measured only while common_width_ is negative; after that the cached count is reused.
    if (common && common_width_ < 0)
        common_width_ = compute_common_width();

    column_rects_.clear();
    column_rects_.reserve(count);
    column_chars_.clear();
    column_chars_.reserve(count);
    int x = label_column_.right() + spacing_;
    int total = label_column_.width();
    for (int col = 0; col < count; ++col)
    {
        // The clamped count goes into column_chars_, and paint_cell compares text length against
        // it to decide whether clipping is needed.
        const int chars =
            std::min(common ? common_width_ : model_->get_column_width(col), budgets::layout_chars);
        const int w = text_width(chars) + 2 * margin_;
        column_chars_.append(chars);
        column_rects_.append(corners(x, table_area_.top(), x + w - 1, table_area_.bottom()));
        // With spacing 1, a column from x 50 that is 40 wide ends at 89, and the next one starts
        // at 91.
        x += w - 1 + 2 * spacing_;
        total += w;
    }

    const int available = table_area_.width();
    if (total < available)
    {
        // The leftover width is shared out as stretch_: with 500 available, 380 used and 4
        // columns, stretch_ is 120/4-1 = 29.
        stretch_ = std::max(0, (available - total) / count - 1);
        horizontal_bar_.setRange(0, 0);
    }
    else
    {
        stretch_ = 0;
        const int last = column_rects_.last().width() + 2 * spacing_;
        int m = count;
        // Example: five columns of 100 each with spacing, and 250 available. The loop stops at m
        // 3, so the furthest scroll shows columns 3 and 4.
        if (count > 1 && last < available)
        {
            // The first column from which the rest still fits.
            m = count - 1;
            int rest = last;
            while (m > 1 && rest + column_rects_[m - 1].width() + 2 * spacing_ < available)
            {
                rest += column_rects_[m - 1].width() + 2 * spacing_;
                --m;
            }
        }
        horizontal_bar_.setRange(0, m);
    }
    vertical_bar_.setRange(0, model_->get_row_count() - row_slot_count() + 2);
}

int zmtablewidget::row_slot_count() const
{
    if (row_height_ <= 0)
        return 0;
    // Example: an area 200 high, spacing 1, rows 20 high gives 199/21 = 9 slots.
    return std::max(0, (table_area_.height() - spacing_) / (row_height_ + spacing_));
}

QRect zmtablewidget::slot_rect(int slot) const
{
    // Slot 0 is the header row; slot s shows row first_row_ + s - 1.
    const int top = table_area_.top() + slot * (row_height_ + spacing_);
    return corners(table_area_.left(), top, table_area_.right(), top + row_height_ - 1);
}

// How far the laid-out columns move sideways when nothing is stretched.
int zmtablewidget::column_shift() const
{
    // first_column_ is clamped so the sum never reads past the laid-out columns.
    const int first = std::min<int>(first_column_, column_rects_.size());
    int before = 0;
    for (int col = 0; col < first; ++col)
        before += column_rects_[col].width();
    return before + (first - 1) * spacing_;
}

QRect zmtablewidget::column_rect(int col) const
{
    return shifted_column(col, column_shift());
}

QRect zmtablewidget::shifted_column(int col, int shift) const
{
    if (col < 0 || col >= column_rects_.size())
        return QRect();
    QRect rect = column_rects_[col];
    // When stretched, scrolling is ignored: column 2 with stretch_ 29 moves right by 59 and grows
    // 29 wider.
    if (stretch_ > 0)
    {
        rect.setLeft(rect.left() + col * stretch_ + spacing_);
        rect.setRight(rect.right() + col * stretch_ + spacing_ + stretch_);
    }
    else
    {
        rect.translate(-shift, 0);
    }
    return rect;
}

int zmtablewidget::row_at(const QPoint& point) const
{
    if (!is_usable())
        return -1;
    const int rows = model_->get_row_count();
    const int fit = row_slot_count();
    // The search starts at slot 1 because slot 0 is the header, and slots below the last row match
    // nothing.
    for (int slot = 1; slot <= fit; ++slot)
    {
        const int row = first_row_ + slot - 1;
        if (row < rows && slot_rect(slot).contains(point))
            return row;
    }
    return -1;
}

int zmtablewidget::column_at(const QPoint& point) const
{
    if (!shows_laid_out_columns())
        return -1;
    const int shift = column_shift();
    // Columns scrolled out before first_column_ are skipped, and the first rectangle that contains
    // the point wins.
    for (int col = first_column_; col < column_rects_.size(); ++col)
        if (shifted_column(col, shift).contains(point))
            return col;
    return -1;
}
