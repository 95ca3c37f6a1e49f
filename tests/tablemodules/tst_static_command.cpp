/*
 * Checks what clicking the table button does to the main window for each prior selection, with and
 * without Ctrl held. Each case gets a fresh window from init, adds three modules, selects some of
 * them, clicks, and then expects exactly one selected table module, four modules in all, and no
 * sources for the new one. Among the listed cases, only Ctrl over a single selected static table
 * yields a copy named after it with its rows; the others yield an empty Untitled Table.
 */
#include "fake_module.h"
#include "main_window_fixture.h"
#include "module_selection.h"
#include "table_fixture.h"
#include "tablemodules/module_table.h"

#include <QListWidget>
#include <QToolButton>
#include <QtTest>

class tst_static_command : public QObject, main_window_fixture
{
    Q_OBJECT

private slots:
    void init() { open_main_window(); }

    void cleanup() { close_main_window(); }

    // Selection: "table" (a static table named Boost), "log", "graph" (no model),
    // "two" (table and log) or "none".
    void create_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("plain") << "table" << false << "Untitled Table" << QStringList{};
        QTest::newRow("ctrl, one table") << "table" << true << "Boost Copy" << QStringList{"1 -", "3 4"};
        QTest::newRow("ctrl, a log") << "log" << true << "Untitled Table" << QStringList{};
        QTest::newRow("ctrl, no model") << "graph" << true << "Untitled Table" << QStringList{};
        QTest::newRow("ctrl, two modules") << "two" << true << "Untitled Table" << QStringList{};
        QTest::newRow("ctrl, nothing") << "none" << true << "Untitled Table" << QStringList{};
    }

    void create()
    {
        QFETCH(QString, selection);
        QFETCH(bool, ctrl);
        QFETCH(QString, name);
        QFETCH(QStringList, rows);

        auto* boost = new module_table;
        zmtable source;
        // These two rows are what the Ctrl copy must reproduce, cell text for cell text.
        fill_table(source, axis({1, 2}), axis({5, 6}), {"1 -", "3 4"});
        boost->set_table(source);
        boost->set_custom_name("Boost");
        window_->add_module(boost);
        // The second argument is true here and false for the graph, the module the data comment
        // calls having no model.
        auto* log = new fake_module(module_kind::datalog, true, "log");
        window_->add_module(log);
        auto* graph = new fake_module(module_kind::graph, false, "graph");
        window_->add_module(graph);
        const QMap<QString, QList<module*>> selections = {
            {"table", {boost}}, {"log", {log}}, {"graph", {graph}}, {"two", {boost, log}}, {"none", {}}};
        select_modules(*window_, selections[selection]);
        // Guards the setup, since a failed selection would make the later checks say nothing about
        // the click.
        QCOMPARE(window_->get_selected_modules().size(), selections[selection].size());

        QTest::mouseClick(window_->findChild<QToolButton*>("table_btn"), Qt::LeftButton,
                          ctrl ? Qt::ControlModifier : Qt::NoModifier);

        const QList<module*> selected = window_->get_selected_modules();
        // Whatever was selected before, the click leaves only the new module selected.
        QCOMPARE(selected.size(), 1);
        auto* created = qobject_cast<module_table*>(selected.first());
        QVERIFY(created);
        // The three modules added above plus the one the click created.
        QCOMPARE(window_->get_modules().size(), 4);
        QCOMPARE(created->get_name(), name);
        QCOMPARE(rows_of(*created->get_model()), rows);
        // Even the Ctrl copy has no source modules behind it.
        QVERIFY(window_->get_sources(created).isEmpty());
    }
};

QTEST_MAIN(tst_static_command)
#include "tst_static_command.moc"
