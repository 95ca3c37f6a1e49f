/*
 * Tests the 3D Graph command from the main window. A fake table module is added, and graph_btn
 * makes a module_grapher over the selected table. Clone and delete are then tried on the result.
 * Each fake module is handed deleted_, and the delete test expects only "T" in it afterwards.
 * Confirmations are answered through script_ before the click that raises them.
 */
#include "charts/module_grapher.h"
#include "fake_module.h"
#include "main_window_fixture.h"
#include "tables/interpolation_choice.h"
#include "tables/zmtable.h"

#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

// The 3D Graph command as the user drives it from the main window.
class tst_graph_command : public QObject, main_window_fixture
{
    Q_OBJECT

    QStringList deleted_;

    // Finds a main window tool button by object name and left-clicks it.
    void click(const char* name)
    {
        QTest::mouseClick(window_->findChild<QToolButton*>(name), Qt::LeftButton);
    }

    // When with_model is false, the fake module gets a null table, which is the case the last test
    // uses.
    fake_module* add_table(const QString& name, bool with_model = true)
    {
        std::unique_ptr<zmtable> table;
        if (with_model)
        {
            table = std::make_unique<zmtable>();
            // Gives three columns (x 1, 2, 3) by two rows (y 10, 20).
            table->set_axes(table_axis("x", 0, {1, 2, 3}), table_axis("y", 0, {10, 20}),
                            interpolation_choice::clear_all, 0);
        }
        auto* m = new fake_module(module_kind::table, std::move(table), name, &deleted_);
        window_->add_module(m);
        return m;
    }

private slots:
    void init()
    {
        // Cleared so each test sees only its own deletions.
        deleted_.clear();
        open_main_window();
    }

    void cleanup() { close_main_window(); }

    void graph_of_the_selected_table_is_its_dependant()
    {
        fake_module* table = add_table("T");
        click("graph_btn");

        QCOMPARE(window_->get_modules().size(), 2);
        const QList<module*> selected = window_->get_selected_modules();
        QCOMPARE(selected.size(), 1);
        auto* graph = qobject_cast<module_grapher*>(selected.first());
        QVERIFY(graph);
        QCOMPARE(graph->get_name(), QString("T 3D Graph"));
        // The graph shows the table's own model, not a copy.
        QCOMPARE(graph->get_model(), table->get_model());
        QCOMPARE(table->get_dependants(), QList<quint32>{graph->get_id()});
        QVERIFY(graph->isVisible());

        // The graph alone cannot be cloned.
        click("clone_btn");
        // With only the graph selected, clone_btn adds nothing and the count stays at 2.
        QCOMPARE(window_->get_modules().size(), 2);

        // Deleting the table lists the graph and takes it along, the graph first.
        window_->findChild<QListWidget*>("list")->clearSelection();
        table->get_list_item()->setSelected(true);
        QString informative;
        // The message box's informative text is captured so the listed names can be checked.
        script_->on_dialog(press_button(QMessageBox::Ok, &informative));
        click("delete_btn");
        QCOMPARE(informative,
                 QString("If you delete it, they will also be removed:\n*T\n*T 3D Graph\nAre you sure?"));
        QVERIFY(window_->get_modules().isEmpty());
        // Only the table's name is recorded, since the graph is not a fake_module.
        QCOMPARE(deleted_, QStringList{"T"});
    }

    void table_without_a_model_gets_no_graph()
    {
        add_table("blank", false);
        click("graph_btn");
        QCOMPARE(window_->get_modules().size(), 1);
        // No graph is made, and no message box is shown either.
        QVERIFY(script_->seen().isEmpty());
    }
};

QTEST_MAIN(tst_graph_command)
#include "tst_graph_command.moc"
