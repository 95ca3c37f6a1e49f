/*
 * Checks module_datalog, which wraps one loaded zmdatalog and shows it in a child zmtablewidget
 * named "renderer". The module takes ownership of the log it is given. clone gives a module with
 * its own copy of the log, a " Copy" suffix and no dependants, and either module may be destroyed
 * first. Deleting a module also deletes its log and takes its entry out of a list widget.
 * loaded_log builds a five-record log with t as the time column and a dynamic column rpm2 equal to
 * twice rpm.
 */
#include "datalogmodule/module_datalog.h"
#include "datalogs/dyncol_list.h"
#include "datalogs/zmdatalog.h"
#include "log_fixture.h"
#include "tables/zmtablewidget.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <QPointer>
#include <QtTest>

namespace
{
// Time stamps 0, 1, 2, 3, 4 so that lags walk by time.
const QByteArray run_log = "t,rpm\n0,800\n1,900\n2,1000\n3,1100\n4,1200\n";

// rpm2's equation A*2 reads rpm as A, so record 4 (rpm 1200) gives 2400.
std::unique_ptr<zmdatalog> loaded_log()
{
    datalog_format format;
    format.time_column_name = "t";
    auto log = load_log(run_log, format);
    log->set_log_name("run1");
    dyncol_column doubled("rpm2");
    doubled.add_column_variable("rpm");
    doubled.set_equation("A*2");
    dyncol_list columns;
    columns.append_column(doubled);
    log->reload_dynamic_columns(columns);
    return log;
}

zmtablewidget* renderer_of(module& m)
{
    return m.findChild<zmtablewidget*>("renderer");
}
} // namespace

class tst_module_datalog : public QObject
{
    Q_OBJECT

private slots:
    void shows_its_log()
    {
        auto log = loaded_log();
        // A raw pointer is kept before the move so the test can confirm that the module and the
        // renderer use this very log.
        zmdatalog* shown = log.get();
        module_datalog m(std::move(log), "run1");
        QCOMPARE(m.get_name(), QString("run1"));
        // The window title is "viewer" whatever name the module is given.
        QCOMPARE(m.windowTitle(), QString("viewer"));
        QVERIFY(!m.get_icon().isNull());
        QCOMPARE(m.get_kind(), module_kind::datalog);
        QCOMPARE(m.get_model(), shown);
        QCOMPARE(renderer_of(m)->model(), shown);
    }

    void clone_copies_the_log()
    {
        auto source = std::make_unique<module_datalog>(loaded_log(), "run1");
        // A dependant is added so the test can show that clone leaves it behind.
        source->add_dependant(99);
        std::unique_ptr<module> copy(source->clone());
        QVERIFY(copy);
        QCOMPARE(copy->get_name(), QString("run1 Copy"));
        QCOMPARE(copy->get_kind(), module_kind::datalog);
        QVERIFY(copy->get_dependants().isEmpty());

        auto* original_log = qobject_cast<zmdatalog*>(source->get_model());
        auto* copied_log = qobject_cast<zmdatalog*>(copy->get_model());
        // The clone's log is a distinct object, not shared with the source.
        QVERIFY(copied_log && copied_log != original_log);
        QCOMPARE(renderer_of(*copy)->model(), copied_log);
        QCOMPARE(copied_log->get_column_names(false), QStringList({"t", "rpm", "rpm2"}));
        QCOMPARE(copied_log->get_row_count(), 5);
        QCOMPARE(copied_log->get_cell_value(4, 2), 2400.0);
        QCOMPARE(copied_log->find_lag_row(1, 1.5), original_log->find_lag_row(1, 1.5));
        // From record 3 (time 3), a lag of -1.5 seconds targets time 1.5, between records 1 and 2,
        // and the test expects record 1.
        QCOMPARE(copied_log->find_lag_row(3, -1.5), 1);

        // Either may go first without harming the other.
        copy.reset();
        QCOMPARE(original_log->get_cell_text(2, 1), QString("1000"));
        std::unique_ptr<module> second(source->clone());
        // QPointer turns null if its object is deleted, so a non-null pointer after source.reset
        // shows the clone's log outlived the source module.
        QPointer<zmtablemodel> kept = second->get_model();
        source.reset();
        QVERIFY(kept);
        QCOMPARE(kept->get_cell_text(2, 1), QString("1000"));
    }

    void deleting_takes_the_log_and_the_entry()
    {
        QListWidget list;
        auto* m = new module_datalog(loaded_log(), "run1");
        list.addItem(m->get_list_item());
        QPointer<zmtablemodel> log = m->get_model();
        delete m;
        // A null QPointer shows the module deleted its log, and an empty list shows its list item
        // went with it.
        QVERIFY(!log);
        QCOMPARE(list.count(), 0);
    }
};

QTEST_MAIN(tst_module_datalog)
#include "tst_module_datalog.moc"
