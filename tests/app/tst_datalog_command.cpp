/*
 * Drives the Datalog button end to end through scripted dialogs: the file picker, the load dialog,
 * and any message box that follows. Each test writes fixture files into a fresh temporary
 * directory, queues answers on script_ before pressing the button, and then checks the modules,
 * logs, stored config keys and what the user saw. Handlers hooked to the module list's
 * rowsInserted signal sample the cursor, enabled state and progress label while the command is
 * still running. The dynamic column cases set the DYNCOL config key and a value budget before
 * loading, then check which columns are dropped and how that is reported.
 */
#include "datalogs/dyncol_list.h"
#include "datalogs/zmdatalog.h"
#include "loading_answers.h"
#include "main_window_fixture.h"
#include "seams/budgets.h"
#include "shown_window.h"
#include "store/database.h"
#include "store/settings_record.h"
#include "workspace/column_button.h"

#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace
{
// Heading the failure summary box puts before its entries; each entry is the file path, a colon, a
// line break and that file's parser errors, and entries are joined by line breaks.
const QString summary_head = "Some logs were not loaded.  Errors below:\n";
constexpr int records = 30; // more than the preview reads

// The text of a fixture file by its name. "high..." fails on a line past what the
// load dialog previews, so even a first file can fail; "empty..." has no columns. Every other file holds
// `records` records.
QByteArray text_for(const QString& name)
{
    // An empty file has no header at all, so it yields the no-columns error rather than a column
    // count error.
    if (name.startsWith("empty"))
        return "";
    // Columns x and y, where record i holds i and 10*i; the fourth record (i = 3) is 3,30.
    QByteArray text = "x,y\n";
    for (int i = 0; i < records; ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(10 * i) + '\n';
    // The three-field line comes after every record, so parsing fails only once the whole file is
    // read, beyond anything the preview looked at.
    if (name.startsWith("high"))
        text += "1,2,3\n";
    return text;
}

// Expected error text for a failing fixture, matched against the summary box; any name not
// starting with "high" gets the empty-file text.
QString errors_for(const QString& name)
{
    const QString line = QString::number(records + 1);
    if (name.startsWith("high"))
        return "Column count high on line " + line + "\nGeneral parser error";
    return "Parser found no columns.";
}

// What the user could see at one moment of the command.
struct window_state
{
    // True only while an application override cursor with the wait shape is in place.
    bool wait_cursor = false;
    // Enabled state of the main window's central widget; the tests expect it off while files load
    // and on again afterwards.
    bool controls_enabled = false;
    QString progress_label; // empty when no progress is shown

    // Samples all three values at this instant; the label comes from whatever QProgressDialog
    // shown_window finds, and is empty when none is shown.
    static window_state of(MainWindow& window)
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        QProgressDialog* progress = shown_window<QProgressDialog>();
        return {cursor && cursor->shape() == Qt::WaitCursor, window.centralWidget()->isEnabled(),
                progress ? progress->labelText() : QString()};
    }
};

// A single dynamic column Sum = A + B, with A bound to x and B to y; on a fixture file the fourth
// record (x = 3, y = 30) gives 33.
dyncol_list sum_of_x_and_y()
{
    dyncol_column sum("Sum");
    sum.add_column_variable("x");
    sum.add_column_variable("y");
    sum.set_equation("A+B");
    dyncol_list list;
    list.append_column(sum);
    return list;
}

// Constant columns C0, C1, ...
QString stored_constants(int count)
{
    // Every equation is the constant 1, so no log ever lacks a source column and only the value
    // budget or the column cap decides which columns survive. The list is encoded under the DYNCOL
    // tag, the form the DYNCOL config key is read in.
    dyncol_list list;
    for (int i = 0; i < count; ++i)
    {
        dyncol_column column(QStringLiteral("C%1").arg(i));
        column.set_equation("1");
        list.append_column(column);
    }
    return encode_record(list.to_record(), "DYNCOL");
}

// Comma-separated names C<first> through C<last>, both ends included; names_from(3, 22) gives the
// 20 names C3 to C22.
QString names_from(int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names.append(QStringLiteral("C%1").arg(i));
    return names.join(", ");
}
} // namespace

