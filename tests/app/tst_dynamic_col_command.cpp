/*
 * Exercises the Dynamic Columns button against logs added directly as modules. A stored DYNCOL
 * record seeds the definitions, the scripted dialog edits them through edit_definitions and
 * presses save or cancel, and the test then checks each log's columns and values and what is
 * stored back. progress_watch installs a Qt message handler so it can read the progress dialog at
 * the moment each log writes its debug line during its reload. A log that lacks a column some
 * definition needs keeps its other dynamic columns and simply skips that one.
 */
#include "datalogmodule/dynamic_col_dialog.h"
#include "datalogmodule/module_datalog.h"
#include "datalogs/dyncol_list.h"
#include "datalogs/zmdatalog.h"
#include "loading_answers.h"
#include "log_fixture.h"
#include "main_window_fixture.h"
#include "shown_window.h"
#include "store/database.h"
#include "store/settings_record.h"
#include "tablemodules/module_table.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QToolButton>
#include <QtTest>

namespace
{
// Two records with MAP 50 and 80, so Boost = MAP gives 50, 80 and twice MAP gives 100, 160.
const QByteArray with_map = "RPM,MAP\n1000,50\n2000,80\n";
// One record and no MAP, so no definition that reads MAP can apply to this log.
const QByteArray without_map = "RPM,TPS\n3000,10\n";

// "Boost" reads MAP alone.
QString stored_boost()
{
    dyncol_column boost("Boost");
    boost.add_column_variable("MAP");
    // Equation variable A is the first variable added, MAP.
    boost.set_equation("A");
    dyncol_list list;
    list.append_column(boost);
    return encode_record(list.to_record(), "DYNCOL");
}

// Decodes whatever DYNCOL holds now; a missing or damaged value gives an empty list.
dyncol_list stored_list()
{
    settings_record record;
    dyncol_list list;
    if (decode_record(record, get_config("DYNCOL", QVariant()).toString(), "DYNCOL"))
        list.from_record(record);
    return list;
}

QList<double> values_of(const zmdatalog* log, const QString& name)
{
    return log->get_column_data(log->get_column_index(name));
}

// In the dialog: Boost becomes twice MAP and a constant column "Seven" is added.
void edit_definitions(QDialog* d, modal_script& script)
{
    auto* dialog = qobject_cast<dynamic_col_dialog*>(d);
    // QVERIFY returns from this void helper on failure, so the steps below never run against the
    // wrong dialog.
    QVERIFY(dialog);
    auto* col_list = dialog->findChild<QListWidget*>("col_list");
    auto* equation = dialog->findChild<QLineEdit*>("equation_box");
    // Row 0 is the stored Boost; selecting its whole equation and typing replaces A with A*2.
    col_list->setCurrentRow(0);
    equation->selectAll();
    QTest::keyClicks(equation, "A*2");
    // The name for the new column is queued before add_btn is clicked, because the text prompt
    // opens inside that click.
    script.on_answer("text", "Seven");
    QTest::mouseClick(dialog->findChild<QPushButton*>("add_btn"), Qt::LeftButton);
    // The added column is row 1, and its equation becomes the constant 7.
    col_list->setCurrentRow(1);
    QTest::keyClicks(equation, "7");
    // eq_err must read OK, meaning the last equation typed is accepted.
    QCOMPARE(dialog->findChild<QLabel*>("eq_err")->text(), QString("OK"));
}

// The progress as each log finished applying its dynamic columns, read when the log
// writes its debug line.
struct progress_watch
{
    struct seen
    {
        int value;
        int maximum;
        QString label;
        bool modal;
    };
    // Static, because qInstallMessageHandler takes a plain function pointer, so the lambda below
    // cannot capture anything and must reach its state through these.
    static inline QList<seen> seen_at_reload;
    static inline QtMessageHandler previous = nullptr;

