/*
 * Drives a zmtablewidget over a grid_test_model through Qt Test slots. Each test builds a model,
 * binds it with set_model, shows the view at a fixed size, then checks geometry, hit testing,
 * scroll ranges, colours or painted texts. The helpers locate the view's scroll bars among its
 * children, sample pixels from a grabbed image and compute expected text widths from the view's
 * own font metrics, so the expectations follow the platform font rather than fixed pixel counts.
 * Models are declared before their views, so a model outlives its view unless a test resets or
 * rebinds it.
 */
#include "grid_test_model.h"
#include "modal_script.h"
#include "painted_texts.h"
#include "seams/budgets.h"
#include "tables/zmtablewidget.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace
{
// Corners are inclusive, so corners(0, 0, 399, c) is 400 pixels wide, and a bottom of -1 under a
// top of 0 gives a band of height 0, which bands() uses for an absent caption.
QRect corners(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

int chars_width(const QWidget& view, int n)
{
    // Measures a run of n underscores in the view's font as the width of n characters. Zero or
    // negative n gives 0 without measuring; the tests add 6 pixels of padding on top.
    return n > 0 ? view.fontMetrics().boundingRect(QString(n, '_')).width() : 0;
}

QScrollBar* bar(const zmtablewidget& view, Qt::Orientation orientation)
{
    // findChildren searches recursively, and the first bar with the wanted orientation is
    // returned; nullptr means the view has none.
    for (QScrollBar* bar : view.findChildren<QScrollBar*>())
        if (bar->orientation() == orientation)
            return bar;
    return nullptr;
}

void show(zmtablewidget& view, QSize size)
{
    // Resizing before show lets the first layout already use the test size. QVERIFY inside a
    // helper returns from the helper only, so the caller goes on after a failed wait.
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

// The colour a cell is painted with, sampled inside its margin where no text reaches.
QColor cell_fill(zmtablewidget& view, int row, int col)
{
    const QImage image = view.grab().toImage();
    // Row r's slot starts after the header slot and r earlier slots, each row_height() high plus a
    // one-pixel gap line. With a row height of 20, row 0 starts 21 pixels below the table area's
    // top and row 2 starts 63 below.
    const int top = view.table_area().top() + (row + 1) * (view.row_height() + 1);
    return QColor(image.pixel(view.column_rect(col).left() + 1, top + 1));
}

QColor cell_color(const QWidget& view)
{
    // The fill expected for cells with no scale colour: the window colour darkened to 80%, then
    // lightened by 10%, and rebuilt from rgb() so any alpha is dropped and it compares equal to a
    // sampled pixel.
    return QColor(view.palette().color(QPalette::Window).darker(125).lighter(110).rgb());
}

const QString not_configured = "Table not configured.\nPlease define a layout to continue.";
} // namespace

class tst_view : public QObject
{
    Q_OBJECT
private slots:
    // Covers all four caption combinations, since each band collapses on its own when its axis
    // name is empty.
    void bands_data()
    {
        QTest::addColumn<QString>("x_name");
        QTest::addColumn<QString>("y_name");
        QTest::newRow("both captions") << "RPM"
                                       << "Load";
        QTest::newRow("no captions") << ""
                                     << "";
        QTest::newRow("x caption only") << "RPM"
                                        << "";
        QTest::newRow("y caption only") << ""
                                        << "Load";
    }
    void bands()
    {
        QFETCH(QString, x_name);
        QFETCH(QString, y_name);
        grid_test_model model(3, 2);
        model.x_name = x_name;
        model.y_name = y_name;
        zmtablewidget view;
        view.set_model(&model);
        show(view, {400, 300});

        // A caption band is one text line plus 3 pixels of padding on each side. The minus one is
        // there because corners() is inclusive, so the band is height + 6 pixels. An empty name
        // gives -1, a zero-height band, so the table area then starts at 0.
        const int band = view.fontMetrics().height() + 2 * 3 - 1;
        const int c = x_name.isEmpty() ? -1 : band;
        const int b = y_name.isEmpty() ? -1 : band;
        QCOMPARE(view.x_caption_band(), corners(0, 0, 399, c));
        QCOMPARE(view.y_caption_band(), corners(0, c, b, 280));
        QCOMPARE(view.table_area(), corners(b, c, 380, 280));
        // In a 400x300 view the horizontal bar takes the bottom 20 pixel rows (280 to 299) across
        // the full width. The table area ends at x 380 and y 280, sharing one edge line with each
        // bar.
        QCOMPARE(bar(view, Qt::Horizontal)->geometry(), corners(0, 280, 399, 299));
        QCOMPARE(bar(view, Qt::Vertical)->geometry(), corners(380, c, 400, 299));
        QVERIFY(bar(view, Qt::Horizontal)->isVisible());
        QVERIFY(bar(view, Qt::Vertical)->isVisible());
    }

    void row_slots_and_vertical_range()
    {
        grid_test_model model(40, 2);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 128}); // no captions: the table area is 128 - 20 + 2 = 110 high
        QCOMPARE(view.table_area().height(), 110);
        // A row is one font line plus 6 pixels of padding.
        const int rh = view.fontMetrics().height() + 6;
        QCOMPARE(view.row_height(), rh);
        // Each slot takes row_height plus a one-pixel gap; 109 is the area height less one. With
        // rh 20 that is 109 / 21 = 5 slots.
        const int fit = 109 / (rh + 1);
        QCOMPARE(view.row_slot_count(), fit);
        // The range ends two past the usual count minus slots: 40 rows and 5 slots give a maximum
        // of 37.
        QCOMPARE(bar(view, Qt::Vertical)->maximum(), 40 - fit + 2);

        // Header row, then one slot per row; the gap line between slots belongs to no row.
        const int x = view.column_rect(0).center().x();
        const int top = view.table_area().top();
        QCOMPARE(view.row_at({x, top + 1}), -1);
        QCOMPARE(view.row_at({x, top + rh + 1}), 0);
        QCOMPARE(view.row_at({x, top + rh + 1 + rh - 1}), 0);
        // This is the gap line just below row 0's slot, which spans top + rh + 1 to top + 2 * rh.
        QCOMPARE(view.row_at({x, top + 2 * (rh + 1) - 1}), -1);
        QCOMPARE(view.row_at({x, top + 2 * (rh + 1)}), 1);
        // Hit testing follows the bar's value directly: after scrolling to 10, the first data slot
        // maps to row 10.
        bar(view, Qt::Vertical)->setValue(10);
        QCOMPARE(view.row_at({x, top + rh + 1}), 10);
    }

    void rows_beyond_the_last_are_no_row()
    {
        grid_test_model model(2, 2);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 300});
        const int x = view.column_rect(0).center().x();
        const int rh = view.row_height();
        // With two rows, the third slot from the top holds row 1, and the fourth would hold row 2,
        // which does not exist.
        QCOMPARE(view.row_at({x, view.table_area().top() + 2 * (rh + 1) + 1}), 1);
        QCOMPARE(view.row_at({x, view.table_area().top() + 3 * (rh + 1) + 1}), -1);
        // Both the label column and the space right of the last column lie outside every data
        // column.
        QCOMPARE(view.column_at({view.label_column().center().x(), 50}), -1);
        QCOMPARE(view.column_at({view.column_rect(1).right() + 5, 50}), -1);
    }

    void columns_that_fit_are_stretched()
    {
        grid_test_model model(3, 4);
        model.column_labels = QStringList{"a", "bbbbbb", "c", "d"};
        zmtablewidget view;
        view.set_model(&model);
        show(view, {600, 200});

        // Common width: the longest of labels and cell texts ("bbbbbb"); row labels "0".."2".
        const int w = chars_width(view, 6) + 6;
        const int label = chars_width(view, 1) + 6;
        QCOMPARE(view.label_column().width(), label);
        // The leftover width is shared evenly, less one pixel per column for the gap line after
        // it. For an area of 560, a label of 14 and w of 50: (560 - 14 - 200) / 4 - 1 = 85.
        const int stretch = (view.table_area().width() - label - 4 * w) / 4 - 1;
        QVERIFY(stretch > 0);
        QCOMPARE(view.stretch(), stretch);
        // When every column fits there is nothing to scroll, so the maximum is 0.
        QCOMPARE(bar(view, Qt::Horizontal)->maximum(), 0);
        QCOMPARE(view.column_rect(0).left(), view.label_column().right() + 2);
        for (int col = 0; col < 4; ++col)
            QCOMPARE(view.column_rect(col).width(), w + stretch);
        for (int col = 1; col < 4; ++col)
            QCOMPARE(view.column_rect(col).left(), view.column_rect(col - 1).right() + 2);
    }

    void stretch_below_one_pixel_is_none()
    {
        grid_test_model model(3, 4);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {600, 200});
        // Leave two pixels to share among four columns.
        const int used = view.label_column().width() + 4 * view.column_rect(0).width() - 4 * view.stretch();
        // Resizes the whole widget so that the table area alone ends up exactly used + 2 wide. The
        // caption band and scroll bar keep their widths.
        view.resize(view.width() - view.table_area().width() + used + 2, 200);
        QCOMPARE(view.table_area().width(), used + 2);
        // The formula above gives 2 / 4 - 1 = -1 here, and the view reports 0, so a negative share
        // is never applied.
        QCOMPARE(view.stretch(), 0);
        QCOMPARE(view.column_rect(1).left(), view.column_rect(0).right() + 2);
    }

    void horizontal_range_counts_columns_that_fit_at_the_end()
    {
        grid_test_model model(3, 10);
        model.column_widths = QList<int>(10, 4);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});
        // Counts the 4-character width, 6 pixels of padding and 2 more pixels for each column.
        const int step = chars_width(view, 4) + 6 + 2;
        const int area = view.table_area().width();
        QVERIFY(10 * step > area);
        // The first column k from which columns k..9 need less than the area.
        int k = 1;
        // Example: with a step of 40 and an area of 270, (10 - k) * 40 first drops below 270 at k
        // = 4 (240), so the bar ends at 4.
        while ((10 - k) * step >= area)
            ++k;
        QCOMPARE(bar(view, Qt::Horizontal)->maximum(), k);

        // At value 3, column 3 is drawn first, right after the label column, and its centre
        // hit-tests back to 3.
        bar(view, Qt::Horizontal)->setValue(3);
        QCOMPARE(view.column_rect(3).left(), view.label_column().right() + 2);
        QCOMPARE(view.column_at(view.column_rect(3).center()), 3);
        QCOMPARE(view.column_at({view.label_column().right() - 1, 50}), -1);
    }

    void one_wide_column_scrolls_to_the_count()
    {
        grid_test_model model(3, 2);
        model.column_widths = {2, 200};
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});
        // No tail of columns fits, since column 1 alone is wider than the area. The maximum
        // therefore reaches the column count, 2, one past the last index.
        QCOMPARE(bar(view, Qt::Horizontal)->maximum(), 2);
        bar(view, Qt::Horizontal)->setValue(2);
        // Even at value 2, column 1 still sits at the left edge, so the end of the range does not
        // scroll past the last column.
        QCOMPARE(view.column_rect(1).left(), view.label_column().right() + 2);
    }

    void row_labels_and_common_width_follow_changes()
    {
        grid_test_model model(3, 2);
        model.fill();
        zmtablewidget view;
        view.set_model(&model);
        show(view, {400, 200});
        // "21.00" is the longest text at precision 2.
        const int before = view.column_rect(0).width() - view.stretch();
        QCOMPARE(before, chars_width(view, 5) + 6);
        // At precision 4 the longest text becomes "21.0000", 7 characters.
        view.set_precision(4);
        QCOMPARE(view.column_rect(0).width() - view.stretch(), chars_width(view, 7) + 6);
        // The change reaches the view through the model's signal, hence QTRY. "123456.0000" is 11
        // characters.
        model.set_cell_value(123456, 0, 0);
        QTRY_COMPARE(view.column_rect(0).width() - view.stretch(), chars_width(view, 11) + 6);

        model.row_labels = QStringList{"a", "much longer", "b"};
        // Setting the counts again is what makes the view pick up the new row labels; "much
        // longer" is 11 characters.
        model.set_counts(3, 2);
        QTRY_COMPARE(view.label_column().width(), chars_width(view, 11) + 6);
    }

    // A column or row label of millions of characters is clipped anyway; measuring and
    // drawing all of it cost seconds per resize and per frame.
    void very_long_texts_are_laid_out_at_a_bounded_width()
    {
        const int huge = 4'000'000;
        grid_test_model model(2, 2, table_kind::flat_list);
        model.column_labels = QStringList{QString(huge, 'N') + "END", "B"};
        model.row_labels = QStringList{QString(huge, '9'), "1"};
        model.column_widths = {huge + 3, 1};
        zmtablewidget view;
        view.set_model(&model);
        show(view, {600, 200});
        // The column and the label column both stop at budgets::layout_chars characters plus
        // padding, however long the text is.
        const int widest = chars_width(view, budgets::layout_chars) + 6;
        QCOMPARE(view.column_rect(0).width(), widest);
        QCOMPARE(view.label_column().width(), widest);
        QElapsedTimer timer;
        timer.start();
        // Each resize and grab lays out and repaints again; the 5-second bound fails if every pass
        // measures the full texts.
        for (int width = 601; width < 611; ++width)
        {
            view.resize(width, 200);
            view.grab();
        }
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }

    // An axis named by a log column of millions of characters: each caption lays out no more
    // than it can show, and shows the name's start.
    void very_long_axis_names_paint_their_start()
    {
        const int huge = 3'000'000;
        grid_test_model model(2, 2);
        model.x_name = "Boost" + QString(huge, 'x');
        model.y_name = "Load" + QString(huge, 'y');
        zmtablewidget view;
        view.set_model(&model);
        show(view, {600, 300});
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 3; ++i)
            view.grab();
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));

        // text_recorder returns what the view painted. Each caption must be found by its start,
        // hold at most layout_chars characters, and be drawn from a point inside the view.
        const QList<painted_text> texts = text_recorder::texts_of(view);
        for (const QString& start : QStringList{"Boost", "Load"})
        {
            const auto caption =
                std::find_if(texts.cbegin(), texts.cend(),
                             [&start](const painted_text& t) { return t.text.startsWith(start); });
            QVERIFY2(caption != texts.cend(), qPrintable(start));
            QVERIFY(caption->text.size() <= budgets::layout_chars);
            QVERIFY2(view.rect().contains(caption->origin.toPoint()), qPrintable(start));
        }
    }

    void larger_text_grows_rows_and_columns()
    {
        grid_test_model model(3, 3);
        zmtablewidget view;
        view.set_model(&model);
        // Starting from the regular font makes the switch to the large font a real change.
        view.set_font_reg();
        show(view, {100, 200});
        const int row_height = view.row_height();
        const int column_width = view.column_rect(0).width() - view.stretch();
        view.set_font_lg();
        QCOMPARE(view.get_font_size(), 11);
        QVERIFY(view.row_height() > row_height);
        QVERIFY(view.column_rect(0).width() - view.stretch() > column_width);
        // Row height follows the new font with the same 6 pixels of padding.
        QCOMPARE(view.row_height(), view.fontMetrics().height() + 6);
    }

    void not_configured_panel_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("bound");
        // Three ways to lack a usable layout: no bound model, a model that reports itself invalid,
        // and a model with no columns.
        QTest::newRow("no model") << 2 << true << false;
        QTest::newRow("invalid model") << 2 << false << true;
        QTest::newRow("no columns") << 0 << true << true;
    }
    void not_configured_panel()
    {
        QFETCH(int, columns);
        QFETCH(bool, valid);
        QFETCH(bool, bound);
        grid_test_model model(3, columns);
        model.valid = valid;
        zmtablewidget view;
        if (bound)
            view.set_model(&model);
        show(view, {300, 200});
        const QImage image = view.grab().toImage();
        // Pixels near opposite corners both show the panel's flat #cccccc fill.
        QCOMPARE(image.pixelColor(2, 2), QColor("#cccccc"));
        QCOMPARE(image.pixelColor(298, 198), QColor("#cccccc"));
        // The bars are only checked on a bound view.
        if (bound)
        {
            QVERIFY(!bar(view, Qt::Horizontal)->isVisible());
            QVERIFY(!bar(view, Qt::Vertical)->isVisible());
        }
    }

    void deleted_or_unbound_model_shows_the_panel()
    {
        auto model = std::make_unique<grid_test_model>(3, 2);
        zmtablewidget view;
        view.set_model(model.get());
        show(view, {300, 200});
        QVERIFY(bar(view, Qt::Vertical)->isVisible());
        // Destroying the model clears model() without any call to set_model, so the view tracks
        // its model's lifetime.
        model.reset();
        QVERIFY(!view.model());
        QCOMPARE(view.grab().toImage().pixelColor(150, 100), QColor("#cccccc"));
        QVERIFY(!bar(view, Qt::Vertical)->isVisible());

        grid_test_model other(3, 2);
        view.set_model(&other);
        QVERIFY(bar(view, Qt::Vertical)->isVisible());
        // Binding nullptr drops every connection to the old model, so connected_views falls to 0.
        view.set_model(nullptr);
        QCOMPARE(other.connected_views(), 0);
        QCOMPARE(view.grab().toImage().pixelColor(150, 100), QColor("#cccccc"));
    }

    void column_count_out_of_step_shows_the_panel()
    {
        grid_test_model model(3, 2);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});
        model.set_counts(3, 5); // not yet signalled
        // Between the model's change and its signal, the view sees a column count it has not laid
        // out. It shows the panel, and hit testing answers -1 until the signal arrives.
        QCOMPARE(view.grab().toImage().pixelColor(150, 100), QColor("#cccccc"));
        QCOMPARE(view.column_at(view.column_rect(0).center()), -1);
        QTRY_COMPARE(view.column_at(view.column_rect(4).center()), 4);
    }

    void binding_connects_once()
    {
        grid_test_model first(3, 2);
        grid_test_model second(3, 2);
        zmtablewidget view;
        view.set_model(&first);
        view.set_model(&first);
        // Binding the same model twice keeps a single set of 3 connections, and rebinding moves
        // all 3 to the new model.
        QCOMPARE(first.connected_views(), 3);
        view.set_model(&second);
        QCOMPARE(first.connected_views(), 0);
        QCOMPARE(second.connected_views(), 3);
    }

    void cell_colours()
    {
        grid_test_model model(3, 3);
        model.fill();
        model.clear_cell(1, 1);
        model.clear_cell(2, 2);
        model.select_cell(2, 2, true);
        model.add_selection({0, 2, 1, 1}, false);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {400, 200});
        // The selection fill is the plain cell colour with its blue channel forced to 255.
        QColor selection = cell_color(view);
        selection.setBlue(255);

        QCOMPARE(cell_fill(view, 0, 0), cell_color(view)); // no scale: the no-match colour
        QCOMPARE(cell_fill(view, 1, 1), cell_color(view)); // empty
        QCOMPARE(cell_fill(view, 2, 2), selection);        // empty and selected
        QCOMPARE(cell_fill(view, 0, 2), selection);

        color_scale scale;
        scale.add_point(0, Qt::red);
        scale.add_point(22, Qt::green);
        // With a scale from red at 0 to green at 22, cell (1, 0) holds 10 and takes the scale
        // colour at 10. Empty cells keep the plain fill and selected cells keep the selection
        // fill.
        view.set_color_scale(true, scale);
        QCOMPARE(cell_fill(view, 0, 0), QColor(Qt::red));
        QCOMPARE(cell_fill(view, 1, 0), scale.color_at(10));
        QCOMPARE(cell_fill(view, 1, 1), cell_color(view));
        QCOMPARE(cell_fill(view, 0, 2), selection);
        // The scale's no-match colour is the plain cell colour.
        QCOMPARE(view.get_color_scale().no_match_color().rgb(), cell_color(view).rgb());

        // Turning the scale off also empties the view's scale points.
        view.set_color_scale(false, scale);
        QVERIFY(view.get_color_scale().points().isEmpty());
        QCOMPARE(cell_fill(view, 0, 0), cell_color(view));
    }

    void color_scale_dialog_from_the_menu()
    {
        grid_test_model model(3, 3);
        model.fill(); // 0 .. 22
        zmtablewidget view;
        QAction* action = nullptr;
        // Finds the context action by its visible text.
        for (QAction* candidate : view.findChildren<QAction*>())
            if (candidate->text() == "Color Scale")
                action = candidate;
        QVERIFY(action);
        modal_script script;
        action->trigger(); // no model: no dialog
        view.set_model(&model);
        show(view, {400, 200});
        color_scale scale;
        scale.add_point(0, Qt::red);
        scale.add_point(22, Qt::green);
        view.set_color_scale(true, scale);

        // Builds a modal_script handler that presses the estimate button, then the named button,
        // and returns the dialog's result code.
        auto estimate_then = [](const char* button)
        {
            return [button](QDialog* dialog)
            {
                dialog->findChild<QPushButton*>("estimate_btn")->click();
                dialog->findChild<QPushButton*>(button)->click();
                return dialog->result();
            };
        };
        // Cancel after estimating leaves the two-point scale and the painted colours unchanged.
        script.on_dialog(estimate_then("cancel_btn"));
        action->trigger();
        QCOMPARE(view.get_color_scale().points().size(), 2);
        QCOMPARE(cell_fill(view, 1, 0), scale.color_at(10));

        script.on_dialog(estimate_then("ok_btn"));
        action->trigger();
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        // Only the two triggers made with a model opened a dialog; the earlier trigger without a
        // model adds no title to the list.
        QCOMPARE(script.seen(), (QStringList{"Color Scale", "Color Scale"}));
        // OK applies the estimated scale, which repaints cells with its colours; QTRY waits for
        // the repaint.
        QTRY_COMPARE(cell_fill(view, 0, 0), QColor(240, 117, 117));
        QCOMPARE(cell_fill(view, 2, 2), QColor(141, 220, 137));
        QCOMPARE(view.get_color_scale().no_match_color().rgb(), cell_color(view).rgb());
    }

    void datalog_cells_ignore_the_scale()
    {
        grid_test_model model(3, 2, table_kind::flat_list);
        model.fill();
        zmtablewidget view;
        view.set_model(&model);
        color_scale scale;
        scale.add_point(0, Qt::red);
        view.set_color_scale(true, scale);
        show(view, {400, 200});
        // A flat_list model paints its cells in the plain colour even with a scale switched on.
        QCOMPARE(cell_fill(view, 1, 1), cell_color(view));
    }

    void scrolling_clamps_to_the_model()
    {
        grid_test_model model(50, 2);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});
        const QPoint first_slot(view.column_rect(0).center().x(),
                                view.table_area().top() + view.row_height() + 2);
        // Calling the slot directly bypasses the bar's own range. Values past the end or below
        // zero are clamped: 70 shows row 49 first, and -4 shows row 0.
        view.vscrollbar_changed(70);
        QCOMPARE(view.row_at(first_slot), 49);
        view.vscrollbar_changed(-4);
        QCOMPARE(view.row_at(first_slot), 0);
    }
};

// QTEST_MAIN creates a QApplication, which these tests need because they show widgets.
QTEST_MAIN(tst_view)
#include "seams/budgets.h"
#include "tst_grid_view.moc"