// Each test gets a freshly opened main window from main_window_fixture and its own temporary
// directory for fixture files.
class tst_datalog_command : public QObject, main_window_fixture
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    // Writes each named fixture into dir_ with the content text_for gives it and returns the full
    // paths in the same order. A file that cannot be written aborts the whole run through qFatal.
    QStringList write_files(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
        {
            QFile file(dir_->filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(file.fileName()));
            file.write(text_for(name));
            paths.append(file.fileName());
        }
        return paths;
    }

    // The main window's module list, looked up by its object name; rows are added to it as modules
    // join.
    QListWidget* list() const { return window_->findChild<QListWidget*>("list"); }

    // Module names in get_modules order; the tests compare these with the base names of the picked
    // files.
    QStringList module_names() const
    {
        QStringList names;
        for (const module* m : window_->get_modules())
            names.append(m->get_name());
        return names;
    }

    void press_datalog()
    {
        // The dialogs this click opens are answered by the handlers queued on script_ beforehand,
        // so the whole command has run by the time the click returns.
        QTest::mouseClick(window_->findChild<QToolButton*>("datalog_btn"), Qt::LeftButton);
    }

    // Runs `during` each time a log module joins the list, inside the command.
    QMetaObject::Connection on_module_added(std::function<void()> during)
    {
        // rowsInserted fires once for each module added while the command is still running, so
        // `during` sees the in-progress state of the window.
        return connect(list()->model(), &QAbstractItemModel::rowsInserted, this, std::move(during));
    }