    progress_watch()
    {
        seen_at_reload.clear();
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text)
            {
                // Only this exact debug line counts, and the dialog is read only if one is shown
                // at that moment.
                if (text == "CHANGE_DATA REACHED IN RELOAD_DYN")
                    if (QProgressDialog* progress = shown_window<QProgressDialog>())
                        seen_at_reload.append({progress->value(), progress->maximum(), progress->labelText(),
                                               progress->isModal()});
                // Every message is still passed on to the handler that was installed before.
                previous(type, context, text);
            });
    }
    // Restores the earlier handler, so a watch must not outlive the command it watches.
    ~progress_watch() { qInstallMessageHandler(previous); }
};
} // namespace

class tst_dynamic_col_command : public QObject, main_window_fixture
{
    Q_OBJECT

    std::unique_ptr<log_fixture> later_file_;

    // Loads the text into a log, hands it to a new module_datalog added to the window, and returns
    // the log pointer taken before ownership moved.
    zmdatalog* add_log(const QByteArray& text, const QString& name)
    {
        auto log = load_log(text);
        zmdatalog* added = log.get();
        window_->add_module(new module_datalog(std::move(log), name));
        return added;
    }

    void press() { QTest::mouseClick(window_->findChild<QToolButton*>("dynamic_col_btn"), Qt::LeftButton); }

private slots:
    void init() { open_main_window(QSize()); }

    void cleanup()
    {
        close_main_window();
        // The file loaded in the save test is removed only after the window that read it has been
        // closed.
        later_file_.reset();
    }

    void without_logs_only_the_message()
    {
        // A table module alone counts as no log, so the message box is the only dialog and nothing
        // gets stored.
        window_->add_module(new module_table);
        QString shown;
        script_->on_dialog(
            [&](QDialog* box)
            {
                shown = qobject_cast<QMessageBox*>(box)->text();
                return int(QMessageBox::Ok);
            });
        press();
        QCOMPARE(shown, QString("This feature requires logs to be loaded to acquire column names."));
        QCOMPARE(script_->seen().size(), 1);
        QVERIFY(get_config("DYNCOL", QVariant()).isNull());
    }

    // a has MAP and gets both edited columns; b lacks MAP and gets only Seven.
    void save_applies_to_the_logs_that_can_and_stores()
    {
        set_config("DYNCOL", stored_boost());
        zmdatalog* a = add_log(with_map, "a");
        zmdatalog* b = add_log(without_map, "b");
        script_->on_dialog(
            [this](QDialog* dialog)
            {
                edit_definitions(dialog, *script_);
                QTest::mouseClick(dialog->findChild<QPushButton*>("save_btn"), Qt::LeftButton);
                return dialog->result();
            });
        {
            // The watch ends with this scope, restoring the handler before any check runs.
            const progress_watch watch;
            press();
        }
        // Both logs reload, the i-th with progress at i of 2, an empty label and a dialog that is
        // not modal.
        QCOMPARE(progress_watch::seen_at_reload.size(), 2);
        for (int i = 0; i < 2; ++i)
        {
            QCOMPARE(progress_watch::seen_at_reload[i].value, i);
            QCOMPARE(progress_watch::seen_at_reload[i].maximum, 2);
            QCOMPARE(progress_watch::seen_at_reload[i].label, QString());
            QVERIFY(!progress_watch::seen_at_reload[i].modal);
        }

        // Boost is now twice MAP: 2 * 50 = 100 and 2 * 80 = 160.
        QCOMPARE(a->get_column_names(false), (QStringList{"RPM", "MAP", "Boost", "Seven"}));
        QCOMPARE(values_of(a, "Boost"), (QList<double>{100, 160}));
        QCOMPARE(values_of(a, "Seven"), (QList<double>{7, 7}));
        QCOMPARE(b->get_column_names(false), (QStringList{"RPM", "TPS", "Seven"}));
        QVERIFY(!shown_window<QProgressDialog>());

        // Saving stores both definitions in dialog order, Boost keeping MAP as its only source.
        const dyncol_list stored = stored_list();
        QCOMPARE(stored.get_count(), 2);
        QCOMPARE(stored.get_column(0)->get_name(), QString("Boost"));
        QCOMPARE(stored.get_column(0)->get_equation(), QString("A*2"));
        QCOMPARE(stored.get_column(0)->get_variables().first().get_sources(), QStringList{"MAP"});
        QCOMPARE(stored.get_column(1)->get_name(), QString("Seven"));
        QCOMPARE(stored.get_column(1)->get_equation(), QString("7"));

        // A log loaded afterwards reads the stored definitions.
        later_file_ = std::make_unique<log_fixture>(with_map, "later.csv");
        script_->on_dialog(pick_files({later_file_->path()}));
        script_->on_dialog(answer_load_dialog("ok_btn"));
        QTest::mouseClick(window_->findChild<QToolButton*>("datalog_btn"), Qt::LeftButton);
        const QList<zmdatalog*> logs = window_->get_datalogs();
        QCOMPARE(logs.size(), 3);
        QCOMPARE(values_of(logs.last(), "Boost"), (QList<double>{100, 160}));
    }

