/*
 * Drives the main window through its tool buttons. The analysis button builds one analysis module
 * over the selected logs, and the clone button copies it with its sources and " Copy" added to its
 * name. Deleting a log first asks for confirmation, listing every module that depends on it, and
 * then removes them all.
 */
#include "analysismodule/module_analyzer.h"
#include "datalogmodule/module_datalog.h"
#include "datalogs/zmdatalog.h"
#include "log_fixture.h"
#include "main_window_fixture.h"
#include "module_selection.h"

#include <QListWidget>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

namespace
{
// Finds the tool button by its object name, so a renamed button breaks every test that clicks it.
void click(MainWindow& w, const char* name)
{
    QTest::mouseClick(w.findChild<QToolButton*>(name), Qt::LeftButton);
}

// Parses the text as a log, wraps it in a datalog module under the given name and adds it to the
// window; the returned pointer is used to compare against what the window reports.
module* add_log(MainWindow& w, const QByteArray& text, const QString& name)
{
    auto* m = new module_datalog(load_log(text), name);
    w.add_module(m);
    return m;
}
} // namespace

class tst_analysis_command : public QObject, main_window_fixture
{
    Q_OBJECT

private slots:
    // Each test opens its own window, so closing it after every test function keeps one test's
    // modules out of the next.
    void cleanup() { close_main_window(); }

    void analysis_clone_and_delete()
    {
        open_main_window();
        module* first = add_log(*window_, "X,Y,V\n1,2,3\n", "first");
        module* second = add_log(*window_, "X,Y,V,W\n4,5,6,7\n", "second");

        select_modules(*window_, {first, second});
        click(*window_, "analysis_btn");
        QCOMPARE(window_->get_selected_modules().size(), 1);
        module* analysis = window_->get_selected_modules().first();
        QVERIFY(qobject_cast<module_analyzer*>(analysis));
        QCOMPARE(analysis->get_name(), QString("Not Configured."));
        // The sources keep the order in which the logs were selected: first, then second.
        QCOMPARE(window_->get_sources(analysis), QList<module*>({first, second}));

        click(*window_, "clone_btn");
        module* copy = window_->get_selected_modules().first();
        QVERIFY(copy != analysis);
        QCOMPARE(copy->get_name(), QString("Not Configured. Copy"));
        QCOMPARE(window_->get_sources(copy), QList<module*>({first, second}));

        QString informative;
        // The answer is queued before the click because the confirmation box is modal. It presses
        // OK and captures the box's informative text for the check below.
        script_->on_dialog(press_button(QMessageBox::Ok, &informative));
        select_modules(*window_, {first});
        click(*window_, "delete_btn");
        QCOMPARE(informative, QString("If you delete it, they will also be removed:\n"
                                      "*first\n*Not Configured.\n*Not Configured. Copy\nAre you sure?"));
        // Deleting the first log also took both analyses built on it, so only the second log is
        // left.
        QCOMPARE(window_->get_modules(), QList<module*>({second}));
    }
};

QTEST_MAIN(tst_analysis_command)
#include "tst_analysis_command.moc"
