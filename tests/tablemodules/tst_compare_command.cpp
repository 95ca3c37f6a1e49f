/*
 * Tests the main window's compare command. Tables are added as module_table modules and selected
 * in a chosen order, and the compare button then creates a module_compare whose equation combines
 * their values. main_window_fixture opens a fresh window before each test and closes it
 * afterwards. Its script answers the confirmation that deleting a source raises and records that
 * confirmation's text. The tests follow edits from a source into its compare, and check that
 * deleting a source removes the compares built on it, whether directly or through another compare.
 */
#include "main_window_fixture.h"
#include "module_names.h"
#include "module_selection.h"
#include "table_fixture.h"
#include "tablemodules/module_compare.h"
#include "tablemodules/module_table.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

namespace
{
void enter_equation(module& m, const QString& text)
{
    // Pressing Return after typing makes the module take the equation.
    auto* entry = m.findChild<QLineEdit*>("calc_entry");
    QTest::keyClicks(entry, text);
    QTest::keyClick(entry, Qt::Key_Return);
}
} // namespace

class tst_compare_command : public QObject, main_window_fixture
{
    Q_OBJECT

    module_table* add_table(const QString& name, const QStringList& rows)
    {
        // Every table is 2x2 over the axis labels 0 and 10, with its rows given as space-separated
        // cells.
        auto* m = new module_table;
        zmtable source;
        fill_table(source, axis({0, 10}), axis({0, 10}), rows);
        m->set_table(source);
        m->set_custom_name(name);
        window_->add_module(m);
        return m;
    }

    // Selects `sources` in this order and runs Calc; the module it selects.
    module* calc(const QList<module*>& sources)
    {
        select_modules(*window_, sources);
        auto* button = window_->findChild<QToolButton*>("compare_btn");
        // A disabled button returns nullptr, so the caller's QVERIFY fails instead of clicking a
        // dead button.
        if (!button->isEnabled())
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        const QList<module*> selected = window_->get_selected_modules();
        // After the click, the window selects only the module it created; any other selection size
        // counts as no result.
        return selected.size() == 1 ? selected.first() : nullptr;
    }

private slots:
    void init() { open_main_window(); }

    void cleanup() { close_main_window(); }

    void calc_over_two_tables_and_delete_a_source()
    {
        module_table* t1 = add_table("T1", {"1 2", "3 4"});
        module_table* t2 = add_table("T2", {"1 1", "1 1"});
        // t2 is selected first and becomes A, so the name reads "T2 vs T1", while get_sources
        // lists t1 before t2.
        module* created = calc({t2, t1});
        QVERIFY(created);
        QVERIFY(qobject_cast<module_compare*>(created));
        QCOMPARE(created->get_name(), QString("T2 vs T1"));
        QCOMPARE(window_->get_sources(created), (QList<module*>{t1, t2}));
        enter_equation(*created, "B-A");
        // B-A is T1 minus T2: the first row is 1-1, 2-1, which gives "0 1", and the second row
        // gives "2 3".
        QCOMPARE(rows_of(*created->get_model()), (QStringList{"0 1", "2 3"}));

        // A source's edit reaches the compare.
        t1->get_model()->set_cell_value(11, 0, 0);
        // Setting T1's cell (0, 0) to 11 gives 11-1, which is 10, in the compare.
        QCOMPARE(rows_of(*created->get_model()), (QStringList{"10 1", "2 3"}));

        QString informative;
        // The OK answer also copies the dialog's informative text into `informative` so it can be
        // compared below.
        script_->on_dialog(press_button(QMessageBox::Ok, &informative));
        select_modules(*window_, {t1});
        QTest::mouseClick(window_->findChild<QToolButton*>("delete_btn"), Qt::LeftButton);
        QCOMPARE(informative,
                 QString("If you delete it, they will also be removed:\n*T1\n*T2 vs T1\nAre you sure?"));
        QCOMPARE(names_of(window_->get_modules()), QStringList{"T2"});
    }

    void calc_needs_table_models()
    {
        // With no modules in the window, the compare button is disabled.
        QVERIFY(!window_->findChild<QToolButton*>("compare_btn")->isEnabled());
        module_table* t1 = add_table("T1", {"1 2", "3 4"});
        select_modules(*window_, {});
        QVERIFY(!window_->findChild<QToolButton*>("compare_btn")->isEnabled());
        // A single selected table is enough, and the new compare brings the module count to 2.
        QVERIFY(calc({t1}));
        QCOMPARE(window_->get_modules().size(), 2);
    }

    void a_compare_over_a_compare_goes_with_its_bottom_source()
    {
        module_table* t1 = add_table("T1", {"1 2", "3 4"});
        module_table* t2 = add_table("T2", {"1 1", "1 1"});
        module* first = calc({t1, t2});
        QVERIFY(first);
        // first holds T1-T2, which is "0 1" and "2 3".
        enter_equation(*first, "A-B");
        // The second compare takes its name from first's name followed by T2's.
        module* second = calc({first, t2});
        QVERIFY(second);
        QCOMPARE(second->get_name(), QString("T1 vs T2 vs T2"));
        enter_equation(*second, "A*10+B");
        // first's cells 0, 1, 2 and 3 times 10, plus T2's 1, give 1, 11, 21 and 31.
        QCOMPARE(rows_of(*second->get_model()), (QStringList{"1 11", "21 31"}));

        QString informative;
        script_->on_dialog(press_button(QMessageBox::Ok, &informative));
        select_modules(*window_, {t1});
        QTest::mouseClick(window_->findChild<QToolButton*>("delete_btn"), Qt::LeftButton);
        // Deleting T1 also lists the compare built on it and the compare built on that one.
        QCOMPARE(informative, QString("If you delete it, they will also be removed:\n*T1\n*T1 vs T2\n"
                                      "*T1 vs T2 vs T2\nAre you sure?"));
        QCOMPARE(names_of(window_->get_modules()), QStringList{"T2"});
        // Events still queued for the deleted models run harmlessly.
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(tst_compare_command)
#include "tst_compare_command.moc"
