#pragma once

#include "tables/color_scale.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

class QAction;
class QPainter;
class settings_record;
class zmtablemodel;

// The painted grid in which every table-like module shows its model: caption
// bands, a header row, a column of row labels, the cells and two scroll bars
// placed by hand. Selection lives in the model; the view repaints 15 ms after
// the last change it hears of.
class zmtablewidget : public QWidget
{
    Q_OBJECT

public:
    explicit zmtablewidget(QWidget* parent = nullptr);
    ~zmtablewidget() override;

    // nullptr unbinds; a model deleted elsewhere reads as none.
    void set_model(zmtablemodel* model);
    zmtablemodel* model() const { return model_; }

    int get_precision() const { return precision_; }
    const color_scale& get_color_scale() const { return color_scale_; }

    // The view settings: COLORSCALE, PRECISION and FONT_SIZE.
    settings_record to_record() const;
    // False, changing nothing, for a record that is no view's (a colour scale that does not read).
    bool from_record(const settings_record& record);
    // Whether a stored table or analysis has a view that reads, under its RENDER key.
    static bool reads_view_of(const settings_record& stored);

    // Layout as last computed, in widget coordinates (inclusive corners).
    QRect x_caption_band() const { return x_caption_band_; }
    QRect y_caption_band() const { return y_caption_band_; }
    QRect table_area() const { return table_area_; }
    QRect label_column() const { return label_column_; }
    QRect corner_box() const { return corner_box_; }
    int row_height() const { return row_height_; }
    int stretch() const { return stretch_; }
    // Row slots under the header row that the table area holds.
    int row_slot_count() const;
    // A column's rectangle as painted, after stretch and horizontal scrolling.
    QRect column_rect(int col) const;
    // -1 where the point shows no cell row or column.
    int row_at(const QPoint& point) const;
    int column_at(const QPoint& point) const;

signals:
    void cell_doubleclicked(int row, int col);

public slots:
    void data_changed();
    void geometry_changed();
    void selection_changed();
    void delayed_redraw();
    void _repaint();
    void vscrollbar_changed(int value);
    void hscrollbar_changed(int value);

    void set_precision(int decimals);
    void set_precision0() { set_precision(0); }
    void set_precision1() { set_precision(1); }
    void set_precision2() { set_precision(2); }
    void set_precision3() { set_precision(3); }
    void set_precision4() { set_precision(4); }
    void set_precision5() { set_precision(5); }
    void set_font_size(int points);
    void set_font_sm() { set_font_size(7); }
    void set_font_reg() { set_font_size(9); }
    void set_font_lg() { set_font_size(11); }
    int get_font_size() const { return font().pointSize(); }
    void set_color_scale(bool enable, const color_scale& scale);

    void select_all();
    void select_none();
    void copy_to_clipboard();
    void cut_to_clipboard();
    void selection_to_clipboard(bool cut);
    void selection_to_clipboard() { selection_to_clipboard(false); }
    void copy_table();
    void paste_from_clipboard();
    void popup_color_scale_dialog();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static QRect corners(int left, int top, int right, int bottom)
    {
        return QRect(QPoint(left, top), QPoint(right, bottom));
    }
    bool is_usable() const;
    bool shows_laid_out_columns() const;

    // Layout (zmtablewidget_layout.cpp)
    void relayout();
    void layout_bands();
    void layout_columns();
    int text_width(int chars) const;
    int longest_row_label();
    int compute_common_width() const;
    QString format_cell(int row, int col) const;
    QRect slot_rect(int slot) const;
    int column_shift() const;
    QRect shifted_column(int col, int shift) const;

    // Painting (zmtablewidget_paint.cpp)
    void paint_captions(QPainter& painter, const QRect& dirty);
    void paint_column_labels(QPainter& painter, int shift);
    void paint_corner(QPainter& painter);
    void paint_row(QPainter& painter, int slot, int shift);
    void paint_cell(QPainter& painter, const QRect& rect, int row, int col);
    void paint_not_configured(QPainter& painter);

    // Input (zmtablewidget_input.cpp)
    void create_actions();
    void update_actions();
    void popup_menu(const QPoint& global_pos);
    void select_span_to(int row, int col);
    void put_on_clipboard(const QString& text);

    QRect label_column_;
    QList<QRect> column_rects_;
    QList<int> column_chars_; // characters each column was laid out for
    QRect table_area_;
    QRect y_caption_band_;
    QRect x_caption_band_;
    QRect vertical_bar_band_;
    QRect horizontal_bar_band_;
    QScrollBar horizontal_bar_;
    QScrollBar vertical_bar_;
    int first_row_ = 0;
    int first_column_ = 0;
    int row_height_ = 0;
    const int margin_ = 3;
    const int spacing_ = 1;
    int stretch_ = 0;
    bool numeric_ = false;
    int precision_ = 2;
    QColor window_color_;
    QColor label_color_;
    QColor cell_color_;
    QColor selection_color_;
    color_scale color_scale_;
    QTimer redraw_timer_;
    int common_width_ = -1;      // characters; -1 = not measured
    int longest_row_label_ = -1; // characters; -1 = not measured
    QRect corner_box_;
    QIcon corner_icon_;
    QPointer<zmtablemodel> model_; // not owned

    // Owned by the view through the parent tree.
    QAction* copy_action_ = nullptr;
    QAction* cut_action_ = nullptr;
    QAction* paste_action_ = nullptr;
    QAction* color_scale_action_ = nullptr;
    QAction* select_all_action_ = nullptr;
    QAction* select_none_action_ = nullptr;
    QAction* font_small_action_ = nullptr;
    QAction* font_regular_action_ = nullptr;
    QAction* font_large_action_ = nullptr;
    QAction* copy_table_action_ = nullptr;
    QList<QAction*> precision_actions_;
};
