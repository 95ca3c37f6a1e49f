#include "datalogs/zmdatalog.h"
#include "fake_module.h"
#include "long_name.h"
#include "main_window_fixture.h"
#include "module_names.h"
#include "module_selection.h"
#include "store/database.h"
#include "workspace/module_container_widget.h"

#include <QListWidget>
#include <QMessageBox>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

namespace
{
QListWidget* list_of(MainWindow& w)
{
    return w.findChild<QListWidget*>("list");
}

QToolButton* button(MainWindow& w, const char* name)
{
    return w.findChild<QToolButton*>(name);
}

void click(MainWindow& w, const char* name)
{
    QTest::mouseClick(button(w, name), Qt::LeftButton);
}

const QString depend_question = "Other modules may depend on what you are trying to delete.";
} // namespace

class tst_mainwindow : public QObject, main_window_fixture
{
    Q_OBJECT

    QStringList deleted;

    fake_module* add(module_kind kind, bool with_model, const QString& name,
                     const QList<module*>& sources = {})
    {
        auto* m = new fake_module(kind, with_model, name, &deleted);
        for (module* source : sources)
            source->add_dependant(m);
        window->add_module(m);
        return m;
    }

private slots:
    void init()
    {
        deleted.clear();
        open_main_window();
    }

    void cleanup() { close_main_window(); }

