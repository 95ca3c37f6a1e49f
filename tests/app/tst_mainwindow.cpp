/*
 * Checks the main window itself: its identity, list setup and tool buttons, which buttons are
 * enabled for each selection, splitter persistence, and how modules are added, selected, cloned
 * and deleted. Each fake_module is handed deleted_, where the tests expect its name to appear once
 * it has been deleted, so both which modules went and in what order can be checked. Dependencies
 * are set with add_dependant on each source; deletion is expected to ask once per selected chain,
 * to remove dependants before their sources, and to stop the whole command on Cancel.
 */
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

// Main text of the delete question, shown only when the selected module has dependants.
const QString depend_question = "Other modules may depend on what you are trying to delete.";
} // namespace

class tst_mainwindow : public QObject, main_window_fixture
{
    Q_OBJECT

    QStringList deleted_;

    // Makes a fake module of the given kind, with or without a model, registers it as a dependant
    // of each source, and then adds it to the window.
    fake_module* add(module_kind kind, bool with_model, const QString& name,
                     const QList<module*>& sources = {})
    {
        auto* m = new fake_module(kind, with_model, name, &deleted_);
        for (module* source : sources)
            source->add_dependant(m);
        window_->add_module(m);
        return m;
    }

private slots:
    void init()
    {
        // deleted_ is shared by every module of a test, so it starts empty each time.
        deleted_.clear();
        open_main_window();
    }

    void cleanup() { close_main_window(); }