    void columns_dropped_from_several_logs_in_one_box()
    {
        set_config("DYNCOL", stored_boost());
        // The budget is 2 values per log: in a and c, with two records each, Boost alone is 2 and
        // fits, while adding Seven would make 4; b, with one record, fits Seven.
        window_->set_dyncol_value_budget(2);
        add_log(with_map, "a");
        add_log(without_map, "b");
        add_log(with_map, "c");
        script_->on_dialog(
            [this](QDialog* dialog)
            {
                edit_definitions(dialog, *script_);
                QTest::mouseClick(dialog->findChild<QPushButton*>("save_btn"), Qt::LeftButton);
                return dialog->result();
            });
        QString title;
        QString shown;
        script_->on_dialog(
            [&](QDialog* box)
            {
                title = box->windowTitle();
                shown = qobject_cast<QMessageBox*>(box)->text();
                return int(QMessageBox::Ok);
            });
        press();

        // Two records each: Boost fits, Seven does not; b has one record and no MAP.
        QCOMPARE(title, QString("Error"));
        QCOMPARE(shown, QString("Some dynamic columns were left out:\na: Seven\nc: Seven\n"
                                "A log holds at most 2 dynamic values (columns times records)."));
        // b still gets Seven, so the budget drops columns per log.
        QCOMPARE(window_->get_datalogs().at(1)->get_column_names(false),
                 (QStringList{"RPM", "TPS", "Seven"}));
        // Dropping limits only the logs; both definitions are still stored.
        QCOMPARE(stored_list().get_count(), 2);
    }

    void cancel_after_edits_changes_nothing()
    {
        const QString stored = stored_boost();
        set_config("DYNCOL", stored);
        zmdatalog* a = add_log(with_map, "a");
        // a already carries Boost = MAP (50, 80) before the dialog opens, so any change to it
        // after cancelling would show.
        a->reload_dynamic_columns(stored_list());
        zmdatalog* b = add_log(without_map, "b");
        script_->on_dialog(
            [this](QDialog* dialog)
            {
                edit_definitions(dialog, *script_);
                QTest::mouseClick(dialog->findChild<QPushButton*>("cancel_btn"), Qt::LeftButton);
                return dialog->result();
            });
        press();

        // After cancel, DYNCOL still holds exactly the text stored before, and no log is changed.
        QCOMPARE(get_config("DYNCOL", QVariant()).toString(), stored);
        QCOMPARE(a->get_column_names(false), (QStringList{"RPM", "MAP", "Boost"}));
        QCOMPARE(values_of(a, "Boost"), (QList<double>{50, 80}));
        QCOMPARE(b->get_column_names(false), (QStringList{"RPM", "TPS"}));
        QVERIFY(!shown_window<QProgressDialog>());
    }
};

QTEST_MAIN(tst_dynamic_col_command)
#include "tst_dynamic_col_command.moc"
