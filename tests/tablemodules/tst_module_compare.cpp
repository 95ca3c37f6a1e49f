/*
 * Drives module_compare through its widgets, using fake table modules as sources and reading
 * results back from the zmmathtable that the compare exposes as its model. Each test builds its
 * sources and passes raw pointers to the compare. It then clicks buttons found by object name or
 * text, types equations into calc_entry, and scripts any dialog through script_ before the click
 * that opens it. Results are read as row strings where a dash marks an empty cell. The modal
 * fixture is opened before each test slot and closed after it.
 */
#include "fake_module.h"
#include "layout_answer.h"
#include "long_name.h"
#include "modal_fixture.h"
#include "table_fixture.h"
#include "tablemodules/module_compare.h"
#include "tablemodules/module_table.h"
#include "tables/zmmathtable.h"
#include "tables/zmtablewidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <vector>

namespace
{
using module_list = std::vector<std::unique_ptr<module>>;

// Wraps a freshly filled zmtable in a fake_module of kind table under the given name, so a compare
// can take it as a source.
std::unique_ptr<module> table_module(const QString& name, const table_axis& x, const table_axis& y,
                                     const QStringList& rows)
{
    auto table = std::make_unique<zmtable>();
    fill_table(*table, x, y, rows);
    return std::make_unique<fake_module>(module_kind::table, std::move(table), name);
}

// Hands out raw pointers only; the unique_ptrs in the list keep ownership, so the list is kept
// alive for the whole test.
QList<module*> pointers(const module_list& modules)
{
    QList<module*> result;
    for (const auto& m : modules)
        result.append(m.get());
    return result;
}

// The static_cast assumes the compare's model is a zmmathtable, which the lookup, coverage and
// axis checks below rely on.
zmmathtable& table_of(const module_compare& m)
{
    return *static_cast<zmmathtable*>(m.get_model());
}

// Returns the first button whose text matches exactly, or nullptr. Callers either verify the
// result or pass it straight to a click.
QPushButton* push_button(const QWidget& m, const QString& text)
{
    for (QPushButton* button : m.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Icons are compared as 16-pixel images because QIcon has no comparison operator.
QImage image_of(const QIcon& icon)
{
    return icon.pixmap(16).toImage();
}

// Clears the entry first so that earlier text is not appended to. It ends with Return, which is
// what commits the equation in these tests.
void enter_equation(module_compare& m, const QString& text)
{
    auto* entry = m.findChild<QLineEdit*>("calc_entry");
    entry->clear();
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
}

QLabel* error_label(const module_compare& m)
{
    return m.findChild<QLabel*>("eq_err");
}

void click_tool(const module_compare& m, const char* name)
{
    QTest::mouseClick(m.findChild<QToolButton*>(name), Qt::LeftButton);
}

bool is_checked(const module_compare& m, const char* name)
{
    return m.findChild<QToolButton*>(name)->isChecked();
}
} // namespace

// Lets table_axis travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(table_axis)

class tst_module_compare : public QObject, modal_fixture
{
    Q_OBJECT

private slots:
    void init() { open_modals(database::none); }
    void cleanup() { close_modals(); }

    // Source buttons are lettered by list order, A for the first and B for the second. The default
    // options are linear lookup with the range filter on.
    void name_buttons_and_icons()
    {
        module_table run1;
        run1.set_custom_name("Run1");
        module_table run2;
        run2.set_custom_name("Run2");
        module_compare m({&run1, &run2});

        QCOMPARE(m.get_name(), QString("Run1 vs Run2"));
        QCOMPARE(m.get_kind(), module_kind::table);
        QCOMPARE(image_of(m.get_icon()), image_of(QIcon(":/graphics/cc_16/calc_icon&16.png")));
        QVERIFY(m.findChild<zmtablewidget*>("renderer")->model() == m.get_model());
        QVERIFY(error_label(m)->isHidden());
        for (const auto& [text, source] : {std::pair{"Run1 (A)", &run1}, std::pair{"Run2 (B)", &run2}})
        {
            QPushButton* button = push_button(m, text);
            QVERIFY2(button, text);
            QCOMPARE(image_of(button->icon()), image_of(source->get_icon()));
            QCOMPARE(button->toolTip(), source->get_name() +
                                            "\nThis is one of the modules that can be used in the equation "
                                            "below.\nClick this to use the layout from this table.");
        }
        QVERIFY(push_button(m, "Layout"));
        QVERIFY(is_checked(m, "linear_btn"));
        QVERIFY(!is_checked(m, "neighbour_btn"));
        QVERIFY(is_checked(m, "range_btn"));
    }

    // The full long name stays in get_name but is cut for the list item and the tooltip. Its
    // button must still fit the Run1 start and the (A) suffix.
    void long_source_names_are_elided_on_buttons()
    {
        module_table run1;
        run1.set_custom_name(long_name("Run1"));
        module_table run2;
        run2.set_custom_name("Run2");
        module_compare m({&run1, &run2});
        QCOMPARE(m.get_name(), long_name("Run1") + " vs Run2");
        QCOMPARE(m.get_list_item()->text(), cut_name(m.get_name()));
        QPushButton* first = nullptr;
        for (QPushButton* button : m.findChildren<QPushButton*>())
            if (button->text().startsWith("Run1"))
                first = button;
        QVERIFY(first);
        QVERIFY2(is_fitted(*first, "Run1", " (A)"), qPrintable(first->text()));
        QVERIFY(first->toolTip().startsWith(cut_name(long_name("Run1")) + "\n"));
        QVERIFY(push_button(m, "Run2 (B)"));
    }

    // Linear and neighbour act as an exclusive pair: checking one unchecks the other. The model's
    // lookup method reads 0 for linear and 1 for neighbour.
    void option_buttons_set_the_table()
    {
        module_list sources;
        sources.push_back(table_module("T1", axis({0, 10}), axis({0, 10}), {"0 10", "20 30"}));
        module_compare m(pointers(sources));
        zmmathtable& table = table_of(m);

        click_tool(m, "neighbour_btn");
        QCOMPARE(table.get_lookup_method(), 1);
        QVERIFY(!is_checked(m, "linear_btn"));
        click_tool(m, "linear_btn");
        QCOMPARE(table.get_lookup_method(), 0);
        QVERIFY(!is_checked(m, "neighbour_btn"));

        // Without the null filter a point outside the source takes the held edge value.
        table_geometry wider;
        wider.x = axis({0, 20});
        wider.y = axis({0});
        table.set_geometry(wider);
        // The layout x runs 0 and 20 while the source covers only 0 to 10. With the range filter
        // on, x = 20 lies outside and stays empty.
        enter_equation(m, "A");
        QCOMPARE(rows_of(table), QStringList{"0 -"});
        // Turning the filter off lets x = 20 take the edge value 10; a second click turns the
        // filter back on.
        click_tool(m, "range_btn");
        QVERIFY(!table.is_covered_only());
        QCOMPARE(rows_of(table), QStringList{"0 10"});
        click_tool(m, "range_btn");
        QVERIFY(table.is_covered_only());
    }

    // Each row gives the x axis entered in the dialog, whether it is accepted, and the x axis
    // expected afterwards. A new name alone leaves x as it was, but a new name together with a new
    // precision is kept.
    void layout_dialog_data()
    {
        QTest::addColumn<table_axis>("new_x");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<table_axis>("result_x");
        const table_axis x = axis({0, 10}, "rpm", 0);
        QTest::newRow("a name alone") << axis({0, 10}, "speed", 0) << true << x;
        QTest::newRow("a breakpoint") << axis({0, 5, 10}, "rpm", 0) << true << axis({0, 5, 10}, "rpm", 0);
        QTest::newRow("a precision") << axis({0, 10}, "speed", 2) << true << axis({0, 10}, "speed", 2);
        QTest::newRow("cancelled") << axis({0, 5, 10}, "rpm", 0) << false << x;
    }

    void layout_dialog()
    {
        QFETCH(table_axis, new_x);
        QFETCH(bool, accept);
        QFETCH(table_axis, result_x);
        module_list sources;
        sources.push_back(
            table_module("T1", axis({0, 10}, "rpm", 0), axis({0, 10}, "load", 0), {"0 10", "20 30"}));
        module_compare m(pointers(sources));
        table_geometry shown;
        // The dialog is scripted before the click. shown receives the axes the dialog opened with,
        // so the test can check it starts from the current layout.
        script_->on_dialog(lay_out(new_x, axis({0, 10}, "load", 0), accept, &shown));
        QTest::mouseClick(push_button(m, "Layout"), Qt::LeftButton);

        QCOMPARE(shown.x.to_text(), axis({0, 10}, "rpm", 0).to_text());
        QCOMPARE(shown.y.to_text(), axis({0, 10}, "load", 0).to_text());
        QCOMPARE(table_of(m).get_x_axis().to_text(), result_x.to_text());
        QCOMPARE(table_of(m).get_y_axis().name, QString("load"));
    }

    // A compare stores no cells, but a static table copied from it, or a copy of all of it, would.
    void oversized_layout_is_refused()
    {
        // 1001 values on each axis give 1001 by 1001 = 1002001 cells, just over the 1000000 limit.
        // The layout is refused with a message box and both axes stay at 0 and 10.
        module_list sources;
        sources.push_back(table_module("T1", axis({0, 10}), axis({0, 10}), {"0 10", "20 30"}));
        module_compare m(pointers(sources));
        QList<double> many;
        for (int i = 0; i < 1001; ++i)
            many.append(i);
        script_->on_dialog(lay_out(axis(many), axis(many)));
        // The refusal box is answered with Ok, and its text is expected as the last entry in
        // seen().
        script_->on_dialog(press_button(QMessageBox::Ok));
        QTest::mouseClick(push_button(m, "Layout"), Qt::LeftButton);

        QCOMPARE(script_->seen().last(),
                 QString("The layout has 1002001 cells; a compare table holds at most 1000000."));
        QCOMPARE(table_of(m).get_x_axis().values, (QList<double>{0, 10}));
        QCOMPARE(table_of(m).get_y_axis().values, (QList<double>{0, 10}));
    }

    void source_buttons_copy_the_source_layout()
    {
        module_list sources;
        sources.push_back(table_module("T1", axis({0, 10}), axis({0, 10}), {"0 0", "0 0"}));
        sources.push_back(table_module("T2", axis({0, 5, 10, 20}, "rpm", 1), axis({1, 2, 3}, "load", 2),
                                       {"0 0 0 0", "0 0 0 0", "0 0 0 0"}));
        module_compare m(pointers(sources));
        // T2's x runs to 20 while A (T1) covers only 0 to 10. With the range filter on, the last
        // column is empty in each of T2's three rows: 0 0 0 -.
        enter_equation(m, "A-B");
        QTest::mouseClick(push_button(m, "T2 (B)"), Qt::LeftButton);
        QCOMPARE(table_of(m).get_x_axis().to_text(), sources[1]->get_model()->get_x_axis().to_text());
        QCOMPARE(table_of(m).get_y_axis().to_text(), sources[1]->get_model()->get_y_axis().to_text());
        QCOMPARE(rows_of(table_of(m)), (QStringList{"0 0 0 -", "0 0 0 -", "0 0 0 -"}));
        // Clicking the A button switches back to T1's two-point layout.
        QTest::mouseClick(push_button(m, "T1 (A)"), Qt::LeftButton);
        QCOMPARE(table_of(m).get_x_axis().values, (QList<double>{0, 10}));

        // Tables over Y alone give a layout over Y alone.
        module_list flat;
        // A default table_axis gives no x values, so the copied layout keeps a single column over
        // U2's three y values.
        flat.push_back(table_module("U1", table_axis(), axis({0, 10}), {"1", "2"}));
        flat.push_back(table_module("U2", table_axis(), axis({0, 5, 10}, "load", 1), {"1", "1", "1"}));
        module_compare over_y(pointers(flat));
        QTest::mouseClick(push_button(over_y, "U2 (B)"), Qt::LeftButton);
        QCOMPARE(table_of(over_y).get_y_axis().to_text(), axis({0, 5, 10}, "load", 1).to_text());
        QVERIFY(table_of(over_y).get_x_axis().values.isEmpty());
        QCOMPARE(table_of(over_y).get_column_count(), 1);
    }

    void errors_shown_under_the_entry()
    {
        module_list sources;
        sources.push_back(table_module("T1", axis({0, 10}), axis({0, 10}), {"1 2", "3 4"}));
        module_compare m(pointers(sources));
        m.show();
        // A dangling operator is an error. The label shows the model's errors joined by newlines,
        // and every cell of the 2 by 2 result is emptied.
        enter_equation(m, "A+");
        QVERIFY(error_label(m)->isVisible());
        QCOMPARE(error_label(m)->text(), table_of(m).get_errors().join('\n'));
        QVERIFY(!error_label(m)->text().isEmpty());
        QCOMPARE(rows_of(table_of(m)), (QStringList{"- -", "- -"}));

        // A valid equation hides the label again; A*2 doubles 1 2 3 4 to 2 4 6 8.
        enter_equation(m, "A*2");
        QVERIFY(error_label(m)->isHidden());
        QCOMPARE(rows_of(table_of(m)), (QStringList{"2 4", "6 8"}));
    }

    void too_many_sources()
    {
        module_list sources;
        // With 47 sources the compare shows TABLE COUNT TOO LARGE from the start. It still creates
        // a lettered button for each source, from T0 to T46.
        for (int i = 0; i < 47; ++i)
            sources.push_back(
                table_module(QString("T%1").arg(i), axis({0, 10}), axis({0, 10}), {"1 1", "1 1"}));
        module_compare m(pointers(sources));
        m.resize(1000, 700);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QVERIFY(error_label(m)->isVisible());
        QCOMPARE(error_label(m)->text(), QString("TABLE COUNT TOO LARGE"));
        QVERIFY(push_button(m, "T0"));
        QVERIFY(push_button(m, "T46"));

        // Neither a source button nor a new equation clears that error, and the cells stay empty.
        QTest::mouseClick(push_button(m, "T46"), Qt::LeftButton);
        enter_equation(m, "1");
        QCOMPARE(error_label(m)->text(), QString("TABLE COUNT TOO LARGE"));
        QCOMPARE(rows_of(table_of(m)), (QStringList{"- -", "- -"}));
        m.grab(); // paints every cell
    }

    void clone_keeps_options_layout_expression_and_view()
    {
        module_list sources;
        sources.push_back(table_module("T1", axis({0, 10}), axis({0, 10}), {"0 10", "20 30"}));
        sources.push_back(table_module("T2", axis({0, 10}), axis({0, 10}), {"1 1", "1 1"}));
        module_compare m(pointers(sources));
        // A dependant id is added so the clone can be checked to carry it over.
        m.add_dependant(77u);
        click_tool(m, "neighbour_btn");
        click_tool(m, "range_btn");
        // Layout x is -5, 4, 6 with neighbour lookup and no range filter, and B is all 1. For A+B,
        // x = -5 takes A's edge value 0, 4 is nearest 0, and 6 is nearest 10. The first row is
        // therefore 1 1 11 and the second 21 21 31.
        script_->on_dialog(lay_out(axis({-5, 4, 6}, "rpm", 1), axis({0, 10}, "load", 0)));
        QTest::mouseClick(push_button(m, "Layout"), Qt::LeftButton);
        enter_equation(m, "A+B");
        m.findChild<zmtablewidget*>("renderer")->set_precision(3);

        // Unlike a plain table clone, the name gets no Copy suffix. Options, layout, equation,
        // view precision and dependants all carry across.
        std::unique_ptr<module> copy_module(m.clone());
        auto* copy = qobject_cast<module_compare*>(copy_module.get());
        QVERIFY(copy);
        QCOMPARE(copy->get_name(), QString("T1 vs T2"));
        QVERIFY(!is_checked(*copy, "linear_btn"));
        QVERIFY(is_checked(*copy, "neighbour_btn"));
        QVERIFY(!is_checked(*copy, "range_btn"));
        QCOMPARE(table_of(*copy).get_lookup_method(), 1);
        QVERIFY(!table_of(*copy).is_covered_only());
        QCOMPARE(table_of(*copy).get_x_axis().to_text(), table_of(m).get_x_axis().to_text());
        QCOMPARE(copy->findChild<QLineEdit*>("calc_entry")->text(), QString("A+B"));
        QCOMPARE(rows_of(table_of(*copy)), (QStringList{"1 1 11", "21 21 31"}));
        QCOMPARE(rows_of(table_of(*copy)), rows_of(table_of(m)));
        QCOMPARE(copy->findChild<zmtablewidget*>("renderer")->get_precision(), 3);
        QCOMPARE(copy->get_dependants(), QList<quint32>{77u});
        QVERIFY(push_button(*copy, "T2 (B)"));
    }
};

QTEST_MAIN(tst_module_compare)
#include "tst_module_compare.moc"