    void window_names_itself()
    {
        QCOMPARE(window_->windowTitle(), QString("korvane"));
        QVERIFY(!window_->windowIcon().isNull());
        QCOMPARE(QCoreApplication::organizationName(), QString("dunmere"));
        QCOMPARE(QCoreApplication::applicationName(), QString("korvane"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString("v1.8BETA"));
        // The list is reordered by dragging within itself and allows several selected entries,
        // which the drag and multi-delete tests rely on.
        QCOMPARE(list_of(*window_)->dragDropMode(), QAbstractItemView::InternalMove);
        QCOMPARE(list_of(*window_)->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void buttons_data()
    {
        // An empty tooltip means the button must have none; otherwise the real tooltip only has to
        // contain the given text.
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
        QToolButton* b = button(*window_, qPrintable(name));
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

        auto* splitter = window_->findChild<QSplitter*>("splitter");
        QWidget* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        // Dragging the handle 60 pixels to the right widens the first pane past its default and
        // stores both sizes.
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(60, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(60, 0));
        const QList<int> moved = splitter->sizes();
        QVERIFY(moved.at(0) > 271);
        QCOMPARE(get_config("SPLIT_A", -1).toInt(), moved.at(0));
        QCOMPARE(get_config("SPLIT_B", -1).toInt(), moved.at(1));

        // The window is rebuilt within the same test, so the sizes it shows can only come from the
        // stored keys.
        window_.reset();
        show_main_window();
        QCOMPARE(window_->findChild<QSplitter*>("splitter")->sizes(), moved);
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
            // D maps to a datalog, T to a table, and any other letter to a graph.
            const module_kind kind = c == 'D'   ? module_kind::datalog
                                     : c == 'T' ? module_kind::table
                                                : module_kind::graph;
            // Only G is made without a model.
            chosen.append(add(kind, c != 'G', QString(c)));
        }
        // An extra, unselected table shows that only selected modules count.
        add(module_kind::table, true, "unselected");
        select_modules(*window_, chosen);
        QCOMPARE(window_->get_selected_modules().size(), chosen.size());
        QString actual;
        // Builds the mask in the same fixed order as the expected string.
        for (const char* name :
             {"delete_btn", "analysis_btn", "graph_btn", "graph_2d_btn", "table_btn", "compare_btn"})
            actual += button(*window_, name)->isEnabled() ? '1' : '0';
        QCOMPARE(actual, enabled);
        // These five buttons stay enabled whatever is selected.
        for (const char* name : {"datalog_btn", "clone_btn", "dynamic_col_btn", "advanced_btn", "about_btn"})
            QVERIFY(button(*window_, name)->isEnabled());
    }

    void add_module_selects_and_shows_it_alone()
    {
        // A new module becomes the only selected and only visible module and fills the display,
        // and each new id is one more than the last.
        auto* display = window_->findChild<module_container_widget*>("display");
        module* log = add(module_kind::datalog, true, "log");
        module* table = add(module_kind::table, true, "table");
        QCOMPARE(window_->get_modules(), (QList<module*>{log, table}));
        QCOMPARE(window_->get_selected_modules(), QList<module*>{table});
        QCOMPARE(display->get_visible_modules(), QList<module*>{table});
        QCOMPARE(table->geometry(), display->rect());
        QCOMPARE(log->get_id() + 1, table->get_id());
        QCOMPARE(window_->get_module(log->get_list_item()), log);

        select_modules(*window_, {table, log});
        QCOMPARE(display->get_visible_modules(), (QList<module*>{log, table})); // adoption order
        QCOMPARE(window_->get_modules_of_kind(module_kind::datalog), QList<module*>{log});
    }

    void datalogs_are_the_logs_of_datalog_modules()
    {
        // get_datalogs follows the list's current order: after a is dragged to the top it comes
        // first, although second was added first.
        auto* second = new zmdatalog;
        auto* first = new zmdatalog;
        module* b = new fake_module(module_kind::datalog, std::unique_ptr<zmtablemodel>(second), "b");
        window_->add_module(b);
        add(module_kind::table, true, "table");
        window_->add_module(new fake_module(module_kind::datalog, std::unique_ptr<zmtablemodel>(first), "a"));
        QListWidget* list = list_of(*window_);
        list->insertItem(0, list->takeItem(2)); // dragged to the top
        QCOMPARE(window_->get_datalogs(), (QList<zmdatalog*>{first, second}));
    }

    void dependants_are_collected_depth_first()
    {
        // log -> a, b; b and a -> c (made from both); a -> g
        module* log = add(module_kind::datalog, true, "log");
        module* a = add(module_kind::table, true, "a", {log});
        module* b = add(module_kind::table, true, "b", {log});
        module* c = add(module_kind::table, true, "c", {b, a});
        module* g = add(module_kind::graph, true, "g", {a});
        // A dependant id with no living module is skipped.
        a->add_dependant(999u); // a module deleted long ago
        QCOMPARE(names_of(window_->collect_dependants(log)), (QStringList{"log", "a", "c", "g", "b"}));
        QCOMPARE(names_of(window_->collect_dependants(b)), (QStringList{"b", "c"}));
        QVERIFY(window_->collect_dependants(nullptr).isEmpty());
        // Sources come in window order, a before b, although c was registered with b first.
        QCOMPARE(window_->get_sources(c), (QList<module*>{a, b}));
        QVERIFY(window_->get_sources(log).isEmpty());
        Q_UNUSED(g);
    }

    void delete_chain_asks_once_and_deletes_dependants_first()
    {
        // One question lists the whole chain in collect order, and the deletion runs the other
        // way, dependants before their sources.
        module* log = add(module_kind::datalog, true, "log");
        module* analysis = add(module_kind::table, true, "analysis", {log});
        add(module_kind::graph, true, "graph", {analysis});
        select_modules(*window_, {log});
        QString informative;
        script_->on_dialog(press_button(QMessageBox::Ok, &informative));
        click(*window_, "delete_btn");
        QCOMPARE(script_->seen(), QStringList{depend_question});
        QCOMPARE(
            informative,
            QString("If you delete it, they will also be removed:\n*log\n*analysis\n*graph\nAre you sure?"));
        QCOMPARE(deleted_, (QStringList{"graph", "analysis", "log"}));
        QCOMPARE(list_of(*window_)->count(), 0);
        QVERIFY(window_->get_modules().isEmpty());
        // With nothing left, the delete button is disabled.
        QVERIFY(!button(*window_, "delete_btn")->isEnabled());
    }

    void delete_question_cuts_long_names()
    {
        // Both the question and the list entry show the name as cut_name gives it.
        module* log = add(module_kind::datalog, true, long_name("log"));
        add(module_kind::table, true, "analysis", {log});
        select_modules(*window_, {log});
        QString informative;
        script_->on_dialog(press_button(QMessageBox::Cancel, &informative));
        click(*window_, "delete_btn");
        QCOMPARE(informative, "If you delete it, they will also be removed:\n*" + cut_name(long_name("log")) +
                                  "\n*analysis\nAre you sure?");
        QCOMPARE(list_of(*window_)->item(0)->text(), cut_name(long_name("log")));
    }

    void delete_cancelled_keeps_everything()
    {
        module* log = add(module_kind::datalog, true, "log");
        add(module_kind::table, true, "analysis", {log});
        select_modules(*window_, {log});
        script_->on_dialog(press_button(QMessageBox::Cancel));
        click(*window_, "delete_btn");
        QVERIFY(deleted_.isEmpty());
        QCOMPARE(window_->get_modules().size(), 2);
        QCOMPARE(window_->get_selected_modules(), QList<module*>{log});
    }

    void delete_without_dependants_asks_nothing()
    {
        // A module without dependants is deleted without any question.
        module* analysis = add(module_kind::table, true, "analysis");
        module* graph = add(module_kind::graph, true, "graph", {analysis});
        select_modules(*window_, {graph});
        click(*window_, "delete_btn");
        select_modules(*window_, {analysis}); // its only dependant is gone
        click(*window_, "delete_btn");
        QCOMPARE(deleted_, (QStringList{"graph", "analysis"}));
        QVERIFY(script_->seen().isEmpty());
    }

    void delete_keeps_every_dependant_shorter_lived_than_its_sources()
    {
        // c is made from a and b; the depth-first list puts b after c.
        module* log = add(module_kind::datalog, true, "log");
        module* a = add(module_kind::table, true, "a", {log});
        module* b = add(module_kind::table, true, "b", {log});
        add(module_kind::table, true, "c", {a, b});
        select_modules(*window_, {log});
        QString informative;
        script_->on_dialog(press_button(QMessageBox::Ok, &informative));
        click(*window_, "delete_btn");
        // The question lists log, a, c, b, but c is deleted first, so it never outlives either of
        // its sources.
        QVERIFY(informative.contains("*log\n*a\n*c\n*b\n"));
        QCOMPARE(deleted_, (QStringList{"c", "b", "a", "log"}));
    }

    void multi_selection_delete_goes_on_until_cancel()
    {
        // x and y have dependants, z has none; Cancel on the first question stops everything.
        module* x = add(module_kind::datalog, true, "x");
        add(module_kind::table, true, "x analysis", {x});
        module* y = add(module_kind::datalog, true, "y");
        add(module_kind::table, true, "y analysis", {y});
        module* z = add(module_kind::table, true, "z");

        select_modules(*window_, {x, y, z});
        script_->on_dialog(press_button(QMessageBox::Cancel));
        click(*window_, "delete_btn");
        QVERIFY(deleted_.isEmpty()); // Cancel on the first question stops the whole command
        QCOMPARE(window_->get_selected_modules(), (QList<module*>{x, y, z}));

        // On the second run x's chain is deleted, and Cancel on y's question leaves y and z in
        // place and still selected.
        script_->on_dialog(press_button(QMessageBox::Ok));
        script_->on_dialog(press_button(QMessageBox::Cancel));
        click(*window_, "delete_btn");
        QCOMPARE(deleted_, (QStringList{"x analysis", "x"}));
        QCOMPARE(window_->get_selected_modules(), (QList<module*>{y, z}));
        auto* display = window_->findChild<module_container_widget*>("display");
        QCOMPARE(display->get_visible_modules(), (QList<module*>{y, z}));
    }

    void delete_of_a_selected_dependant_is_not_asked_twice()
    {
        // analysis is already part of log's chain, so one question covers both, and other, which
        // has no dependants, goes without a question.
        module* log = add(module_kind::datalog, true, "log");
        module* analysis = add(module_kind::table, true, "analysis", {log});
        module* other = add(module_kind::table, true, "other");
        select_modules(*window_, {log, analysis, other});
        script_->on_dialog(press_button(QMessageBox::Ok));
        click(*window_, "delete_btn");
        QCOMPARE(deleted_, (QStringList{"analysis", "log", "other"}));
    }

    void entry_without_module_stops_delete()
    {
        // An entry with no module is left out of the selection, so delete removes only the table
        // and the stray entry stays listed and selected.
        module* table = add(module_kind::table, true, "table");
        auto* stray = new QListWidgetItem("stray", list_of(*window_));
        stray->setSelected(true);
        QCOMPARE(window_->get_selected_modules(), QList<module*>{table});
        click(*window_, "delete_btn");
        QCOMPARE(deleted_, QStringList{"table"});
        QCOMPARE(list_of(*window_)->count(), 1);
        QVERIFY(stray->isSelected());
        QVERIFY(!button(*window_, "delete_btn")->isEnabled());
    }

    void clone_is_made_from_the_originals_sources()
    {
        // The copy is named with " Copy", made from the original's sources and without its
        // dependants; deleting log later takes the copy along, listed last.
        module* log = add(module_kind::datalog, true, "log");
        module* analysis = add(module_kind::table, true, "analysis", {log});
        module* graph = add(module_kind::graph, true, "graph", {analysis});
        select_modules(*window_, {analysis});
        click(*window_, "clone_btn");

        const QList<module*> all = window_->get_modules();
        QCOMPARE(all.size(), 4);
        module* copy = all.last();
        QCOMPARE(copy->get_name(), QString("analysis Copy"));
        QCOMPARE(window_->get_selected_modules(), QList<module*>{copy});
        QCOMPARE(window_->get_sources(copy), QList<module*>{log});
        QVERIFY(copy->get_dependants().isEmpty()); // the graph is made from the original only
        QCOMPARE(analysis->get_dependants(), QList<quint32>{graph->get_id()});

        QString informative;
        select_modules(*window_, {log});
        script_->on_dialog(press_button(QMessageBox::Ok, &informative));
        click(*window_, "delete_btn");
        QVERIFY(informative.contains("*log\n*analysis\n*graph\n*analysis Copy\n"));
        QVERIFY(window_->get_modules().isEmpty());
    }

    void clone_skips_what_cannot_be_cloned()
    {
        // A module that cannot be cloned is skipped and the rest of the selection is still cloned.
        auto* graph = add(module_kind::graph, true, "graph");
        graph->cloneable = false;
        module* table = add(module_kind::table, true, "table");
        select_modules(*window_, {graph, table});
        click(*window_, "clone_btn");
        QCOMPARE(names_of(window_->get_modules()), (QStringList{"graph", "table", "table Copy"}));
    }

    void about_is_an_error_box()
    {
        // The box must use the critical icon and the Error title; of its four lines only the first
        // is checked exactly.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        script_->on_dialog(
            [&](QDialog* d)
            {
                icon = qobject_cast<QMessageBox*>(d)->icon();
                title = d->windowTitle();
                return int(QMessageBox::Ok);
            });
        click(*window_, "about_btn");
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, QString("Error"));
        const QStringList lines = script_->seen().value(0).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), QString("Error: There is no real about dialog yet."));
    }

    void closing_deletes_every_module_newest_first()
    {
        // Destroying the window deletes modules newest first by when they were added, not by list
        // order: graph was dragged to the top yet is still deleted first.
        module* log = add(module_kind::datalog, true, "log");
        module* analysis = add(module_kind::table, true, "analysis", {log});
        add(module_kind::graph, true, "graph", {analysis});
        // Dragging an entry changes only the list order.
        QListWidget* list = list_of(*window_);
        list->insertItem(0, list->takeItem(2));
        QCOMPARE(names_of(window_->get_modules()), (QStringList{"graph", "log", "analysis"}));
        window_.reset();
        QCOMPARE(deleted_, (QStringList{"graph", "analysis", "log"}));
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
