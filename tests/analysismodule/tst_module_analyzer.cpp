/*
 * Tests module_analyzer, the module that runs a zmanalysis over a list of logs and shows the
 * resulting table. Tests drive the module through its child widgets, found by object name, and
 * check its model, its name and its saved record. The modal fixture answers message boxes and
 * dialogs from answers queued before the action that opens them. A G filter makes every run report
 * an error on the second log, so the number of "Analysis errors:" boxes counts runs. The two logs
 * are built fresh in init and dropped in cleanup.
 */
#include "analysis/zmanalysis.h"
#include "analysis_fixture.h"
#include "analysismodule/filter_config_widget.h"
#include "analysismodule/filter_list_dialog.h"
#include "analysismodule/filter_list_widget.h"
#include "analysismodule/module_analyzer.h"
#include "datalogs/dyncol_column.h"
#include "datalogs/dyncol_list.h"
#include "datalogs/zmdatalog.h"
#include "log_fixture.h"
#include "modal_fixture.h"
#include "seams/budgets.h"
#include "store/settings_record.h"
#include "tablelayout/table_config_dialog.h"
#include "tables/zmtablewidget.h"
#include "temp_database.h"
#include "workspace/column_button.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{
// Two logs over the same columns; only the first has G, so a G filter makes every run
// report the second log.
const QByteArray first_log = "T,X,Y,V,F,G\n"
                             "0,0,1000,1.5,0,0\n"
                             "1,5,1400,2.5,1,3\n"
                             "2,10,1500,3.5,0,2\n"
                             "3,15,2000,4.5,1,5\n"
                             "4,20,2500,5.5,0,4\n"
                             "5,0,3500,6.5,1,7\n"
                             "6,5,500,7.5,0,6\n"
                             "7,10,1000,8.5,1,9\n"
                             "8,15,2000,9.5,0,8\n"
                             "9,20,3000,10.5,1,11\n";
// Has the same T, X, Y, V and F columns as the first log but no G; its V runs from 11 to 20.
const QByteArray second_log = "T,X,Y,V,F\n"
                              "0,20,3000,11,1\n"
                              "1,15,2500,12,0\n"
                              "2,10,2000,13,1\n"
                              "3,5,1500,14,0\n"
                              "4,0,1000,15,1\n"
                              "5,20,1000,16,0\n"
                              "6,15,1500,17,1\n"
                              "7,10,2000,18,0\n"
                              "8,5,2500,19,1\n"
                              "9,0,3000,20,0\n";
// The opening of every error box a run shows; error_boxes counts boxes by this prefix.
const QString analysis_errors = QStringLiteral("Analysis errors:\n");
// The message shown when a record or selection names a column that some log lacks.
const QString refactoring = QStringLiteral("Refactoring your selection failed due to missing columns.\n"
                                           "This will be a feature improvement later on.  Cancelling.");

// Three breakpoints per axis, so a configured table has 3 by 3 cells.
const table_axis x_axis = make_axis("X", {0, 10, 20});
const table_axis y_axis = make_axis("Y", {1000, 2000, 3000});

// Names the log after loading it, because error messages refer to logs by name.
std::unique_ptr<zmdatalog> named_log(const QByteArray& text, const QString& name)
{
    std::unique_ptr<zmdatalog> log = load_log(text);
    log->set_log_name(name);
    return log;
}

// Aborts the whole run with qFatal when the child is missing, so a renamed widget fails loudly
// instead of crashing on a null pointer.
template <typename T> T* part(QWidget& module, const char* name)
{
    T* found = module.findChild<T*>(name);
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Answers every message box with OK; the number of "Analysis errors:" boxes counts runs.
void answer_boxes(modal_script& script, int count = 12)
{
    // Twelve answers by default, enough for every action counted in these tests.
    for (int i = 0; i < count; ++i)
        script.on_dialog(press_button(QMessageBox::Ok));
}

// Counts only the texts seen that begin with "Analysis errors:"; all other boxes are ignored.
int error_boxes(const modal_script& script)
{
    int count = 0;
    for (const QString& text : script.seen())
        if (text.startsWith(analysis_errors))
            ++count;
    return count;
}

// Runs the action under a fresh script that answers up to twelve boxes and returns the number of
// error boxes. This equals the number of runs only for a module whose every run reports, such as
// failing().
int runs_during(const std::function<void()>& action)
{
    modal_script script;
    answer_boxes(script);
    action();
    return error_boxes(script);
}

// The dialog answer that hands the filter dialog a list and presses OK.
modal_script::dialog_answer accept_filters(const QList<analysis_filter>& filters)
{
    // The list is captured by value because the answer runs later, when the dialog opens.
    return [filters](QDialog* d)
    {
        d->findChild<filter_list_widget*>()->set_filters(filters);
        // complete() is called on the dialog before answering Accepted, so its result is taken
        // from the list just set.
        static_cast<filter_list_dialog*>(d)->complete();
        return int(QDialog::Accepted);
    };
}

modal_script::dialog_answer accept_layout(const table_axis& x, const table_axis& y)
{
    return [x, y](QDialog* d)
    {
        auto* dialog = qobject_cast<table_config_dialog*>(d);
        // Any other dialog, such as a message box, is rejected rather than mistaken for the layout
        // dialog.
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->set_axes(x, y);
        return int(QDialog::Accepted);
    };
}

// Every cell as "value" or "-" for an empty one, rows joined by " | ".
QString cells_of(const zmtablemodel& model)
{
    QStringList rows;
    for (int row = 0; row < model.get_row_count(); ++row)
    {
        QStringList cells;
        for (int col = 0; col < model.get_column_count(); ++col)
            cells.append(model.is_cell_empty(row, col) ? QString("-")
                                                       : QString::number(model.get_cell_value(row, col)));
        rows.append(cells.join(' '));
    }
    return rows.join(" | ");
}

QString anl_text(const settings_record& record)
{
    // Encodes only the ANL sub-record, so comparisons leave out the module's name and its display
    // part.
    return encode_record(record.get_record("ANL"), "ANL");
}

// Every filter of the module's analysis, as its record text.
QStringList filter_texts(const module& m)
{
    QStringList texts;
    // Casts the module's model to zmanalysis, which every module_analyzer here uses.
    for (const analysis_filter& filter : static_cast<const zmanalysis*>(m.get_model())->get_filters())
        texts.append(encode_record(filter.to_record(), "FILTER"));
    return texts;
}
} // namespace

