/*
 * Exercises module_table through its buttons, calc entry and table view. It covers building the
 * form, loading tables, applying expressions to selected cells, editing by double-click, undo and
 * redo, renaming and cloning. Helpers find children by object name and click only enabled buttons,
 * so a disabled one fails under its own name. Tables are filled from row strings where a dash is
 * an empty cell, and expressions are applied by setting the entry text and pressing SET. Dialogs
 * are answered through script_ before the action that opens them.
 */
#include "datalogs/zmdatalog.h"
#include "long_name.h"
#include "modal_fixture.h"
#include "table_fixture.h"
#include "tablemodules/module_table.h"
#include "tables/zmtablewidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace
{
// Q_ASSERT checks the child only in debug builds; in release a missing name hands nullptr back to
// the caller.
template <typename T> T* part(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(name);
    Q_ASSERT(widget);
    return widget;
}

// Assumes the table module's model is a zmtable.
zmtable& table_of(module_table& m)
{
    return *static_cast<zmtable*>(m.get_model());
}

// A 3x2 table over X 10, 20, 30 and Y 1, 2.
void fill_3x2(module_table& m, const QStringList& rows)
{
    zmtable source;
    fill_table(source, axis({10, 20, 30}), axis({1, 2}), rows);
    m.set_table(source);
}

// Gives the widget a fixed size and waits for it to be exposed. This way visibility checks and
// clicks placed by view geometry see a laid-out window.
void show(QWidget& widget)
{
    widget.resize(640, 400);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

// Verifies the button is enabled before clicking, because a click on a disabled button would
// silently do nothing.
void click(QWidget& m, const char* name)
{
    QAbstractButton* button = part<QAbstractButton>(m, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Sets the expression text directly instead of typing it, then applies it with the SET button.
void calc(module_table& m, const QString& expression)
{
    part<QLineEdit>(m, "lineEdit")->setText(expression);
    click(m, "set_btn");
}

bool enabled(QWidget& m, const char* name)
{
    return part<QAbstractButton>(m, name)->isEnabled();
}
} // namespace

class tst_module_table : public QObject, modal_fixture
{
    Q_OBJECT

private slots:
    void init() { open_modals(database::none); }
    void cleanup() { close_modals(); }

    // Covers the default name, button texts, icons and shortcuts, the entry's font and tooltip,
    // and the hidden error label. Undo and redo must be disabled before any step.
    void form_and_initial_state()
    {
        module_table m;
        QCOMPARE(m.get_kind(), module_kind::table);
        QCOMPARE(m.get_name(), QString("Untitled Table"));
        QVERIFY(!m.get_icon().isNull());
        QCOMPARE(part<QPushButton>(m, "rename_btn")->text(), QString("Untitled Table"));
        const QList<QPair<const char*, QString>> texts = {{"layout_btn", "Table Layout"},
                                                          {"undo_btn", "Undo"},
                                                          {"redo_btn", "Redo"},
                                                          {"db_btn", "Save/Restore"}};
        for (const auto& [name, text] : texts)
        {
            QCOMPARE(part<QPushButton>(m, name)->text(), text);
            QVERIFY(!part<QPushButton>(m, name)->icon().isNull());
        }
        QVERIFY(!part<QPushButton>(m, "rename_btn")->icon().isNull());
        QCOMPARE(part<QPushButton>(m, "undo_btn")->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(part<QPushButton>(m, "redo_btn")->shortcut(), QKeySequence("Ctrl+Shift+Z"));
        QCOMPARE(part<QLabel>(m, "label")->text(), QString("Calc"));
        QCOMPARE(part<QToolButton>(m, "set_btn")->text(), QString("SET"));
        QCOMPARE(part<QToolButton>(m, "clr_btn")->text(), QString("CLEAR"));

        QLineEdit* entry = part<QLineEdit>(m, "lineEdit");
        QCOMPARE(entry->font().family(), QString("Lucida Console"));
        QCOMPARE(entry->font().pointSize(), 9);
        QVERIFY(entry->font().bold());
        QVERIFY(entry->alignment() & Qt::AlignRight);
        QVERIFY(entry->isClearButtonEnabled());
        QVERIFY(entry->toolTip().contains("N = Content of selected cells"));
        QVERIFY(entry->text().isEmpty());

        QLabel* error = part<QLabel>(m, "calc_err");
        QVERIFY(error->font().italic());
        QVERIFY(error->alignment() & Qt::AlignRight);
        QVERIFY(error->isHidden());
        QVERIFY(!enabled(m, "undo_btn"));
        QVERIFY(!enabled(m, "redo_btn"));

        auto* view = part<zmtablewidget>(m, "renderer");
        QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(view->model(), m.get_model());
    }

    void constructed_from_a_model()
    {
        zmtable source;
        fill_table(source, axis({10, 20}), axis({1}, "rpm"), {"5 -"});
        // Building from a model copies its cells and y axis name. A null model or a datalog gives
        // an empty table, and the datalog one is of kind table_2d.
        module_table copy(&source);
        QCOMPARE(rows_of(*copy.get_model()), QStringList{"5 -"});
        QCOMPARE(copy.get_model()->get_y_axis_name(), QString("rpm"));

        module_table blank(static_cast<const zmtablemodel*>(nullptr));
        QCOMPARE(blank.get_model()->get_row_count(), 0);

        zmdatalog log;
        module_table from_log(&log);
        QCOMPARE(from_log.get_model()->get_row_count(), 0);
        QCOMPARE(from_log.get_model()->get_table_kind(), table_kind::table_2d);
    }

    void set_table_and_copy_keep_the_model()
    {
        module_table m;
        zmtablemodel* model = m.get_model();
        // set_table fills the existing model rather than replacing it, so the renderer stays
        // attached to the same object.
        fill_3x2(m, {"1 2 3", "4 5 6"});
        QCOMPARE(m.get_model(), model);
        QCOMPARE(part<zmtablewidget>(m, "renderer")->model(), model);
        // get_table_copy returns a separate table: clearing cell 0, 0 afterwards leaves the copy's
        // first row at 1 2 3.
        const zmtable copy = m.get_table_copy();
        table_of(m).clear_cell(0, 0);
        QCOMPARE(rows_of(copy), (QStringList{"1 2 3", "4 5 6"}));
    }

    void set_data()
    {
        QTest::addColumn<bool>("is_2d");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QList<cell_coord>>("selected");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("after");

        // Each row gives whether the table has no x axis, the starting rows, the cells to select,
        // the expression and the expected rows. In these lists {2, 1} names the third cell of the
        // second row, as the last row shows.
        const QList<cell_coord> first_two = {{0, 0}, {1, 0}};
        // N+1 treats the empty cell as 0, so "- 2" becomes "1 3"; cells that are not selected keep
        // their values.
        QTest::newRow("N+1 over an empty cell and a 2")
            << false << QStringList{"- 2 -", "- - -"} << first_two << "N+1" << QStringList{"1 3 -", "- - -"};
        QTest::newRow("a number") << false << QStringList{"- 2 -", "- - 9"} << first_two << "7"
                                  << QStringList{"7 7 -", "- - 9"};
        // X*Y multiplies each cell's axis values: with X 10, 20, 30 and Y 1, 2 the second row
        // reads 20 40 60.
        QTest::newRow("X*Y over a 3D table")
            << false << QStringList{"- - -", "- - -"}
            << QList<cell_coord>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}} << "X*Y"
            << QStringList{"10 20 30", "20 40 60"};
        // With no x axis X reads as 0, so Y+X gives just the y values 1 and 2.
        QTest::newRow("Y over a 2D table, X is 0")
            << true << QStringList{"-", "-"} << QList<cell_coord>{{0, 0}, {0, 1}} << "Y+X"
            << QStringList{"1", "2"};
        // A result that is not a number is still written, and it shows as nan.
        QTest::newRow("not a number is written")
            << false << QStringList{"- - -", "- - -"} << QList<cell_coord>{{2, 1}} << "sqrt(-1)"
            << QStringList{"- - -", "- - nan"};
    }

    void set()
    {
        QFETCH(bool, is_2d);
        QFETCH(QStringList, before);
        QFETCH(QList<cell_coord>, selected);
        QFETCH(QString, expression);
        QFETCH(QStringList, after);

        module_table m;
        zmtable source;
        // is_2d drops the x axis by passing a default table_axis.
        fill_table(source, is_2d ? table_axis() : axis({10, 20, 30}), axis({1, 2}), before);
        m.set_table(source);
        // A successful write must enable undo and leave the error label hidden.
        for (const cell_coord& cell : selected)
            table_of(m).select_cell(cell.row, cell.col, false);
        calc(m, expression);
        QCOMPARE(rows_of(table_of(m)), after);
        QVERIFY(enabled(m, "undo_btn"));
        QVERIFY(part<QLabel>(m, "calc_err")->isHidden());
    }

    void set_errors_and_empty_selection()
    {
        module_table m;
        show(m);
        fill_3x2(m, {"1 2 3", "4 5 6"});
        QLabel* error = part<QLabel>(m, "calc_err");

        // A syntax error shows a message. Nothing is written, so undo stays disabled.
        calc(m, "N+");
        QVERIFY(error->isVisible());
        QVERIFY(!error->text().isEmpty());
        QVERIFY(!enabled(m, "undo_btn"));

        table_of(m).select_cell(0, 0, true);
        // An unbalanced bracket fails even with a cell selected, and every cell keeps its value.
        calc(m, "N*(2");
        QVERIFY(error->isVisible());
        QCOMPARE(rows_of(table_of(m)), (QStringList{"1 2 3", "4 5 6"}));
        QVERIFY(!enabled(m, "undo_btn"));

        // A good expression hides the message even with nothing to write to.
        table_of(m).clear_selection();
        calc(m, "5");
        QVERIFY(error->isHidden());
        QVERIFY(!enabled(m, "undo_btn"));
        QCOMPARE(rows_of(table_of(m)), (QStringList{"1 2 3", "4 5 6"}));
    }

    void return_in_the_entry_sets()
    {
        module_table m;
        show(m);
        fill_3x2(m, {"1 2 3", "4 5 6"});
        table_of(m).select_cell(1, 2, true);
        QLineEdit* entry = part<QLineEdit>(m, "lineEdit");
        entry->setFocus();
        QTest::keyClicks(entry, "N*10");
        // Return in the entry applies the expression just as SET does: selected cell 1, 2 holds 6
        // and becomes 60.
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(rows_of(table_of(m)), (QStringList{"1 2 3", "4 5 60"}));
    }

    void double_click_edits_the_cell()
    {
        module_table m;
        show(m);
        fill_3x2(m, {"1 2 3", "4 5 6.123456789"});
        auto* view = part<zmtablewidget>(m, "renderer");
        // Row height is known only after layout, so the test polls until it is set.
        QTRY_VERIFY(view->row_height() > 0);
        const int rh = view->row_height();
        // The y position skips two bands of rh + 1 pixels and lands in the middle of the third;
        // with rh = 20 that is top + 42 + 10. The test expects this point to hit model cell 1, 2.
        const QPoint at(view->column_rect(2).center().x(), view->table_area().top() + 2 * (rh + 1) + rh / 2);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);

        QLineEdit* entry = part<QLineEdit>(m, "lineEdit");
        // The entry gets the cell value rounded to six significant digits, so 6.123456789 becomes
        // 6.12346. It also takes focus with all its text selected.
        QCOMPARE(entry->text(), QString("6.12346"));
        QCOMPARE(m.focusWidget(), entry);
        QCOMPARE(entry->selectedText(), entry->text());
        QVERIFY(table_of(m).is_selected(1, 2));
    }

    void undo_and_redo()
    {
        module_table m;
        show(m);
        fill_3x2(m, {"1 2 3", "4 5 6"});
        table_of(m).select_cell(0, 0, true);
        // Cell 0, 0 goes from 1 to 2 after N+1, then to 20 after N*10; each undo steps back one
        // value.
        calc(m, "N+1");
        calc(m, "N*10");
        QCOMPARE(rows_of(table_of(m)).first(), QString("20 2 3"));

        click(m, "undo_btn");
        QCOMPARE(rows_of(table_of(m)).first(), QString("2 2 3"));
        QVERIFY(enabled(m, "undo_btn"));
        QVERIFY(enabled(m, "redo_btn"));
        click(m, "undo_btn");
        QCOMPARE(rows_of(table_of(m)).first(), QString("1 2 3"));
        QVERIFY(!enabled(m, "undo_btn"));

        click(m, "redo_btn");
        QCOMPARE(rows_of(table_of(m)).first(), QString("2 2 3"));
        QVERIFY(enabled(m, "undo_btn"));
        QVERIFY(enabled(m, "redo_btn"));

        // A new step forgets what could be redone.
        calc(m, "0");
        QVERIFY(!enabled(m, "redo_btn"));
        // Undo after the new step returns to the value before it, which is 2.
        click(m, "undo_btn");
        QCOMPARE(rows_of(table_of(m)).first(), QString("2 2 3"));
    }

    // Clearing and pasting take no snapshot: they go with the step before them.
    void steps_without_snapshot_undo_together_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("clear") << "clear";
        QTest::newRow("paste") << "paste";
    }

    void steps_without_snapshot_undo_together()
    {
        QFETCH(QString, step);
        module_table m;
        show(m);
        fill_3x2(m, {"1 2 3", "4 5 6"});
        table_of(m).select_all();
        // After N+1 the rows read 2 3 4 and 5 6 7. A single undo after the next step must bring
        // back the values from before N+1.
        calc(m, "N+1");
        table_of(m).select_cell(0, 0, true);
        if (step == "clear")
        {
            click(m, "clr_btn");
            QCOMPARE(rows_of(table_of(m)), (QStringList{"- 3 4", "5 6 7"}));
        }
        else
        {
            // The tab-separated pair pastes from the selected cell 0, 0 across into 0, 1.
            QGuiApplication::clipboard()->setText("9\t9");
            part<zmtablewidget>(m, "renderer")->paste_from_clipboard();
            QCOMPARE(rows_of(table_of(m)), (QStringList{"9 9 4", "5 6 7"}));
        }
        QVERIFY(!enabled(m, "redo_btn"));
        click(m, "undo_btn");
        QCOMPARE(rows_of(table_of(m)), (QStringList{"1 2 3", "4 5 6"}));
    }

    void clear_keeps_redo()
    {
        module_table m;
        show(m);
        fill_3x2(m, {"1 2 3", "4 5 6"});
        table_of(m).select_cell(1, 1, true);
        // Cell 1, 1 goes from 5 to 0 and back by undo. The clear that follows takes no snapshot,
        // so redo stays available and undo stays off.
        calc(m, "0");
        click(m, "undo_btn");
        click(m, "clr_btn");
        QCOMPARE(rows_of(table_of(m)), (QStringList{"1 2 3", "4 - 6"}));
        QVERIFY(enabled(m, "redo_btn"));
        QVERIFY(!enabled(m, "undo_btn"));
    }

    void rename_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("on_button"); // empty: elided
        QTest::newRow("ok") << QVariant("Boost") << "Boost"
                            << "Boost"
                            << "Boost";
        // A null QVariant answer and an empty string both keep the default name.
        QTest::newRow("cancel") << QVariant() << "Untitled Table"
                                << "Untitled Table"
                                << "Untitled Table";
        QTest::newRow("empty") << QVariant("") << "Untitled Table"
                               << "Untitled Table"
                               << "Untitled Table";
        QTest::newRow("long name") << QVariant(long_name("Boost")) << long_name("Boost")
                                   << cut_name(long_name("Boost")) << QString();
        // A ten-million-character answer must be kept whole in get_name. It is shown cut, and only
        // its Boost start is checked on the button.
        const QString huge = "Boost" + QString(10'000'000, 'x');
        QTest::newRow("10,000,000 characters") << QVariant(huge) << huge << cut_name(huge) << QString();
    }

    void rename()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, on_button);
        module_table m;
        show(m);
        // The text dialog's answer is scripted before the click. seen() must then record only the
        // Table name prompt.
        script_->on_answer("text", answer);
        click(m, "rename_btn");
        QCOMPARE(script_->seen(), QStringList{"Table name"});
        QCOMPARE(m.get_name(), name);
        QCOMPARE(m.get_list_item()->text(), shown);
        auto* button = part<QPushButton>(m, "rename_btn");
        QCOMPARE(button->toolTip(), shown);
        // An empty on_button means the text is elided, so the button is checked only for fitting
        // the Boost start.
        if (!on_button.isEmpty())
            QCOMPARE(button->text(), on_button);
        else
            QVERIFY2(is_fitted(*button, "Boost"), qPrintable(button->text()));
    }

    void clone_copies_cells_and_view_only()
    {
        module_table m;
        show(m);
        fill_3x2(m, {"1 2 3", "4 5 6"});
        m.set_custom_name("Boost");
        part<zmtablewidget>(m, "renderer")->set_precision(4);
        table_of(m).select_all();
        calc(m, "N*2");
        // The undo restores 1 2 3 and 4 5 6 before cloning, so the clone must show those cells
        // rather than the doubled ones.
        click(m, "undo_btn");

        // The clone gets its own model, the name with Copy appended and the view precision, but
        // neither undo nor redo is enabled.
        std::unique_ptr<module> copy(m.clone());
        auto* clone = qobject_cast<module_table*>(copy.get());
        QVERIFY(clone);
        QCOMPARE(clone->get_name(), QString("Boost Copy"));
        QCOMPARE(rows_of(*clone->get_model()), (QStringList{"1 2 3", "4 5 6"}));
        QVERIFY(clone->get_model() != m.get_model());
        QCOMPARE(part<zmtablewidget>(*clone, "renderer")->get_precision(), 4);
        QVERIFY(!enabled(*clone, "undo_btn"));
        QVERIFY(!enabled(*clone, "redo_btn"));
    }
};

QTEST_MAIN(tst_module_table)
#include "tst_module_table.moc"
