#include "app/mainwindow.h"
#include "charts/module_grapher.h"
#include "fake_module.h"
#include "modal_script.h"
#include "tables/interpolation_choice.h"
#include "tables/zmtable.h"
#include "temp_database.h"

#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

// The 3D Graph command as the user drives it from the main window.
class tst_graph_command : public QObject
{
    Q_OBJECT

    std::unique_ptr<temp_database> db;
    std::unique_ptr<modal_script> script;
    std::unique_ptr<MainWindow> window;
    QStringList deleted;

    void click(const char* name) { QTest::mouseClick(window->findChild<QToolButton*>(name), Qt::LeftButton); }

    fake_module* add_table(const QString& name, bool with_model = true)
    {
        std::unique_ptr<zmtable> table;
        if (with_model)
        {
            table = std::make_unique<zmtable>();
            table->set_axes(table_axis("x", 0, {1, 2, 3}), table_axis("y", 0, {10, 20}),
                            interpolation_choice::clear_all, 0);
        }
        auto* m = new fake_module(module_kind::table, std::move(table), name, &deleted);
        window->add_module(m);
        return m;
    }

private slots:
    void init()
    {
        db = std::make_unique<temp_database>();
        QVERIFY(db->ok());
        script = std::make_unique<modal_script>();
        deleted.clear();
        window = std::make_unique<MainWindow>();
        window->resize(1169, 695);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset();
        QVERIFY2(script->ok(), qPrintable(script->failure()));
        QCOMPARE(script->pending(), 0);
        script.reset();
        db.reset();
    }

    void graph_of_the_selected_table_is_its_dependant()
    {
        fake_module* table = add_table("T");
        click("graph_btn");

        QCOMPARE(window->get_modules().size(), 2);
        const QList<module*> selected = window->get_selected_modules();
        QCOMPARE(selected.size(), 1);
        auto* graph = qobject_cast<module_grapher*>(selected.first());
        QVERIFY(graph);
        QCOMPARE(graph->get_name(), QString("T 3D Graph"));
        QCOMPARE(graph->get_model(), table->get_model());
        QCOMPARE(table->get_dependants(), QList<quint32>{graph->get_id()});
        QVERIFY(graph->isVisible());

        // The graph alone cannot be cloned.
        click("clone_btn");
        QCOMPARE(window->get_modules().size(), 2);

        // Deleting the table lists the graph and takes it along, the graph first.
        window->findChild<QListWidget*>("list")->clearSelection();
        table->get_list_item()->setSelected(true);
        QString informative;
        script->on_dialog(
            [&informative](QDialog* d)
            {
                informative = qobject_cast<QMessageBox*>(d)->informativeText();
                return int(QMessageBox::Ok);
            });
        click("delete_btn");
        QCOMPARE(informative,
                 QString("If you delete it, they will also be removed:\n*T\n*T 3D Graph\nAre you sure?"));
        QVERIFY(window->get_modules().isEmpty());
        QCOMPARE(deleted, QStringList{"T"});
    }

    void table_without_a_model_gets_no_graph()
    {
        add_table("blank", false);
        click("graph_btn");
        QCOMPARE(window->get_modules().size(), 1);
        QVERIFY(script->seen().isEmpty());
    }
};

QTEST_MAIN(tst_graph_command)
#include "tst_graph_command.moc"
