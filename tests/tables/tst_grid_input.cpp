/*
 * Exercises zmtablewidget's mouse, keyboard, clipboard and context-menu handling against a
 * grid_test_model, and calls the read_grid_paste parser directly. Clicks are aimed at cell centres
 * worked out from the view's geometry, assuming row 0 is at the top, and results are read back
 * from the model's selection and cells. Paste results are compared as whole-grid snapshots:
 * cells_of lists every cell, and filled_with builds the expected grid from a filled 4 x 4 model
 * plus the listed changes. Context menus are found as direct QMenu children of the view, and
 * close_menus deletes them between checks so the next lookup finds only the new one.
 */
#include "grid_test_model.h"
#include "store/settings_record.h"
#include "tables/grid_paste.h"
#include "tables/zmtablewidget.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

namespace
{
void show(QWidget& widget, QSize size)
{
    widget.resize(size);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

// The centre of a cell while the view shows row 0 first.
QPoint cell_point(const zmtablewidget& view, int row, int col)
{
    const int rh = view.row_height();
    // The first band is the header row, so row r lies r + 1 bands below the table top, each band
    // being row_height plus one pixel of grid line; with rh 20, row 2 centres at top + 3 * 21 + 10
    // = top + 73.
    return {view.column_rect(col).center().x(), view.table_area().top() + (row + 1) * (rh + 1) + rh / 2};
}

QPoint header_point(const zmtablewidget& view, int col)
{
    // The centre of the header band above column col.
    return {view.column_rect(col).center().x(), view.table_area().top() + view.row_height() / 2};
}

void click(zmtablewidget& view, int row, int col, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(&view, Qt::LeftButton, modifiers, cell_point(view, row, col));
}

QString clipboard()
{
    return QGuiApplication::clipboard()->text();
}
void set_clipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QMenu* open_menu(zmtablewidget& view)
{
    // The event is sent directly at (5, 5); a view with no model opens no menu, so this returns
    // null.
    QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, view.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&view, &event);
    const QList<QMenu*> menus = view.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    // The newest menu is taken to be the last direct child.
    return menus.isEmpty() ? nullptr : menus.last();
}

QStringList texts_of(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts << action->text();
    return texts;
}

QStringList checked_in(const QMenu* menu)
{
    QStringList checked;
    for (const QAction* action : menu->actions())
        if (action->isChecked())
            checked << action->text();
    return checked;
}

QMenu* submenu(const QMenu* menu, const QString& title)
{
    for (const QAction* action : menu->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

QAction* action_named(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void close_menus(zmtablewidget& view)
{
    // Menus are deleted rather than closed so that open_menu never finds an old one.
    for (QMenu* menu : view.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        delete menu;
}

// Every cell as "r,c:value", "r,c:-" when empty.
QStringList cells_of(const grid_test_model& model)
{
    QStringList cells;
    // Row-major order; filled_with depends on cells_of producing the same order.
    for (int r = 0; r < model.get_row_count(); ++r)
        for (int c = 0; c < model.get_column_count(); ++c)
            cells << QString("%1,%2:%3")
                         .arg(r)
                         .arg(c)
                         .arg(model.is_cell_empty(r, c) ? QString("-")
                                                        : QString::number(model.get_cell_value(r, c)));
    return cells;
}

// The cells of a filled 4 x 4 model after `changes`, given as "r,c:value".
QStringList filled_with(const QStringList& changes)
{
    grid_test_model model(4, 4);
    // fill gives each cell 10 * row + col, as the 2 x 2 copy "0\t1\n10\t11" shows.
    model.fill();
    QStringList cells = cells_of(model);
    for (const QString& change : changes)
    {
        // The trailing colon makes the coordinate match whole rather than as a prefix of a longer
        // one.
        const QString cell = change.section(':', 0, 0) + ':';
        for (QString& entry : cells)
            if (entry.startsWith(cell))
                entry = change;
    }
    return cells;
}
} // namespace

class tst_input : public QObject
{
    Q_OBJECT
private slots:
    void clicks_select_cells_and_spans()
    {
        grid_test_model model(8, 6);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {500, 300});

        click(view, 2, 3);
        QCOMPARE(model.get_last_selection(), (cell_range{2, 3, 1, 1}));
        click(view, 5, 1, Qt::ShiftModifier);
        // Shift from the anchor 2,3 to 5,1 spans rows 2 to 5 and columns 1 to 3: 4 * 3 = 12 cells.
        QCOMPARE(model.get_last_selection(), (cell_range{2, 1, 3, 4}));
        QCOMPARE(model.get_selected_cells().size(), 12);
        // Ctrl adds one cell and keeps the earlier span, giving 13.
        click(view, 0, 0, Qt::ControlModifier);
        QCOMPARE(model.get_last_selection(), (cell_range{0, 0, 1, 1}));
        QVERIFY(model.is_selected(0, 0));
        QVERIFY(model.is_selected(5, 3));
        QCOMPARE(model.get_selected_cells().size(), 13);

        // A second span runs from the top-left cell of the last rectangle.
        click(view, 2, 3);
        click(view, 5, 1, Qt::ShiftModifier);
        // The new span runs from 2,1, the top-left of the last rectangle, to 0,4: rows 0 to 2 by
        // columns 1 to 4, again 12 cells, and it replaces the earlier span.
        click(view, 0, 4, Qt::ShiftModifier);
        QCOMPARE(model.get_last_selection(), (cell_range{0, 1, 4, 3}));
        QCOMPARE(model.get_selected_cells().size(), 12);

        // Ctrl wins over Shift; Ctrl on a selected cell keeps it selected.
        click(view, 7, 5, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(model.get_last_selection(), (cell_range{7, 5, 1, 1}));
        QCOMPARE(model.get_selected_cells().size(), 13);
        click(view, 7, 5, Qt::ControlModifier);
        QVERIFY(model.is_selected(7, 5));

        model.clear_selection();
        // With nothing selected there is no anchor, so Shift selects only the clicked cell.
        click(view, 4, 4, Qt::ShiftModifier);
        QCOMPARE(model.get_last_selection(), (cell_range{4, 4, 1, 1}));
    }

    void clicks_outside_cells()
    {
        grid_test_model model(8, 3);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {500, 300});
        view.grab(); // paints the corner box

        model.select_cell(1, 1, true);
        // A right click leaves the selection as it was, and so does the left click on the corner
        // box, which opens the menu.
        QTest::mouseClick(&view, Qt::RightButton, {}, cell_point(view, 2, 2));
        QCOMPARE(model.get_last_selection(), (cell_range{1, 1, 1, 1}));
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.corner_box().center());
        QVERIFY(model.has_selection());
        QVERIFY(open_menu(view) != nullptr);
        close_menus(view);

        // Clicks on the header, on the row-label column and right of the last column each clear
        // the selection.
        QTest::mouseClick(&view, Qt::LeftButton, {}, header_point(view, 1));
        QVERIFY(!model.has_selection());
        model.select_cell(1, 1, true);
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          {view.label_column().center().x(), cell_point(view, 2, 0).y()});
        QVERIFY(!model.has_selection());
        model.select_cell(1, 1, true);
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          {view.column_rect(2).right() + 10, cell_point(view, 2, 0).y()});
        QVERIFY(!model.has_selection());
    }