    void window_names_itself()
    {
        QCOMPARE(window->windowTitle(), QString("korvane"));
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(QCoreApplication::organizationName(), QString("dunmere"));
        QCOMPARE(QCoreApplication::applicationName(), QString("korvane"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString("v1.8BETA"));
        QCOMPARE(list_of(*window)->dragDropMode(), QAbstractItemView::InternalMove);
        QCOMPARE(list_of(*window)->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("datalog") << "datalog_btn"
                                 << "Datalog"
                                 << "This loads a datalog from a file.";
        QTest::newRow("analysis")
            << "analysis_btn"
            << "Analysis"
            << "This analyzes datalogs and puts the results into a configurable table.  To use it, select "
               "datalog(s) from the list.";
        QTest::newRow("static")
            << "table_btn"
            << "Static"
            << "This creates an editable static data table. If you hold control while another "
               "table is selected, its contents and layout will be copied to this new table.";
        QTest::newRow("calc") << "compare_btn"
                              << "Calc"
                              << "Compare two tables.  Select two tables or analysis to use.";
        QTest::newRow("3d") << "graph_btn"
                            << "3D Graph"
                            << "";
        QTest::newRow("2d") << "graph_2d_btn"
                            << "2D Graph"
                            << "";
        QTest::newRow("clone")
            << "clone_btn"
            << "Clone"
            << "Clone the selected module(s) and their data.  If a module cannot be cloned "
               "nothing will happen.";
        QTest::newRow("delete") << "delete_btn"
                                << "Delete"
                                << "";
        QTest::newRow("dyncol") << "dynamic_col_btn"
                                << "Dynamic Columns"
                                << "";
        QTest::newRow("advanced") << "advanced_btn"
                                  << "Advanced"
                                  << "";
        QTest::newRow("about") << "about_btn"
                               << "About"
                               << "";
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        QToolButton* b = button(*window, qPrintable(name));
        QVERIFY(b);
        QCOMPARE(b->text(), text);
        QVERIFY(!b->icon().isNull());
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(b->toolTip().isEmpty(), tooltip.isEmpty());
        if (!tooltip.isEmpty())
            QVERIFY2(b->toolTip().contains(tooltip), qPrintable(b->toolTip()));
    }

    void splitter_sizes_are_stored_and_restored()
    {
        // A fresh database gets the defaults stored by the first read.
        QCOMPARE(get_config("SPLIT_A", -1).toInt(), 271);
        QCOMPARE(get_config("SPLIT_B", -1).toInt(), 893);

        auto* splitter = window->findChild<QSplitter*>("splitter");
        QWidget* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(60, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(60, 0));
        const QList<int> moved = splitter->sizes();
        QVERIFY(moved.at(0) > 271);
        QCOMPARE(get_config("SPLIT_A", -1).toInt(), moved.at(0));
        QCOMPARE(get_config("SPLIT_B", -1).toInt(), moved.at(1));

        window.reset();
        show_main_window();
        QCOMPARE(window->findChild<QSplitter*>("splitter")->sizes(), moved);
    }

    void enabling_rule_data()
    {
        // Selection: D datalog, T table, G graph without a model (2D), S graph over a model (3D).
        // Expected, in order: delete, analysis, 3D graph, 2D graph, static, calc.
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("nothing") << ""
                                 << "000010";
        QTest::newRow("one log") << "D"
                                 << "110110";
        QTest::newRow("two logs") << "DD"
                                  << "110010";
        QTest::newRow("log and table") << "DT"
                                       << "100010";
        QTest::newRow("one table") << "T"
                                   << "101011";
        QTest::newRow("two tables") << "TT"
                                    << "100011";
        QTest::newRow("2D graph") << "G"
                                  << "100010";
        QTest::newRow("table and 2D graph") << "TG"
                                            << "100010";
        QTest::newRow("3D graph") << "S"
                                  << "100011";
    }
    void enabling_rule()
    {
        QFETCH(QString, selection);
        QFETCH(QString, enabled);
        QList<module*> chosen;
        for (const QChar c : selection)
        {
            const module_kind kind = c == 'D'   ? module_kind::datalog
                                     : c == 'T' ? module_kind::table
                                                : module_kind::graph;
            chosen.append(add(kind, c != 'G', QString(c)));
        }
        add(module_kind::table, true, "unselected");
        select_modules(*window, chosen);
        QCOMPARE(window->get_selected_modules().size(), chosen.size());
        QString actual;
        for (const char* name :
             {"delete_btn", "analysis_btn", "graph_btn", "graph_2d_btn", "table_btn", "compare_btn"})
            actual += button(*window, name)->isEnabled() ? '1' : '0';
        QCOMPARE(actual, enabled);
        for (const char* name : {"datalog_btn", "clone_btn", "dynamic_col_btn", "advanced_btn", "about_btn"})
            QVERIFY(button(*window, name)->isEnabled());
    }

    void add_module_selects_and_shows_it_alone()
    {
        auto* display = window->findChild<module_container_widget*>("display");
        module* log = add(module_kind::datalog, true, "log");
        module* table = add(module_kind::table, true, "table");
        QCOMPARE(window->get_modules(), (QList<module*>{log, table}));
        QCOMPARE(window->get_selected_modules(), QList<module*>{table});
        QCOMPARE(display->get_visible_modules(), QList<module*>{table});
        QCOMPARE(table->geometry(), display->rect());
        QCOMPARE(log->get_id() + 1, table->get_id());
        QCOMPARE(window->get_module(log->get_list_item()), log);

        select_modules(*window, {table, log});
        QCOMPARE(display->get_visible_modules(), (QList<module*>{log, table})); // adoption order
        QCOMPARE(window->get_modules_of_kind(module_kind::datalog), QList<module*>{log});
    }

    void datalogs_are_the_logs_of_datalog_modules()
    {
        auto* second = new zmdatalog;
        auto* first = new zmdatalog;
        module* b = new fake_module(module_kind::datalog, std::unique_ptr<zmtablemodel>(second), "b");
        window->add_module(b);
        add(module_kind::table, true, "table");
        window->add_module(new fake_module(module_kind::datalog, std::unique_ptr<zmtablemodel>(first), "a"));
        QListWidget* list = list_of(*window);
        list->insertItem(0, list->takeItem(2)); // dragged to the top
        QCOMPARE(window->get_datalogs(), (QList<zmdatalog*>{first, second}));
    }

    void dependants_are_collected_depth_first()
    {
        // log -> a, b; b and a -> c (made from both); a -> g
        module* log = add(module_kind::datalog, true, "log");
        module* a = add(module_kind::table, true, "a", {log});
        module* b = add(module_kind::table, true, "b", {log});
        module* c = add(module_kind::table, true, "c", {b, a});
        module* g = add(module_kind::graph, true, "g", {a});
        a->add_dependant(999u); // a module deleted long ago
        QCOMPARE(names_of(window->collect_dependants(log)), (QStringList{"log", "a", "c", "g", "b"}));
        QCOMPARE(names_of(window->collect_dependants(b)), (QStringList{"b", "c"}));
        QVERIFY(window->collect_dependants(nullptr).isEmpty());
        QCOMPARE(window->get_sources(c), (QList<module*>{a, b}));
        QVERIFY(window->get_sources(log).isEmpty());
        Q_UNUSED(g);
    }

    void delete_chain_asks_once_and_deletes_dependants_first()
    {
        module* log = add(module_kind::datalog, true, "log");
        module* analysis = add(module_kind::table, true, "analysis", {log});
        add(module_kind::graph, true, "graph", {analysis});
        select_modules(*window, {log});
        QString informative;
        script->on_dialog(press_button(QMessageBox::Ok, &informative));
        click(*window, "delete_btn");
        QCOMPARE(script->seen(), QStringList{depend_question});
        QCOMPARE(
            informative,
            QString("If you delete it, they will also be removed:\n*log\n*analysis\n*graph\nAre you sure?"));
        QCOMPARE(deleted, (QStringList{"graph", "analysis", "log"}));
        QCOMPARE(list_of(*window)->count(), 0);
        QVERIFY(window->get_modules().isEmpty());
        QVERIFY(!button(*window, "delete_btn")->isEnabled());
    }

    void delete_question_cuts_long_names()
    {
        module* log = add(module_kind::datalog, true, long_name("log"));
        add(module_kind::table, true, "analysis", {log});
        select_modules(*window, {log});
        QString informative;
        script->on_dialog(press_button(QMessageBox::Cancel, &informative));
        click(*window, "delete_btn");
        QCOMPARE(informative, "If you delete it, they will also be removed:\n*" + cut_name(long_name("log")) +
                                  "\n*analysis\nAre you sure?");
        QCOMPARE(list_of(*window)->item(0)->text(), cut_name(long_name("log")));
    }

    void delete_cancelled_keeps_everything()
    {
        module* log = add(module_kind::datalog, true, "log");
        add(module_kind::table, true, "analysis", {log});
        select_modules(*window, {log});
        script->on_dialog(press_button(QMessageBox::Cancel));
        click(*window, "delete_btn");
        QVERIFY(deleted.isEmpty());
        QCOMPARE(window->get_modules().size(), 2);
        QCOMPARE(window->get_selected_modules(), QList<module*>{log});
    }

    void delete_without_dependants_asks_nothing()
    {
        module* analysis = add(module_kind::table, true, "analysis");
        module* graph = add(module_kind::graph, true, "graph", {analysis});
        select_modules(*window, {graph});
        click(*window, "delete_btn");
        select_modules(*window, {analysis}); // its only dependant is gone
        click(*window, "delete_btn");
        QCOMPARE(deleted, (QStringList{"graph", "analysis"}));
        QVERIFY(script->seen().isEmpty());
    }

    void delete_keeps_every_dependant_shorter_lived_than_its_sources()
    {
        // c is made from a and b; the depth-first list puts b after c.
        module* log = add(module_kind::datalog, true, "log");
        module* a = add(module_kind::table, true, "a", {log});
        module* b = add(module_kind::table, true, "b", {log});
        add(module_kind::table, true, "c", {a, b});
        select_modules(*window, {log});
        QString informative;
        script->on_dialog(press_button(QMessageBox::Ok, &informative));
        click(*window, "delete_btn");
        QVERIFY(informative.contains("*log\n*a\n*c\n*b\n"));
        QCOMPARE(deleted, (QStringList{"c", "b", "a", "log"}));
    }

    void multi_selection_delete_goes_on_until_cancel()
    {
        module* x = add(module_kind::datalog, true, "x");
        add(module_kind::table, true, "x analysis", {x});
        module* y = add(module_kind::datalog, true, "y");
        add(module_kind::table, true, "y analysis", {y});
        module* z = add(module_kind::table, true, "z");

        select_modules(*window, {x, y, z});
        script->on_dialog(press_button(QMessageBox::Cancel));
        click(*window, "delete_btn");
        QVERIFY(deleted.isEmpty()); // Cancel on the first question stops the whole command
        QCOMPARE(window->get_selected_modules(), (QList<module*>{x, y, z}));

        script->on_dialog(press_button(QMessageBox::Ok));
        script->on_dialog(press_button(QMessageBox::Cancel));
        click(*window, "delete_btn");
        QCOMPARE(deleted, (QStringList{"x analysis", "x"}));
        QCOMPARE(window->get_selected_modules(), (QList<module*>{y, z}));
        auto* display = window->findChild<module_container_widget*>("display");
        QCOMPARE(display->get_visible_modules(), (QList<module*>{y, z}));
    }

    void delete_of_a_selected_dependant_is_not_asked_twice()
    {
        module* log = add(module_kind::datalog, true, "log");
        module* analysis = add(module_kind::table, true, "analysis", {log});
        module* other = add(module_kind::table, true, "other");
        select_modules(*window, {log, analysis, other});
        script->on_dialog(press_button(QMessageBox::Ok));
        click(*window, "delete_btn");
        QCOMPARE(deleted, (QStringList{"analysis", "log", "other"}));
    }

    void entry_without_module_stops_delete()
    {
        module* table = add(module_kind::table, true, "table");
        auto* stray = new QListWidgetItem("stray", list_of(*window));
        stray->setSelected(true);
        QCOMPARE(window->get_selected_modules(), QList<module*>{table});
        click(*window, "delete_btn");
        QCOMPARE(deleted, QStringList{"table"});
        QCOMPARE(list_of(*window)->count(), 1);
        QVERIFY(stray->isSelected());
        QVERIFY(!button(*window, "delete_btn")->isEnabled());
    }

    void clone_is_made_from_the_originals_sources()
    {
        module* log = add(module_kind::datalog, true, "log");
        module* analysis = add(module_kind::table, true, "analysis", {log});
        module* graph = add(module_kind::graph, true, "graph", {analysis});
        select_modules(*window, {analysis});
        click(*window, "clone_btn");

        const QList<module*> all = window->get_modules();
        QCOMPARE(all.size(), 4);
        module* copy = all.last();
        QCOMPARE(copy->get_name(), QString("analysis Copy"));
        QCOMPARE(window->get_selected_modules(), QList<module*>{copy});
        QCOMPARE(window->get_sources(copy), QList<module*>{log});
        QVERIFY(copy->get_dependants().isEmpty()); // the graph is made from the original only
        QCOMPARE(analysis->get_dependants(), QList<quint32>{graph->get_id()});

        QString informative;
        select_modules(*window, {log});
        script->on_dialog(press_button(QMessageBox::Ok, &informative));
        click(*window, "delete_btn");
        QVERIFY(informative.contains("*log\n*analysis\n*graph\n*analysis Copy\n"));
        QVERIFY(window->get_modules().isEmpty());
    }

    void clone_skips_what_cannot_be_cloned()
    {
        auto* graph = add(module_kind::graph, true, "graph");
        graph->cloneable = false;
        module* table = add(module_kind::table, true, "table");
        select_modules(*window, {graph, table});
        click(*window, "clone_btn");
        QCOMPARE(names_of(window->get_modules()), (QStringList{"graph", "table", "table Copy"}));
    }

    void about_is_an_error_box()
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        script->on_dialog(
            [&](QDialog* d)
            {
                icon = qobject_cast<QMessageBox*>(d)->icon();
                title = d->windowTitle();
                return int(QMessageBox::Ok);
            });
        click(*window, "about_btn");
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, QString("Error"));
        const QStringList lines = script->seen().value(0).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), QString("Error: There is no real about dialog yet."));
    }

    void closing_deletes_every_module_newest_first()
    {
        module* log = add(module_kind::datalog, true, "log");
        module* analysis = add(module_kind::table, true, "analysis", {log});
        add(module_kind::graph, true, "graph", {analysis});
        // Dragging an entry changes only the list order.
        QListWidget* list = list_of(*window);
        list->insertItem(0, list->takeItem(2));
        QCOMPARE(names_of(window->get_modules()), (QStringList{"graph", "log", "analysis"}));
        window.reset();
        QCOMPARE(deleted, (QStringList{"graph", "analysis", "log"}));
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