private slots:
    void init()
    {
        // A new directory per test, so data rows can reuse fixture names without clashing.
        dir_ = std::make_unique<QTemporaryDir>();
        open_main_window(QSize());
    }

    void cleanup()
    {
        close_main_window();
        // Every command must have restored the override cursor; a wait cursor left behind fails
        // here.
        QVERIFY(!QGuiApplication::overrideCursor());
        dir_.reset();
    }

    void loads_every_file_and_reports_failures_once_data()
    {
        // Rows give the files picked, the module names expected in pick order, and the files
        // expected in the failure summary; b.x.csv is expected as module b.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("modules");
        QTest::addColumn<QStringList>("failed");
        QTest::newRow("one of three broken") << QStringList{"a.csv", "b.x.csv", "high.csv"}
                                             << QStringList{"a", "b"} << QStringList{"high.csv"};
        // high.csv fails even when it is the first file, because its bad line lies past what the
        // load dialog previews.
        QTest::newRow("broken one first")
            << QStringList{"high.csv", "a.csv"} << QStringList{"a"} << QStringList{"high.csv"};
        // Each failing file adds its own entry with its own error text, in pick order.
        QTest::newRow("two broken, each its own texts")
            << QStringList{"high.csv", "empty.csv"} << QStringList{} << QStringList{"high.csv", "empty.csv"};
        // Modules follow the order the files were picked in, not name order.
        QTest::newRow("all load, in the dialog's order")
            << QStringList{"c.csv", "a.tsv"} << QStringList{"c", "a"} << QStringList{};
        // A name with nothing before its extension still yields a module, named by the whole file
        // name.
        QTest::newRow("name that is only an extension")
            << QStringList{".csv"} << QStringList{".csv"} << QStringList{};
    }
    void loads_every_file_and_reports_failures_once()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, modules);
        QFETCH(QStringList, failed);
        const QStringList paths = write_files(files);
        // LAST_LOG_DIR starts at a different directory, so the directory the picker opens in and
        // the value saved afterwards can be told apart.
        const QTemporaryDir last_dir;
        set_config("LAST_LOG_DIR", last_dir.path());

        file_dialog_request request;
        // pick_files fills request with what the file dialog was asked for.
        script_->on_dialog(pick_files(paths, &request));
        script_->on_dialog(answer_load_dialog("ok_btn"));
        window_state at_summary;
        QString summary;
        // A summary box is expected only when some file fails; its handler samples the window
        // state while the box is shown.
        if (!failed.isEmpty())
            script_->on_dialog(
                [&](QDialog* box)
                {
                    at_summary = window_state::of(*window_);
                    summary = qobject_cast<QMessageBox*>(box)->text();
                    return int(QMessageBox::Ok);
                });
        QList<window_state> while_loading;
        on_module_added([&] { while_loading.append(window_state::of(*window_)); });

        press_datalog();

        // The file dialog opens in LAST_LOG_DIR, not as a native dialog, and accepts several
        // existing files.
        QCOMPARE(request.caption, QString("Select log file"));
        QCOMPARE(request.directory, last_dir.path());
        QVERIFY(!request.native);
        QVERIFY(request.several_existing_files);
        // After loading, LAST_LOG_DIR holds the directory the files were picked from.
        QCOMPARE(get_config("LAST_LOG_DIR", QVariant()).toString(), dir_->path());

        QCOMPARE(module_names(), modules);
        // Each loaded log has all `records` rows, even though the load dialog previewed fewer.
        for (zmdatalog* log : window_->get_datalogs())
        {
            QCOMPARE(log->get_row_count(), records);
            QVERIFY(modules.contains(log->get_x_axis_name()));
        }
        // Only the module added last stays selected.
        if (!modules.isEmpty())
            QCOMPARE(window_->get_selected_modules(), QList<module*>{window_->get_modules().last()});

        // One sample per added module; the i-th sample names the i-th module, for example "Loading
        // b" while b joins the list.
        QCOMPARE(while_loading.size(), modules.size());
        for (int i = 0; i < while_loading.size(); ++i)
        {
            QVERIFY(while_loading[i].wait_cursor);
            QVERIFY(!while_loading[i].controls_enabled);
            QCOMPARE(while_loading[i].progress_label, "Loading " + modules[i]);
        }

        QStringList entries;
        for (const QString& name : failed)
            entries.append(dir_->filePath(name) + ":\n" + errors_for(name));
        QCOMPARE(summary, failed.isEmpty() ? QString() : summary_head + entries.join('\n'));
        // By the time the box is shown, the wait cursor, the disabled controls and the progress
        // dialog are already gone.
        if (!failed.isEmpty())
        {
            QVERIFY(!at_summary.wait_cursor);
            QVERIFY(at_summary.controls_enabled);
            QCOMPARE(at_summary.progress_label, QString());
        }
        QVERIFY(!shown_window<QProgressDialog>());
        QVERIFY(window_->centralWidget()->isEnabled());
    }

    void cancelling_changes_nothing_data()
    {
        // The file dialog is cancelled in one row; in the other a file is picked and the load
        // dialog is cancelled.
        QTest::addColumn<bool>("pick_a_file");
        QTest::newRow("file dialog") << false;
        QTest::newRow("load dialog") << true;
    }
    void cancelling_changes_nothing()
    {
        QFETCH(bool, pick_a_file);
        const QStringList paths = write_files({"a.csv"});
        if (pick_a_file)
        {
            script_->on_dialog(pick_files(paths));
            script_->on_dialog(answer_load_dialog("cancel_btn"));
        }
        else
        {
            script_->on_dialog(reject_dialog());
        }

        press_datalog();

        QVERIFY(window_->get_modules().isEmpty());
        QCOMPARE(list()->count(), 0);
        // Picking files saves LAST_LOG_DIR even when the load dialog is then cancelled, while
        // cancelling the picker leaves the key unset.
        QCOMPARE(get_config("LAST_LOG_DIR", QVariant()).toString(), pick_a_file ? dir_->path() : QString());
        // LAST_DATALOG_FORMAT stays empty in both rows, so nothing from a cancelled load dialog is
        // stored.
        QCOMPARE(get_config("LAST_DATALOG_FORMAT", QString()).toString(), QString());
        QVERIFY(window_->centralWidget()->isEnabled());
    }

    void options_of_the_load_dialog_apply_to_every_file()
    {
        const QStringList paths = write_files({"one.csv", "two.csv"});
        // Both files are replaced with a one-line preamble and semicolon-separated data, so only
        // the non-default line settings read them correctly.
        for (const QString& path : paths)
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("exported by a logger\nt;v\n1;2\n3;4\n");
        }
        script_->on_dialog(pick_files(paths));
        script_->on_dialog(answer_load_dialog("ok_btn",
                                              [](QDialog* d)
                                              {
                                                  // A semicolon file read with commas: one column.
                                                  d->findChild<QSpinBox*>("data_line_box")->setValue(2);
                                                  d->findChild<QSpinBox*>("header_line_box")->setValue(1);
                                              }));
        press_datalog();

        const QList<zmdatalog*> logs = window_->get_datalogs();
        QCOMPARE(logs.size(), 2);
        for (const zmdatalog* log : logs)
        {
            // Read with commas, "t;v" stays one column, and cell (1, 0) is the second record's
            // only cell, "3;4".
            QCOMPARE(log->get_column_names(false), QStringList{"t;v"});
            QCOMPARE(log->get_row_count(), 2);
            QCOMPARE(log->get_cell_text(1, 0), QString("3;4"));
        }
    }

    void stop_ends_before_the_next_file()
    {
        // On the first rowsInserted, for a.csv, the handler presses the progress dialog's Stop
        // button; b and c must then never load.
        const QStringList paths = write_files({"a.csv", "b.csv", "c.csv"});
        script_->on_dialog(pick_files(paths));
        script_->on_dialog(answer_load_dialog("ok_btn"));
        QString pressed;
        on_module_added(
            [&]
            {
                QProgressDialog* progress = shown_window<QProgressDialog>();
                // `pressed` is set by the first press, so a later added module would not press
                // again.
                if (!progress || !pressed.isEmpty())
                    return;
                // The first QPushButton child of the progress dialog is taken as its Stop button.
                auto* stop = progress->findChild<QPushButton*>();
                pressed = stop->text();
                QTest::mouseClick(stop, Qt::LeftButton);
            });

        press_datalog();

        QCOMPARE(pressed, QString("Stop"));
        QCOMPARE(module_names(), QStringList{"a"});
        QVERIFY(!shown_window<QProgressDialog>());
    }

    void real_logs_data()
    {
        // Each row gives the separator to use, the header and data lines to set, and the column
        // and record counts expected after loading.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("data");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("records");
        QTest::newRow("quoted header after a preamble")
            << "zeitronix_zt2_open_loop_v2.head.csv" << false << 3 << 4 << 7 << 25;
        QTest::newRow("comment lines, file name as last header cell")
            << "mhd_n55_pull.head.csv" << false << 4 << 5 << 32 << 13;
        QTest::newRow("tabs with a units line")
            << "speeduino_ts_2026-06-27_15.56.58.head.msl" << true << 3 << 5 << 57 << 12;
    }
    void real_logs()
    {
        QFETCH(QString, file);
        QFETCH(bool, tabs);
        QFETCH(int, header);
        QFETCH(int, data);
        QFETCH(int, columns);
        QFETCH(int, records);
        // Sample logs are read from a directory set at build time, and the test is skipped when a
        // file is not there.
        const QString path = QString(KORVANE_REALDATA_DIR) + "/logs/" + file;
        if (!QFile::exists(path))
            QSKIP("the real-world sample logs are not available");

        script_->on_dialog(pick_files({path}));
        script_->on_dialog(
            answer_load_dialog("ok_btn",
                               [tabs, header, data](QDialog* d)
                               {
                                   if (tabs)
                                       d->findChild<QRadioButton*>("tsv_box")->setChecked(true);
                                   d->findChild<QSpinBox*>("data_line_box")->setValue(data);
                                   d->findChild<QSpinBox*>("header_line_box")->setValue(header);
                                   // The column named Time is chosen as the time reference; the
                                   // loaded log must then have it as column 0 with label Time.
                                   d->findChild<column_button*>("timeref_btn")->set_column("Time");
                               }));
        press_datalog();

        const QList<zmdatalog*> logs = window_->get_datalogs();
        QCOMPARE(logs.size(), 1);
        const zmdatalog* log = logs.first();
        QCOMPARE(log->get_column_count(), columns);
        QCOMPARE(log->get_row_count(), records);
        QCOMPARE(log->get_column_label(0), QString("Time"));
        QCOMPARE(log->get_time_column(), 0);
        // The module is named by the file's base name.
        QCOMPARE(module_names(), QStringList{QFileInfo(path).baseName()});
    }

    void dropped_dynamic_columns_in_one_box_data()
    {
        // `stored` is how many constant columns DYNCOL holds, `budget` the value limit per log,
        // and `dropped` the expected drop report.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("stored");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QString>("dropped"); // empty: nothing said of them

        const QString head = "Some dynamic columns were left out:\n";
        const auto budget_line = [](int values) {
            return QStringLiteral("\nA log holds at most %1 dynamic values (columns times records).")
                .arg(values);
        };
        // 3 columns times 30 records is 90 values, exactly the budget, so nothing is dropped.
        QTest::newRow("all fit") << QStringList{"a.csv", "b.csv"} << 3 << qint64(3 * records) << QString();
        // A budget of 60 fits two columns of 30 records, so each log keeps C0 and C1 and names C2
        // as dropped.
        QTest::newRow("each log names its own") << QStringList{"a.csv", "b.csv"} << 3 << qint64(2 * records)
                                                << head + "a: C2\nb: C2" + budget_line(2 * records);
        // The failure summary comes first and the drop report second; a budget of 30 keeps only
        // C0, so a names C1 and the failed high.csv names nothing.
        QTest::newRow("after the failed files") << QStringList{"a.csv", "high.csv"} << 2 << qint64(records)
                                                << head + "a: C1" + budget_line(records);
        // No log loads, so there is no drop report and only the failure summary is shown.
        QTest::newRow("only failed files") << QStringList{"high.csv"} << 2 << qint64(records) << QString();
        // With 25 stored and a budget of 90, C0 to C2 stay; of the 22 dropped (C3 to C24) the
        // first 20 are named and the last 2 are counted.
        QTest::newRow("a long list is counted")
            << QStringList{"a.csv"} << 25 << qint64(3 * records)
            << head + "a: " + names_from(3, 22) + ", and 2 more" + budget_line(3 * records);
        // One column past budgets::dyncol_columns is stored, and the largest budget keeps every
        // record, so the only report is about the extra stored columns.
        QTest::newRow("a stored list past the cap")
            << QStringList{"a.csv"} << budgets::dyncol_columns + 1 << budgets::dyncol_values
            << head + "Dynamic columns after the first 1000 dropped as damaged.";
    }
    void dropped_dynamic_columns_in_one_box()
    {
        QFETCH(QStringList, files);
        QFETCH(int, stored);
        QFETCH(qint64, budget);
        QFETCH(QString, dropped);
        // DYNCOL and the budget are set before loading, since they are applied as each log is
        // loaded.
        set_config("DYNCOL", stored_constants(stored));
        window_->set_dyncol_value_budget(budget);
        script_->on_dialog(pick_files(write_files(files)));
        script_->on_dialog(answer_load_dialog("ok_btn"));
        // The failure summary for any high file comes first and the drop report second; both must
        // arrive in one box titled Error, separated by a blank line.
        QStringList failures;
        for (const QString& name : files)
            if (name.startsWith("high"))
                failures.append(dir_->filePath(name) + ":\n" + errors_for(name));
        QStringList texts;
        if (!failures.isEmpty())
            texts.append(summary_head + failures.join('\n'));
        if (!dropped.isEmpty())
            texts.append(dropped);
        QString title;
        QString shown;
        if (!texts.isEmpty())
            script_->on_dialog(
                [&](QDialog* box)
                {
                    title = box->windowTitle();
                    shown = qobject_cast<QMessageBox*>(box)->text();
                    return int(QMessageBox::Ok);
                });

        press_datalog();

        QCOMPARE(shown, texts.join("\n\n"));
        QCOMPARE(title, texts.isEmpty() ? QString() : QString("Error"));
    }

    void stored_dynamic_columns_join_each_new_log_data()
    {
        // Rows: a valid DYNCOL record, text that is no record, a record encoded under another tag,
        // and no key at all; only the first one adds Sum.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("stored definitions") << QVariant(encode_record(sum_of_x_and_y().to_record(), "DYNCOL"))
                                            << QStringList{"x", "y", "Sum"};
        QTest::newRow("damaged text") << QVariant("definitely not a record") << QStringList{"x", "y"};
        QTest::newRow("another record's tag")
            << QVariant(encode_record(sum_of_x_and_y().to_record(), "DATALOGCONFIG"))
            << QStringList{"x", "y"};
        QTest::newRow("nothing stored") << QVariant() << QStringList{"x", "y"};
    }
    void stored_dynamic_columns_join_each_new_log()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, columns);
        // The no-key row leaves DYNCOL unset rather than storing an invalid value.
        if (stored.isValid())
            set_config("DYNCOL", stored);
        const QStringList paths = write_files({"a.csv", "b.csv"});
        script_->on_dialog(pick_files(paths));
        script_->on_dialog(answer_load_dialog("ok_btn"));

        press_datalog();

        const QList<zmdatalog*> logs = window_->get_datalogs();
        QCOMPARE(logs.size(), 2);
        for (const zmdatalog* log : logs)
        {
            QCOMPARE(log->get_column_names(false), columns);
            // Sum in the fourth record: x = 3 plus y = 30 gives 33 in column 2.
            if (columns.contains("Sum"))
                QCOMPARE(log->get_cell_value(3, 2), 3.0 + 30.0);
        }
    }
};

QTEST_MAIN(tst_datalog_command)
#include "tst_datalog_command.moc"