class tst_module_analyzer : public QObject, modal_fixture
{
    Q_OBJECT

    std::unique_ptr<zmdatalog> log_a_;
    // The test owns both logs; lifetimes deletes one of them while a module still uses it.
    std::unique_ptr<zmdatalog> log_b_;

    // The analyzer receives the logs in this order: first, then second.
    QList<zmdatalog*> logs() const { return {log_a_.get(), log_b_.get()}; }

    // Laid out over X and Y with the value column V; no run reports anything.
    std::unique_ptr<module_analyzer> configured()
    {
        auto m = std::make_unique<module_analyzer>(logs());
        m->apply_layout(x_axis, y_axis);
        // Setting V completes the configuration. Every column used here exists in both logs, so no
        // box appears.
        part<column_button>(*m, "data_selector")->set_column("V");
        return m;
    }

    // As configured(), with a G filter: every run then shows one error box.
    std::unique_ptr<module_analyzer> failing()
    {
        // The filter dialog's answer installs one filter, G > -100, and presses OK. The run that
        // follows fails on the second log, and its single box is answered here.
        auto m = configured();
        modal_script script;
        script.on_dialog(accept_filters({make_filter("G", op_greater, -100)}));
        answer_boxes(script, 1);
        QTest::mouseClick(part<QPushButton>(*m, "filter_btn"), Qt::LeftButton);
        // Stops the run with every text seen, newlines shown as <NL>, unless exactly one error box
        // appeared.
        if (error_boxes(script) != 1)
            qFatal("the G filter should fail once: %s",
                   qPrintable(script.seen().join("/").replace("\n", "<NL>") + script.failure()));
        return m;
    }

private slots:
    void init()
    {
        // Turns off debug output for one logging category during these tests.
        QLoggingCategory::setFilterRules("korvane.regression.debug=false");
        // Below every test's own answers: a modal nobody expected fails the test instead of hanging it.
        open_modals(database::none);
        log_a_ = named_log(first_log, "first");
        log_b_ = named_log(second_log, "second");
        // The logs' own change signals of the load, out of the way of the runs counted below.
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        // The logs are dropped before the modal fixture closes.
        log_a_.reset();
        log_b_.reset();
        close_modals();
    }

    void defaults()
    {
        module_analyzer m(logs());
        QCOMPARE(m.get_name(), QString("Not Configured."));
        QCOMPARE(m.get_kind(), module_kind::table);
        auto* analysis = qobject_cast<zmanalysis*>(m.get_model());
        QVERIFY(analysis);
        QCOMPARE(analysis->get_method(), int(zmanalysis::cell_nearest));
        QVERIFY(analysis->get_strict_range());
        // The picker offers only the columns both logs share, so G, which only the first log has,
        // is absent.
        QCOMPARE(part<column_button>(m, "data_selector")->columns(), QStringList({"T", "X", "Y", "V", "F"}));
        QCOMPARE(part<column_button>(m, "data_selector")->text(), QString("Select Data..."));
        QCOMPARE(part<QComboBox>(m, "mode_box")->currentText(), QString("Cell Nearest Neighbour"));
        QCOMPARE(part<QComboBox>(m, "mode_box")->count(), 5);
        QVERIFY(part<QPushButton>(m, "cut_btn")->isChecked());
        QVERIFY(part<QPushButton>(m, "avg_btn")->isChecked());
        QCOMPARE(part<QPushButton>(m, "filter_btn")->text(), QString("Filters (0)"));
        QCOMPARE(part<QDoubleSpinBox>(m, "lagfilter_box")->value(), 0.0);
        QCOMPARE(part<QSpinBox>(m, "mincount_box")->value(), 0);
        QVERIFY(part<QLabel>(m, "calc_err")->isHidden());
        // An unconfigured module's record is empty, its tag included.
        QVERIFY(m.to_record().values().isEmpty());
        QVERIFY(m.to_record().tag.isEmpty());
    }