    void corner_press_opens_the_menu()
    {
        grid_test_model model(3, 3);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});
        view.grab();
        QVERIFY(view.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
        // Only a press is sent, with no release, so the menu must open on the press itself.
        QTest::mousePress(&view, Qt::LeftButton, {}, view.corner_box().center());
        const QList<QMenu*> menus = view.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(menus.size(), 1);
        QTRY_VERIFY(menus.first()->isVisible());
        menus.first()->close();
    }

    void double_click_selects_and_signals()
    {
        grid_test_model model(8, 3);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {500, 300});
        model.select_cell(0, 0, true);
        QSignalSpy spy(&view, &zmtablewidget::cell_doubleclicked);
        // The signal carries (row, col), and the double-clicked cell replaces the earlier
        // selection.
        QTest::mouseDClick(&view, Qt::LeftButton, {}, cell_point(view, 3, 2));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first(), (QVariantList{3, 2}));
        QCOMPARE(model.get_selected_cells(), (QList<cell_coord>{{2, 3}}));

        // A double click on the header emits nothing but still clears the selection.
        QTest::mouseDClick(&view, Qt::LeftButton, {}, header_point(view, 1));
        QCOMPARE(spy.count(), 1);
        QVERIFY(!model.has_selection());
    }

    void wheel_moves_the_rows()
    {
        grid_test_model model(200, 3);
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});
        const QPoint at = cell_point(view, 0, 0);
        // One wheel notch down (angle delta -120) must scroll far enough that row 0 no longer sits
        // at the point.
        QWheelEvent wheel(at, view.mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&view, &wheel);
        QVERIFY(view.row_at(at) > 0);
    }

    void copy_key_vs_menu_copy()
    {
        grid_test_model model(2, 2);
        model.fill();
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});

        set_clipboard("before");
        // With nothing selected, copy_to_clipboard and cut_to_clipboard leave the clipboard alone,
        // while Ctrl+C copies every cell, with tabs between columns and newlines between rows.
        view.copy_to_clipboard();
        QCOMPARE(clipboard(), QString("before"));
        view.cut_to_clipboard();
        QCOMPARE(clipboard(), QString("before"));

        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard(), QString("0\t1\n10\t11"));

        model.select_cell(1, 0, true);
        set_clipboard("before");
        view.copy_to_clipboard();
        QCOMPARE(clipboard(), QString("10"));

        view.copy_table();
        QCOMPARE(clipboard(), model.to_table_text());
    }

    void cut_clears_what_was_copied()
    {
        grid_test_model model(2, 3);
        model.fill();
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});

        // Selects cells 0,1 and 0,2, as the copied "1\t2" shows; cutting them leaves 0,0
        // untouched.
        model.add_selection({0, 1, 2, 1}, true);
        QTest::keyClick(&view, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(clipboard(), QString("1\t2"));
        QVERIFY(model.is_cell_empty(0, 1) && model.is_cell_empty(0, 2));
        QVERIFY(!model.is_cell_empty(0, 0));

        model.select_cell(1, 2, true);
        view.cut_to_clipboard();
        QCOMPARE(clipboard(), QString("12"));
        QVERIFY(model.is_cell_empty(1, 2));

        // On a read-only model neither cut empties 1,1, though the clipboard ends up holding its
        // value 11.
        model.read_only = true;
        model.select_cell(1, 1, true);
        view.cut_to_clipboard();
        view.selection_to_clipboard(true);
        QCOMPARE(clipboard(), QString("11"));
        QVERIFY(!model.is_cell_empty(1, 1));
    }

    void paste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QStringList>("changes");
        // The selection is 3,3 and then 1,1, and these rows expect the paste to start at 1,1; with
        // no selection it starts at 0,0.
        const bool at_1_1 = true;
        const bool none = false;
        QTest::newRow("at the selection")
            << "1\t2\n3\tx" << at_1_1 << QStringList{"1,1:1", "1,2:2", "2,1:3", "2,2:-"};
        QTest::newRow("unequal rows") << "1\t2\n3" << at_1_1 << QStringList{};
        QTest::newRow("blank lines") << "\n\n1\t2\n\n3\t4\n\n"
                                     << none << QStringList{"0,0:1", "0,1:2", "1,0:3", "1,1:4"};
        QTest::newRow("crlf") << "1\t2\r\n3\t4\r\n\r\n"
                              << at_1_1 << QStringList{"1,1:1", "1,2:2", "2,1:3", "2,2:4"};
        // The line after [Table3D] holds column labels and each data line starts with a row label;
        // both are dropped, and the data goes to 0,0 whatever is selected.
        QTest::newRow("labelled table goes to the top left")
            << "[Table3D]\nA\tB\n10\t5\t6\n20\t7\t8" << at_1_1
            << QStringList{"0,0:5", "0,1:6", "1,0:7", "1,1:8"};
        QTest::newRow("labelled table without data") << "[Table3D]\nA\tB" << none << QStringList{};
        QTest::newRow("2D table text") << "[Table1D]\n\n0\t5\n1\t6" << none << QStringList{};
        QTest::newRow("trailing tab clears")
            << "1\t\n2\t" << none << QStringList{"0,0:1", "0,1:-", "1,0:2", "1,1:-"};
        QTest::newRow("selection headers dropped")
            << "[Selection3D]\n[Selection1D]\n9\t8" << at_1_1 << QStringList{"1,1:9", "1,2:8"};
        // The headers are matched case-sensitively: a lowercase header is a non-number field that
        // clears 0,0, and 7 lands below it.
        QTest::newRow("header in other case is data")
            << "[selection3d]\n7" << none << QStringList{"0,0:-", "1,0:7"};
        // Fields are trimmed and exponents read, so -2e1 gives -20; a comma is not taken as a
        // decimal point, so "1,5" clears the cell.
        QTest::newRow("blanks and exponents") << " 1.5 \t-2e1" << none << QStringList{"0,0:1.5", "0,1:-20"};
        QTest::newRow("comma is no decimal point") << "1,5" << none << QStringList{"0,0:-"};
        // Only rows 1 to 3 of column 1 fall inside the 4-row table; the million lines past them
        // are dropped.
        QTest::newRow("a million lines past the edge")
            << QString("1\n").repeated(1'000'000) << at_1_1 << QStringList{"1,1:1", "2,1:1", "3,1:1"};
        QTest::newRow("a million tabs past the edge")
            << QString("\t").repeated(1'000'000) << at_1_1 << QStringList{"1,1:-", "1,2:-", "1,3:-"};
        // The unequal line lies far beyond the table and still blocks the whole paste.
        QTest::newRow("unequal row far past the edge")
            << QString("1\n").repeated(100'000) + "2\t3" << none << QStringList{};
    }
    void paste()
    {
        QFETCH(QString, text);
        QFETCH(bool, selected);
        QFETCH(QStringList, changes);
        grid_test_model model(4, 4);
        model.fill();
        if (selected)
        {
            model.select_cell(3, 3, true);
            model.select_cell(1, 1, false);
        }
        zmtablewidget view;
        view.set_model(&model);
        set_clipboard(text);
        view.paste_from_clipboard();
        // Cells outside the listed changes must keep their filled values.
        QCOMPARE(cells_of(model), filled_with(changes));
    }

    // Only what lands in the table is kept, however long the text; the rest is only counted.
    void paste_keeps_the_fields_inside_the_table_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selected_row");
        QTest::addColumn<int>("selected_col");
        QTest::addColumn<int>("origin_row");
        QTest::addColumn<int>("origin_col");
        QTest::addColumn<QStringList>("kept"); // fields of each kept row joined by "|"
        // In a 20 x 20 table a million lines keep 20 rows, and a million tabs keep one row of 20
        // empty fields, shown as 19 bars.
        QTest::newRow("million lines")
            << QString("1\n").repeated(1'000'000) << 0 << 0 << 0 << 0 << QStringList(20, "1");
        QTest::newRow("million tabs") << QString("\t").repeated(1'000'000) << 0 << 0 << 0 << 0
                                      << QStringList{QString("|").repeated(19)};
        // From 18,17 only rows 18 and 19 remain, and the 3 fields fit in columns 17 to 19.
        QTest::newRow("from the selection to the edge")
            << QString("1\t2\t3\n").repeated(100) << 18 << 17 << 18 << 17 << QStringList{"1|2|3", "1|2|3"};
        // Row labels are dropped, the carriage return and blank line go, and the trailing empty
        // field stays as an empty last field.
        QTest::newRow("labelled, to the top left")
            << "[Table3D]\nA\tB\n10\t5\t6\r\n\n20\t7\t" << 5 << 5 << 0 << 0 << QStringList{"5|6", "7|"};
        QTest::newRow("labelled, labels only") << "[Table3D]\n\tA\tB" << 5 << 5 << 0 << 0 << QStringList{};
        QTest::newRow("unequal row past the edge")
            << QString("1\t2\n").repeated(1000) + "3" << 0 << 0 << 0 << 0 << QStringList{};
        // The headers are dropped only in the order [Selection3D] then [Selection1D]; here
        // [Selection3D] comes second and is kept as data.
        QTest::newRow("headers in order only")
            << "[Selection1D]\n[Selection3D]\n4" << 1 << 2 << 1 << 2 << QStringList{"[Selection3D]", "4"};
    }

    void paste_keeps_the_fields_inside_the_table()
    {
        QFETCH(QString, text);
        QFETCH(int, selected_row);
        QFETCH(int, selected_col);
        QFETCH(int, origin_row);
        QFETCH(int, origin_col);
        QFETCH(QStringList, kept);
        cell_coord selection;
        selection.row = selected_row;
        selection.col = selected_col;
        // The table is 20 rows by 20 columns, and the rows hold views into text, so text must
        // outlive them.
        const grid_paste paste = read_grid_paste(text, selection, 20, 20);
        QStringList rows;
        for (const QList<QStringView>& row : paste.rows)
        {
            QStringList fields;
            for (QStringView field : row)
                fields << field.toString();
            rows << fields.join('|');
        }
        QCOMPARE(rows, kept);
        // The origin means something only when some field was kept.
        if (!kept.isEmpty())
        {
            QCOMPARE(paste.origin.row, origin_row);
            QCOMPARE(paste.origin.col, origin_col);
        }
    }

    void paste_past_the_edge_is_dropped()
    {
        grid_test_model model(4, 4);
        model.fill();
        model.select_cell(3, 3, true);
        zmtablewidget view;
        view.set_model(&model);
        set_clipboard("1\t2\n3\t4");
        view.paste_from_clipboard();
        // Of the 2 x 2 block at 3,3 only the first value fits; the rest is dropped and not
        // wrapped.
        QCOMPARE(cells_of(model), filled_with({"3,3:1"}));
    }

    void copied_table_pastes_back()
    {
        grid_test_model source(3, 4);
        source.fill();
        source.clear_cell(1, 1);
        zmtablewidget source_view;
        source_view.set_model(&source);
        source_view.copy_table();

        grid_test_model target(3, 4);
        target.select_cell(2, 2, true);
        zmtablewidget target_view;
        target_view.set_model(&target);
        // The selection at 2,2 does not move the paste: every cell, the cleared 1,1 included, must
        // match the source.
        target_view.paste_from_clipboard();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(target.get_cell_value(r, c), source.get_cell_value(r, c));
    }

    void read_only_takes_no_paste()
    {
        grid_test_model model(2, 2);
        model.read_only = true;
        zmtablewidget view;
        view.set_model(&model);
        show(view, {300, 200});
        set_clipboard("5");
        view.paste_from_clipboard();
        // Neither paste_from_clipboard nor Ctrl+V writes to a read-only model.
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(model.is_cell_empty(0, 0));
    }

    void shortcuts_act_on_the_focused_table_only()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new zmtablewidget;
        auto* second = new zmtablewidget;
        auto* line = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(line);
        grid_test_model a(3, 3);
        grid_test_model b(3, 3);
        first->set_model(&a);
        second->set_model(&b);
        show(window, {400, 500});
        window.activateWindow();
        // Keys reach the focused widget only once the window is active, so the focus checks below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        set_clipboard("5");
        second->setFocus();
        QTest::keyClick(second, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b.get_cell_value(0, 0), 5.0);
        QVERIFY(a.is_cell_empty(0, 0));

        QTest::keyClick(second, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(b.get_selected_cells().size(), 9);
        QVERIFY(!a.has_selection());

        b.clear_cell(0, 0);
        line->setFocus();
        // The line edit handles Ctrl+V itself, and neither table takes the paste.
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), QString("5"));
        QVERIFY(a.is_cell_empty(0, 0));
        QVERIFY(b.is_cell_empty(0, 0));
    }

    void menu_entries_and_checks()
    {
        grid_test_model model(3, 3);
        zmtablewidget view;
        // A view with no model opens no menu.
        QVERIFY(open_menu(view) == nullptr);
        view.set_model(&model);
        view.set_precision(3);
        view.set_font_lg();

        QMenu* menu = open_menu(view);
        QVERIFY(menu);
        // Empty texts stand for the separators at indexes 6 and 9.
        QCOMPARE(texts_of(menu->actions()),
                 (QStringList{"Copy", "Cut", "Paste", "Select All", "Select None", "Copy Table", "",
                              "Precision", "Text Size", "", "Color Scale"}));
        QVERIFY(menu->actions()[6]->isSeparator() && menu->actions()[9]->isSeparator());
        QMenu* precision = submenu(menu, "Precision");
        QCOMPARE(texts_of(precision->actions()),
                 (QStringList{"0", "0.0", "0.00", "0.000", "0.0000", "0.00000"}));
        QCOMPARE(checked_in(precision), QStringList{"0.000"});
        QMenu* text_size = submenu(menu, "Text Size");
        QCOMPARE(texts_of(text_size->actions()), (QStringList{"Small", "Regular", "Large"}));
        QCOMPARE(checked_in(text_size), QStringList{"Large"});
        QVERIFY(action_named(menu, "Cut")->isEnabled());
        QVERIFY(action_named(menu, "Color Scale")->isEnabled());
        QCOMPARE(action_named(menu, "Copy")->shortcut(), QKeySequence(QKeySequence::Open));

        // The entry "0.0" sets precision 1, so each entry's place in the list equals its number of
        // decimals.
        action_named(precision, "0.0")->trigger();
        QCOMPARE(view.get_precision(), 1);
        action_named(text_size, "Small")->trigger();
        QCOMPARE(view.get_font_size(), 7);
        close_menus(view);
        QCOMPARE(checked_in(submenu(open_menu(view), "Text Size")), QStringList{"Small"});
        close_menus(view);

        // A size none of the entries names leaves the marks as they were.
        settings_record record;
        // A size no entry names leaves "Small" checked, while the missing PRECISION key sets
        // precision back to 2, so "0.00" becomes the checked entry.
        record.set_value("FONT_SIZE", 10);
        view.from_record(record);
        menu = open_menu(view);
        QCOMPARE(checked_in(submenu(menu, "Text Size")), QStringList{"Small"});
        QCOMPARE(checked_in(submenu(menu, "Precision")), QStringList{"0.00"});
        close_menus(view);
    }

    void entries_follow_the_model()
    {
        // A read-only flat_list model disables Cut, Paste and Color Scale but keeps Copy and the
        // selection entries.
        grid_test_model log(3, 3, table_kind::flat_list);
        log.read_only = true;
        zmtablewidget view;
        view.set_model(&log);
        QMenu* menu = open_menu(view);
        QVERIFY(!action_named(menu, "Cut")->isEnabled());
        QVERIFY(!action_named(menu, "Paste")->isEnabled());
        QVERIFY(!action_named(menu, "Color Scale")->isEnabled());
        QVERIFY(action_named(menu, "Copy")->isEnabled());

        action_named(menu, "Select All")->trigger();
        QCOMPARE(log.get_selected_cells().size(), 9);
        action_named(menu, "Select None")->trigger();
        QVERIFY(!log.has_selection());
        close_menus(view);
    }

    void settings_record_round_trip()
    {
        zmtablewidget written;
        color_scale scale;
        scale.set_default_points(0, 100);
        written.set_color_scale(true, scale);
        written.set_precision(4);
        written.set_font_size(11);
        // The record's keys come back sorted by name.
        const settings_record record = written.to_record();
        QCOMPARE(record.values().keys(), (QStringList{"COLORSCALE", "FONT_SIZE", "PRECISION"}));

        // Through the text form, as the modules store it.
        settings_record parent;
        parent.set_record("RENDER", record);
        settings_record stored;
        // The record travels nested under RENDER inside an encoded STOREDTABLE, so it passes
        // through encoding and decoding.
        QVERIFY(decode_record(stored, encode_record(parent, "STOREDTABLE"), "STOREDTABLE"));

        zmtablewidget read;
        QVERIFY(read.from_record(stored.get_record("RENDER")));
        QCOMPARE(read.get_precision(), 4);
        QCOMPARE(read.get_font_size(), 11);
        // set_default_points(0, 100) gave three points, and the colour at 50 must come back the
        // same.
        QCOMPARE(read.get_color_scale().points().size(), 3);
        QCOMPARE(read.get_color_scale().color_at(50), scale.color_at(50));
        QCOMPARE(read.get_color_scale().no_match_color(), written.get_color_scale().no_match_color());

        // An empty record is accepted and restores precision 2, font size 9 and a scale with no
        // points.
        QVERIFY(read.from_record(settings_record()));
        QCOMPARE(read.get_precision(), 2);
        QCOMPARE(read.get_font_size(), 9);
        QVERIFY(read.get_color_scale().points().isEmpty());
    }
};

QTEST_MAIN(tst_input)
#include "tst_grid_input.moc"