    // Each case gives a one-column log, the column to estimate and the expected number of
    // decimals. The largest magnitude decides: below 1 gives 3, from 1 to below 10 gives 2, from
    // 10 to below 100 gives 1, and 100 or more gives 0. A log without rows gives 3, and a missing
    // column gives 0.
    void precision_estimate_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("expected");
        QTest::newRow("below 1") << QByteArray("0.5\n-0.9\n") << "A" << 3;
        QTest::newRow("9.99") << QByteArray("1\n-9.99\n") << "A" << 2;
        QTest::newRow("exactly 10") << QByteArray("10\n2\n") << "A" << 1;
        QTest::newRow("exactly 100") << QByteArray("-100\n") << "A" << 0;
        QTest::newRow("no rows") << QByteArray() << "A" << 3;
        QTest::newRow("no such column") << QByteArray("0.5\n") << "B" << 0;
        QByteArray many;
        for (int i = 0; i < 5000; ++i)
            many += "0.5\n";
        // 5000 rows of 0.5 followed by 500 as row 5001; 500 lies past the rows read, so the answer
        // stays 3.
        QTest::newRow("only the first 5000 rows") << many + "500\n"
                                                  << "A" << 3;
        // Dropping one 0.5 makes 500 row 5000, which is read, so the answer becomes 0.
        QTest::newRow("row 5000 still counts") << many.left(many.size() - 4) + "500\n"
                                               << "A" << 0;
    }
    void precision_estimate()
    {
        QFETCH(QByteArray, values);
        QFETCH(QString, column);
        QFETCH(int, expected);
        // The header line names the single column A.
        const auto log = load_log("A\n" + values);
        QCOMPARE(module_analyzer::estimate_precision(column, *log), expected);
    }

    void value_column_sets_precision_and_name()
    {
        module_analyzer m(logs());
        part<column_button>(m, "data_selector")->set_column("V");
        // 20 is the largest V of both logs.
        QCOMPARE(part<zmtablewidget>(m, "renderer")->get_precision(), 1);
        QCOMPARE(m.get_name(), QString("Not Configured."));
        // The name is the value column followed by " VS " and each set axis, each on its own line;
        // an empty x axis is left out.
        m.apply_layout({}, y_axis);
        QCOMPARE(m.get_name(), QString("V\n VS Y"));
        m.apply_layout(x_axis, y_axis);
        QCOMPARE(m.get_name(), QString("V\n VS X\n VS Y"));
        part<column_button>(m, "data_selector")->set_column("");
        // An empty value column shows as "?".
        QCOMPARE(m.get_name(), QString("?\n VS X\n VS Y"));
    }

    void layout_through_the_dialog()
    {
        module_analyzer m(logs());
        part<column_button>(m, "data_selector")->set_column("V");
        modal_script script;
        script.on_dialog(accept_layout(x_axis, y_axis));
        QTest::mouseClick(part<QPushButton>(m, "config_btn"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(m.get_name(), QString("V\n VS X\n VS Y"));

        // Builds the same analysis directly, to confirm the layout chosen in the dialog reached
        // the module's run.
        zmanalysis direct;
        direct.set_axes(x_axis, y_axis);
        direct.set_data_column("V");
        direct.set_strict_range(true);
        direct.analyze(logs());
        QCOMPARE(cells_of(*m.get_model()), cells_of(direct));
        // Guards against both tables being empty, which would also compare equal.
        QVERIFY(cells_of(direct).contains(QRegularExpression("\\d")));

        // Cancel changes nothing; the dialog showed the current layout.
        table_axis shown_x;
        script.on_dialog(
            [&shown_x](QDialog* d)
            {
                shown_x = qobject_cast<table_config_dialog*>(d)->get_x_axis();
                return int(QDialog::Rejected);
            });
        QTest::mouseClick(part<QPushButton>(m, "config_btn"), Qt::LeftButton);
        // The dialog opened showing the module's current x axis.
        QCOMPARE(shown_x.values, x_axis.values);
        QCOMPARE(shown_x.name, QString("X"));
        QCOMPARE(m.get_model()->get_x_axis().values, x_axis.values);
        QVERIFY(script.ok());
    }

    void oversized_layout_is_refused()
    {
        // 1001 breakpoints per axis give 1001 × 1001 = 1002001 cells, above the 1000000 an
        // analysis holds. The layout is refused with a box, and the old axes and cells stay.
        auto m = configured();
        const QString before = cells_of(*m->get_model());
        QList<double> many;
        for (int i = 0; i < 1001; ++i)
            many.append(i);
        modal_script script;
        script.on_dialog(accept_layout(make_axis("X", many), make_axis("Y", many)));
        // The second answer is for the refusal box that follows the accepted dialog.
        script.on_dialog(press_button(QMessageBox::Ok));
        QTest::mouseClick(part<QPushButton>(*m, "config_btn"), Qt::LeftButton);
        QCOMPARE(script.seen().last(),
                 QString("The layout has 1002001 cells; an analysis holds at most 1000000."));
        QCOMPARE(m->get_model()->get_x_axis().values, x_axis.values);
        QCOMPARE(cells_of(*m->get_model()), before);
    }

    void one_run_per_change()
    {
        // Each analysis setting causes exactly one run. Display choices and the expression cause
        // none and only change what is shown. Runs are counted through the G filter's error boxes.
        auto m = failing();
        QCOMPARE(part<QPushButton>(*m, "filter_btn")->text(), QString("Filters (1)"));
        const struct
        {
            const char* what;
            std::function<void()> action;
            int runs;
        } cases[] = {
            {"method", [&] { part<QComboBox>(*m, "mode_box")->setCurrentIndex(4); }, 1},
            {"strict range", [&] { QTest::mouseClick(part<QPushButton>(*m, "cut_btn"), Qt::LeftButton); }, 1},
            {"lag", [&] { part<QDoubleSpinBox>(*m, "lagfilter_box")->setValue(1.5); }, 1},
            {"min count", [&] { part<QSpinBox>(*m, "mincount_box")->stepUp(); }, 1},
            {"value column", [&] { part<column_button>(*m, "data_selector")->set_column("F"); }, 1},
            {"layout", [&] { m->apply_layout({}, y_axis); }, 1},
            {"source change", [&] { log_a_->set_log_name("renamed"), emit log_a_->data_changed(); }, 1},
            {"display",
             [&]
             {
                 QTest::mouseClick(part<QPushButton>(*m, "min_btn"), Qt::LeftButton);
                 QTest::mouseClick(part<QPushButton>(*m, "count_btn"), Qt::LeftButton);
                 QTest::mouseClick(part<QPushButton>(*m, "avg_btn"), Qt::LeftButton);
             },
             0},
            {"expression",
             [&]
             {
                 part<QLineEdit>(*m, "calc_expression")->setText("N*2");
                 QTest::keyClick(part<QLineEdit>(*m, "calc_expression"), Qt::Key_Return);
             },
             0},
        };
        for (const auto& c : cases)
            QVERIFY2(runs_during(c.action) == c.runs, c.what);
        // Pressing Return in the expression case switched the calc button on.
        QVERIFY(part<QPushButton>(*m, "calc_btn")->isChecked());
    }

    void count_remembers_precision()
    {
        // Count displays whole numbers with 0 decimals. Leaving count restores the precision the
        // values had, including a precision of 3 set by hand while avg was shown.
        auto m = configured();
        auto* view = part<zmtablewidget>(*m, "renderer");
        QCOMPARE(view->get_precision(), 1);
        QTest::mouseClick(part<QPushButton>(*m, "count_btn"), Qt::LeftButton);
        QCOMPARE(view->get_precision(), 0);
        // Two samples fall in the first cell, and count shows that number itself.
        QCOMPARE(m->get_model()->get_cell_value(0, 0), 2.0);
        QTest::mouseClick(part<QPushButton>(*m, "avg_btn"), Qt::LeftButton);
        QCOMPARE(view->get_precision(), 1);
        view->set_precision(3);
        QTest::mouseClick(part<QPushButton>(*m, "count_btn"), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>(*m, "max_btn"), Qt::LeftButton);
        QCOMPARE(view->get_precision(), 3);
    }

    void expressions()
    {
        // An expression in N is applied to each shown value. A refused expression, whether
        // incomplete or empty, disables calc, falls back to avg, shows the error label, and leaves
        // the plain averages in place.
        auto m = configured();
        auto* edit = part<QLineEdit>(*m, "calc_expression");
        auto* calc = part<QPushButton>(*m, "calc_btn");
        auto* error = part<QLabel>(*m, "calc_err");
        const double average = m->get_model()->get_cell_value(0, 0);
        edit->setText("N*0.068");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(calc->isChecked() && calc->isEnabled());
        QVERIFY(error->isHidden());
        // While avg is shown, N*0.068 yields the cell's average times 0.068.
        QCOMPARE(m->get_model()->get_cell_value(0, 0), average * 0.068);

        for (const QString& refused : {QString("N*"), QString()})
        {
            edit->setText(refused);
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(!calc->isEnabled());
            QVERIFY(part<QPushButton>(*m, "avg_btn")->isChecked());
            QVERIFY(!error->isHidden());
            QVERIFY(!error->text().isEmpty());
            QCOMPARE(m->get_model()->get_cell_value(0, 0), average);
        }
    }

    // A 2D table under "Bilinear Regression": every run reports, and every column exists in both logs.
    void record_round_trip()
    {
        auto m = configured();
        modal_script boxes;
        boxes.on_dialog(accept_filters({make_filter("F", op_greater_equal, 0)}));
        // Forty answers cover the filter dialog and the box from every run during the setup steps
        // below.
        answer_boxes(boxes, 40);
        // An empty x axis makes this a 2D table over Y alone.
        m->apply_layout({}, y_axis);
        QTest::mouseClick(part<QPushButton>(*m, "filter_btn"), Qt::LeftButton);
        part<QComboBox>(*m, "mode_box")->setCurrentIndex(zmanalysis::bilinear_regression);
        part<QDoubleSpinBox>(*m, "lagfilter_box")->setValue(1.5);
        part<QSpinBox>(*m, "mincount_box")->setValue(1);
        QTest::mouseClick(part<QPushButton>(*m, "cut_btn"), Qt::LeftButton); // off
        part<QLineEdit>(*m, "calc_expression")->setText("N+1");
        QTest::keyClick(part<QLineEdit>(*m, "calc_expression"), Qt::Key_Return);
        QTest::mouseClick(part<QPushButton>(*m, "count_btn"), Qt::LeftButton);
        settings_record record = m->to_record();
        QCOMPARE(record.tag, QString("ANALYSIS"));
        // A name chosen by the user, which from_record takes as the module's name.
        record.name = "Idle";

        module_analyzer fresh(logs());
        QVERIFY(part<QPushButton>(fresh, "cut_btn")->isChecked());
        // Restoring runs nothing by itself, Strict Range off included: the caller runs once.
        QCOMPARE(runs_during([&] { QVERIFY(fresh.from_record(record)); }), 0);
        QCOMPARE(runs_during([&] { fresh.analyze(); }), 1);
        // The restored analysis record matches the saved one, text for text.
        QCOMPARE(anl_text(fresh.to_record()), anl_text(record));
        // The display part travels separately, under RENDER.
        QCOMPARE(fresh.to_record().get_value("RENDER"), record.get_value("RENDER"));
        QCOMPARE(fresh.get_name(), QString("Idle"));
        QCOMPARE(part<QComboBox>(fresh, "mode_box")->currentIndex(), int(zmanalysis::bilinear_regression));
        QCOMPARE(part<QDoubleSpinBox>(fresh, "lagfilter_box")->value(), 1.5);
        QCOMPARE(part<QSpinBox>(fresh, "mincount_box")->value(), 1);
        QVERIFY(!part<QPushButton>(fresh, "cut_btn")->isChecked());
        QVERIFY(part<QPushButton>(fresh, "count_btn")->isChecked());
        QCOMPARE(part<QLineEdit>(fresh, "calc_expression")->text(), QString("N+1"));
        QCOMPARE(part<column_button>(fresh, "data_selector")->column(), QString("V"));
        QCOMPARE(part<QPushButton>(fresh, "filter_btn")->text(), QString("Filters (1)"));
        QCOMPARE(cells_of(*fresh.get_model()), cells_of(*m->get_model()));

        // The user's name survives later automatic naming.
        fresh.apply_layout({}, y_axis);
        QCOMPARE(fresh.get_name(), QString("Idle"));

        // A pasted record has no name: the module names itself.
        record.name.clear();
        module_analyzer pasted(logs());
        QVERIFY(pasted.from_record(record));
        QCOMPARE(pasted.get_name(), QString("V\n VS Y"));
    }

    // Each case edits the ANL sub-record into one that restoring must refuse, and gives the single
    // box that refusal must show.
    void refused_restore_changes_nothing_data()
    {
        QTest::addColumn<QVariantMap>("changes"); // to the module's own ANL record
        QTest::addColumn<QString>("message");
        QList<double> many;
        for (int i = 0; i < 1001; ++i)
            many.append(i);
        // G exists only in the first log.
        QTest::newRow("a column a log lacks") << QVariantMap{{"DATACOL", "G"}} << refactoring;
        // The same box as the same layout gets in the layout dialog.
        QTest::newRow("more cells than allowed")
            << QVariantMap{{"XAXIS", make_axis("X", many).to_text()},
                           {"YAXIS", make_axis("Y", many).to_text()}}
            << QString("The layout has 1002001 cells; an analysis holds at most 1000000.");
        // One filter packed into record bytes, repeated cap + 1 times below.
        const QByteArray filter = pack_record(make_filter("F", op_greater_equal, 0).to_record());
        QTest::newRow("more filters than allowed")
            << QVariantMap{{"FILTERS", QVariantList(budgets::analysis_filters + 1, filter)}}
            << QString("The record has %1 filters; an analysis holds at most %2.")
                   .arg(budgets::analysis_filters + 1)
                   .arg(budgets::analysis_filters);
    }
    void refused_restore_changes_nothing()
    {
        // A refused restore shows exactly one box and leaves the record, the widgets, the name and
        // the cells as they were; the record's name "Idle" is not taken either.
        QFETCH(QVariantMap, changes);
        QFETCH(QString, message);
        auto m = configured();
        const settings_record before = m->to_record();
        settings_record anl = before.get_record("ANL");
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            anl.set_value(it.key(), it.value());
        settings_record record = before;
        record.set_record("ANL", anl);
        record.name = "Idle";
        const QString cells = cells_of(*m->get_model());
        modal_script script;
        script.on_dialog(press_button(QMessageBox::Ok));
        QVERIFY(!m->from_record(record));
        QCOMPARE(script.seen(), QStringList({message}));
        QCOMPARE(anl_text(m->to_record()), anl_text(before));
        QCOMPARE(part<column_button>(*m, "data_selector")->column(), QString("V"));
        QCOMPARE(part<QPushButton>(*m, "filter_btn")->text(), QString("Filters (0)"));
        QCOMPARE(m->get_name(), QString("V\n VS X\n VS Y"));
        QCOMPARE(cells_of(*m->get_model()), cells);
    }

    void restore_brings_widgets_and_analysis_together()
    {
        // Out-of-range values in a record are clamped rather than refused. A NaN lag becomes 0, a
        // minimum count of 20000 becomes 10000, and display 9 falls back to avg, while method 5 is
        // kept. The expression was left refused before the restore; afterwards calc is enabled and
        // the error label hidden.
        auto m = configured();
        auto* edit = part<QLineEdit>(*m, "calc_expression");
        edit->setText("N*");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!part<QPushButton>(*m, "calc_btn")->isEnabled());

        settings_record record = m->to_record();
        settings_record anl = record.get_record("ANL");
        anl.set_value("LAGFILTER", std::numeric_limits<double>::quiet_NaN());
        anl.set_value("MINCOUNT", 20000);
        anl.set_value("DISPLAY", 9);
        anl.set_value("METHOD", 5);
        record.set_record("ANL", anl);
        QVERIFY(m->from_record(record));
        const auto* analysis = static_cast<const zmanalysis*>(m->get_model());
        QCOMPARE(analysis->get_lag(), 0.0);
        QCOMPARE(analysis->get_minimum_count(), 10000);
        QCOMPARE(part<QSpinBox>(*m, "mincount_box")->value(), 10000);
        QCOMPARE(analysis->get_display_code(), int(zmanalysis::display_avg));
        QVERIFY(part<QPushButton>(*m, "avg_btn")->isChecked());
        QCOMPARE(analysis->get_method(), 5);
        QVERIFY(part<QLabel>(*m, "calc_err")->isHidden());
        QVERIFY(part<QPushButton>(*m, "calc_btn")->isEnabled());

        // A lag of -5000 clamps to -999, and a minimum count of -3 clamps to 0.
        anl.set_value("LAGFILTER", -5000.0);
        anl.set_value("MINCOUNT", -3);
        record.set_record("ANL", anl);
        QVERIFY(m->from_record(record));
        QCOMPARE(analysis->get_lag(), -999.0);
        QCOMPARE(analysis->get_minimum_count(), 0);
    }

    void clones()
    {
        // A clone gets " Copy" added to its name and carries the same dependants, analysis record
        // and cells.
        auto m = configured();
        part<QSpinBox>(*m, "mincount_box")->setValue(1);
        // A dependant id, added to check that the clone carries it.
        m->add_dependant(77);
        std::unique_ptr<module> copy(m->clone());
        auto* clone = qobject_cast<module_analyzer*>(copy.get());
        QVERIFY(clone);
        QCOMPARE(clone->get_name(), m->get_name() + " Copy");
        QCOMPARE(clone->get_dependants(), QList<quint32>({77}));
        QCOMPARE(anl_text(clone->to_record()), anl_text(m->to_record()));
        QCOMPARE(cells_of(*clone->get_model()), cells_of(*m->get_model()));

        // An unconfigured module clones into a new one, silently.
        modal_script script;
        // No answers are queued, so any box shown while cloning fails the script.
        module_analyzer bare(logs());
        std::unique_ptr<module> bare_copy(bare.clone());
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(bare_copy->get_name(), QString("Not Configured. Copy"));
        QVERIFY(!qobject_cast<zmanalysis*>(bare_copy->get_model())->is_configured());
    }

    void source_changes_rerun()
    {
        // D is a dynamic column computed as twice V, added to both logs. Removing it from both
        // leads to one run per log's change signal, each with its error box, none shown under the
        // wait cursor.
        dyncol_column doubled("D");
        doubled.add_column_variable("V");
        doubled.set_equation("A*2");
        dyncol_list with_d;
        with_d.append_column(doubled);
        log_a_->reload_dynamic_columns(with_d);
        log_b_->reload_dynamic_columns(with_d);
        QCoreApplication::processEvents();
        auto m = std::make_unique<module_analyzer>(logs());
        m->apply_layout(x_axis, y_axis);
        part<column_button>(*m, "data_selector")->set_column("D");
        QVERIFY(!m->get_model()->is_cell_empty(0, 0));

        // Both logs lose D in one pass: a run per signal, each with its box, none under the
        // wait cursor.
        modal_script script;
        int under_cursor = 0;
        // Eight answers, more than the runs expected; each one records whether an override cursor
        // is set when its box opens.
        for (int i = 0; i < 8; ++i)
            script.on_dialog(
                [&under_cursor](QDialog*)
                {
                    under_cursor += QApplication::overrideCursor() != nullptr;
                    return int(QMessageBox::Ok);
                });
        log_a_->reload_dynamic_columns(dyncol_list());
        log_b_->reload_dynamic_columns(dyncol_list());
        // At least two runs, one for each log's signal.
        QTRY_VERIFY(error_boxes(script) >= 2);
        QCoreApplication::processEvents();
        // The runs come after both reloads, so even the first box names both logs.
        QVERIFY(script.seen().first().contains("Could not refactor for log first"));
        QVERIFY(script.seen().first().contains("Could not refactor for log second"));
        QCOMPARE(under_cursor, 0);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void run_requested_during_a_run_follows_it()
    {
        // Changes made while a run's error box is open queue one more run after it instead of
        // nesting a run inside it. Setting the minimum count twice from the box gives a single
        // further run with the final value 4.
        auto m = failing();
        // From the error box: one more run after this one, not inside it.
        int depth = 0;
        int deepest = 0;
        modal_script script;
        script.on_dialog(
            [&](QDialog*)
            {
                deepest = std::max(deepest, ++depth);
                part<QSpinBox>(*m, "mincount_box")->setValue(3);
                part<QSpinBox>(*m, "mincount_box")->setValue(4);
                --depth;
                return int(QMessageBox::Ok);
            });
        script.on_dialog(
            [&](QDialog*)
            {
                deepest = std::max(deepest, ++depth);
                --depth;
                return int(QMessageBox::Ok);
            });
        m->analyze();
        QCOMPARE(error_boxes(script), 2);
        // A depth of 1 shows that no box opened while another box's answer was running.
        QCOMPARE(deepest, 1);
        QVERIFY(script.ok());
        QCOMPARE(static_cast<zmanalysis*>(m->get_model())->get_minimum_count(), 4);

        // From the run's own event pass: a source change pending when the run starts is run
        // after it, not inside it under the wait cursor.
        modal_script pass;
        int under_cursor = 0;
        for (int i = 0; i < 2; ++i)
            pass.on_dialog(
                [&under_cursor](QDialog*)
                {
                    under_cursor += QApplication::overrideCursor() != nullptr;
                    return int(QMessageBox::Ok);
                });
        // Queued, so the signal is still pending when analyze starts. The two boxes below show it
        // led to one more run after this one.
        QMetaObject::invokeMethod(log_a_.get(), "data_changed", Qt::QueuedConnection);
        m->analyze();
        QCOMPARE(error_boxes(pass), 2);
        QCOMPARE(under_cursor, 0);
        QVERIFY(pass.ok());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void save_and_load_through_the_browser()
    {
        // The database button opens the browser dialog. Saving asks for a name, and "Idle" is also
        // taken as the module's name. Loading "Idle" back restores minimum count 1 and column V
        // over later edits.
        temp_database db;
        QVERIFY(db.ok());
        auto m = configured();
        part<QSpinBox>(*m, "mincount_box")->setValue(1);
        modal_script script;
        script.on_dialog(
            [](QDialog* d)
            {
                QTest::mouseClick(d->findChild<QPushButton*>("save_btn"), Qt::LeftButton);
                return d->result();
            });
        // Supplies "Idle" as the answer to the text prompt that saving opens.
        script.on_answer("text", "Idle");
        QTest::mouseClick(part<QPushButton>(*m, "database_btn"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(m->get_name(), QString("Idle"));

        part<QSpinBox>(*m, "mincount_box")->setValue(3);
        part<column_button>(*m, "data_selector")->set_column("F");
        script.on_dialog(
            [](QDialog* d)
            {
                auto* list = d->findChild<QListWidget*>("db_list");
                const QList<QListWidgetItem*> idle = list->findItems("Idle", Qt::MatchExactly);
                if (idle.size() != 1)
                    return int(QDialog::Rejected);
                idle.first()->setSelected(true);
                QTest::mouseClick(d->findChild<QPushButton*>("load_btn"), Qt::LeftButton);
                return d->result();
            });
        QTest::mouseClick(part<QPushButton>(*m, "database_btn"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(part<QSpinBox>(*m, "mincount_box")->value(), 1);
        QCOMPARE(part<column_button>(*m, "data_selector")->column(), QString("V"));
        QCOMPARE(static_cast<zmanalysis*>(m->get_model())->get_minimum_count(), 1);
        QCOMPARE(m->get_name(), QString("Idle"));

        // A record that names a column a log lacks: two messages, nothing changes.
        auto other = configured();
        {
            modal_script boxes;
            answer_boxes(boxes, 1);
            part<column_button>(*other, "data_selector")->set_column("G");
        }
        script.on_dialog(
            [](QDialog* d)
            {
                auto* list = d->findChild<QListWidget*>("db_list");
                // The first entry is replaced with other's record, which names G.
                list->item(0)->setSelected(true);
                QTest::mouseClick(d->findChild<QPushButton*>("replace_btn"), Qt::LeftButton);
                return d->result();
            });
        // Replacing loads the module's own record back, which fails for the same reason.
        script.on_dialog(press_button(QMessageBox::Ok));
        script.on_dialog(press_button(QMessageBox::Ok));
        QTest::mouseClick(part<QPushButton>(*other, "database_btn"), Qt::LeftButton);
        script.on_dialog(
            [](QDialog* d)
            {
                d->findChild<QListWidget*>("db_list")->item(0)->setSelected(true);
                QTest::mouseClick(d->findChild<QPushButton*>("load_btn"), Qt::LeftButton);
                return d->result();
            });
        script.on_dialog(press_button(QMessageBox::Ok));
        script.on_dialog(press_button(QMessageBox::Ok));
        // Loading that record into m fails with the same two boxes, and m's analysis stays as it
        // was.
        const QString before = anl_text(m->to_record());
        QTest::mouseClick(part<QPushButton>(*m, "database_btn"), Qt::LeftButton);
        QCOMPARE(script.seen().mid(script.seen().size() - 2),
                 QStringList({refactoring, "Could not decode analysis."}));
        QCOMPARE(anl_text(m->to_record()), before);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
    }

    // As many filters as an analysis record holds, made with "+": saved, restored and cloned whole.
    void filters_up_to_what_a_record_holds()
    {
        temp_database db;
        QVERIFY(db.ok());
        const auto cap = int(budgets::analysis_filters);
        auto m = configured();
        bool add_enabled = true;
        QString add_tip;
        modal_script script;
        script.on_dialog(
            [&](QDialog* d)
            {
                auto* add = d->findChild<QToolButton*>("add_filter_btn");
                // cap + 1 clicks; the last one reaches a disabled button and adds nothing.
                for (int i = 0; i <= cap; ++i)
                    QTest::mouseClick(add, Qt::LeftButton);
                add_enabled = add->isEnabled();
                add_tip = add->toolTip();
                // Every row its own filter: F below 1, below 2, ...
                const QList<filter_config_widget*> rows = d->findChildren<filter_config_widget*>();
                for (int i = 0; i < rows.size(); ++i)
                {
                    rows[i]->findChild<column_button*>("term1_btn")->set_column("F");
                    rows[i]->findChild<QDoubleSpinBox*>("term2_static")->setValue(i + 1);
                }
                static_cast<filter_list_dialog*>(d)->complete();
                return int(QDialog::Accepted);
            });
        QTest::mouseClick(part<QPushButton>(*m, "filter_btn"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QVERIFY(!add_enabled);
        QCOMPARE(add_tip, QString("An analysis holds at most %1 filters.").arg(cap));
        const QString full = QString("Filters (%1)").arg(cap);
        QCOMPARE(part<QPushButton>(*m, "filter_btn")->text(), full);
        const QStringList filters = filter_texts(*m);
        QCOMPARE(filters.size(), cap);
        // The first and last filters differ, so the rows kept their own values.
        QVERIFY(filters.first() != filters.last());

        script.on_dialog(
            [](QDialog* d)
            {
                QTest::mouseClick(d->findChild<QPushButton*>("save_btn"), Qt::LeftButton);
                return d->result();
            });
        script.on_answer("text", "Filtered");
        QTest::mouseClick(part<QPushButton>(*m, "database_btn"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));

        // A fresh module that gets its filters only from the saved record.
        module_analyzer restored(logs());
        script.on_dialog(
            [](QDialog* d)
            {
                const QList<QListWidgetItem*> rows =
                    d->findChild<QListWidget*>("db_list")->findItems("Filtered", Qt::MatchExactly);
                if (rows.size() != 1)
                    return int(QDialog::Rejected);
                rows.first()->setSelected(true);
                QTest::mouseClick(d->findChild<QPushButton*>("load_btn"), Qt::LeftButton);
                return d->result();
            });
        QTest::mouseClick(part<QPushButton>(restored, "database_btn"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(part<QPushButton>(restored, "filter_btn")->text(), full);
        QCOMPARE(filter_texts(restored), filters);

        std::unique_ptr<module> clone(m->clone());
        // A clone carries every filter as well.
        QCOMPARE(part<QPushButton>(*clone, "filter_btn")->text(), full);
        QCOMPARE(filter_texts(*clone), filters);
    }

    void lifetimes()
    {
        // Deleted right after a run, with the analysis' change still queued.
        {
            auto m = configured();
            // analyze leaves a change notification queued; the module is destroyed before
            // processEvents delivers it.
            m->analyze();
        }
        QCoreApplication::processEvents();

        // A source log deleted first: later runs use the logs that are left.
        auto m = configured();
        // With the second log gone, changing the minimum count runs over the first log alone,
        // shows no box, and matches a direct analysis of that log.
        log_b_.reset();
        modal_script script;
        part<QSpinBox>(*m, "mincount_box")->setValue(1);
        QVERIFY(script.ok());
        zmanalysis direct;
        direct.set_axes(x_axis, y_axis);
        direct.set_data_column("V");
        direct.set_strict_range(true);
        direct.set_minimum_count(1);
        direct.analyze({log_a_.get()});
        QCOMPARE(cells_of(*m->get_model()), cells_of(direct));
        std::unique_ptr<module> copy(m->clone());
        QVERIFY(copy);
    }
};

QTEST_MAIN(tst_module_analyzer)
#include "tst_module_analyzer.moc"
