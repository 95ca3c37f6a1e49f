/*
 * Drives the datalog load dialog against small log files written by log_fixture. It covers the
 * widgets as built and the defaults used when nothing usable is stored. It checks that the options
 * picked on the form are encoded under config_key on accept and restored by the next dialog, and
 * that zmdatalog gets the same options. It also checks how each option change re-runs the preview
 * parse, including one change requested while a parse is still running. The helpers find children
 * by object name and drive them with real mouse and key events. modal_fixture's open_modals and
 * close_modals bracket every test, and the parse progress maker is installed once for the whole
 * run and cleared at the end.
 */
#include "datalogmodule/datalog_load_dialog.h"
#include "datalogmodule/parse_progress_dialog.h"
#include "datalogs/zmdatalog.h"
#include "log_fixture.h"
#include "log_pipe.h"
#include "modal_fixture.h"
#include "store/database.h"
#include "store/settings_record.h"
#include "tables/zmtablewidget.h"
#include "workspace/column_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace
{
// Settings key holding the dialog's encoded format; tests read it with an empty-string default, so
// an empty result means nothing was stored.
const QString config_key = "LAST_DATALOG_FORMAT";

// Two preamble lines, an empty one, the header on line 3 and a units line.
const QByteArray tab_log = "export\nv2\n\nTime\tRPM\tFan\ns\trpm\t-\n0.5\t900\tON\n1.0\t950\tOFF\n";

// Builds a CSV with header "n,twice" and records "i,2i", for example 3 gives "0,0", "1,2" and
// "2,4". Record i's first cell reads i, so a preview cut can be checked by its last record.
QByteArray numbered_lines(int data_lines)
{
    QByteArray text = "n,twice\n";
    for (int i = 0; i < data_lines; ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(2 * i) + '\n';
    return text;
}

// Finds a child by type and object name; the Q_ASSERT checks the name only in debug builds.
template <typename T> T* part(QDialog& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(name);
    Q_ASSERT(widget);
    return widget;
}

// Types a value as a user does: select the text and type the digits.
void type_value(QSpinBox* box, int value)
{
    box->setFocus();
    // Selecting the inner line edit's text makes the typed digits replace the old value instead of
    // joining it, so typing 3 over 0 gives 3.
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, QString::number(value));
}

// Clicks a check box or radio button on its indicator, which every style counts
// as a hit however wide the layout made the widget.
void click_box(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QString status_of(QDialog& dialog)
{
    return part<QLabel>(dialog, "status")->text();
}

bool ok_enabled(QDialog& dialog)
{
    return part<QPushButton>(dialog, "ok_btn")->isEnabled();
}

const zmtablemodel* preview_of(QDialog& dialog)
{
    return part<zmtablewidget>(dialog, "renderer")->model();
}
} // namespace

// Test class for the load dialog; it inherits modal_fixture privately (class default) and calls
// its open_modals and close_modals around each test.
class tst_load_dialog : public QObject, modal_fixture
{
    Q_OBJECT

    static void show(QDialog& dialog)
    {
        dialog.show();
        // Mouse clicks need mapped geometry. QVERIFY here returns only from this helper, but the
        // failure is still recorded for the running test.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

private slots:
    // As the program does at start-up: a preview's parse shows its dialog.
    void initTestCase() { parse_progress_dialog::install(); }
    // Clears the maker installed in initTestCase, so nothing after this test case creates progress
    // dialogs.
    void cleanupTestCase() { set_parse_progress_maker({}); }
    void init() { open_modals(); }
    void cleanup() { close_modals(); }

    void form_as_drawn()
    {
        const log_fixture file("a,b\n1,2\n");
        datalog_load_dialog dialog(file.path());
        QCOMPARE(dialog.windowTitle(), QString("Datalog Config"));
        QVERIFY(dialog.isModal());
        QVERIFY(!dialog.windowIcon().isNull());
        QCOMPARE(part<QRadioButton>(dialog, "csv_box")->text(), QString("CSV (Comma)"));
        QCOMPARE(part<QRadioButton>(dialog, "tsv_box")->text(), QString("TSV (Tab)"));
        QCOMPARE(part<QCheckBox>(dialog, "boolean_translate_btn")->text(), QString("Translate boolean text"));
        QCOMPARE(part<QCheckBox>(dialog, "shitty_datalog")->text(), QString("Repair malformed lines"));
        QVERIFY(
            part<QCheckBox>(dialog, "shitty_datalog")->toolTip().contains("Some log formats break rules."));
        QVERIFY(part<QCheckBox>(dialog, "boolean_translate_btn")->toolTip().contains("like TRUE and ON"));
        QVERIFY(part<column_button>(dialog, "timeref_btn")->toolTip().contains("record timestamp.  If"));
        QCOMPARE(part<QSpinBox>(dialog, "header_line_box")->minimum(), 0);
        QCOMPARE(part<QSpinBox>(dialog, "header_line_box")->maximum(), 200);
        QCOMPARE(part<QSpinBox>(dialog, "data_line_box")->minimum(), 1);
        QCOMPARE(part<QSpinBox>(dialog, "data_line_box")->maximum(), 200);
        QVERIFY(part<QPushButton>(dialog, "ok_btn")->isDefault());
    }

    // First use and damaged stored options both open on the form defaults and
    // preview at once.
    void defaults_data()
    {
        // Three ways to have no usable stored format: no key, a string that does not decode, and a
        // valid record encoded with the DYNCOL tag instead of the one the dialog reads.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("nothing stored") << QVariant();
        QTest::newRow("undecodable") << QVariant("not a record at all");
        QTest::newRow("another record's tag") << QVariant(encode_record(settings_record(), "DYNCOL"));
    }
    void defaults()
    {
        QFETCH(QVariant, stored);
        // An invalid QVariant marks the "nothing stored" row, which leaves the config untouched.
        if (stored.isValid())
            set_config(config_key, stored);
        const log_fixture file("a,b\n1,2\n3,4\n");
        datalog_load_dialog dialog(file.path());
        QVERIFY(part<QRadioButton>(dialog, "csv_box")->isChecked());
        QVERIFY(!part<QRadioButton>(dialog, "tsv_box")->isChecked());
        QCOMPARE(part<QSpinBox>(dialog, "header_line_box")->value(), 0);
        QCOMPARE(part<QSpinBox>(dialog, "data_line_box")->value(), 1);
        QCOMPARE(part<column_button>(dialog, "timeref_btn")->column(), QString());
        QVERIFY(!part<QCheckBox>(dialog, "shitty_datalog")->isChecked());
        QVERIFY(!part<QCheckBox>(dialog, "boolean_translate_btn")->isChecked());
        QCOMPARE(status_of(dialog), QString("Load OK"));
        QVERIFY(ok_enabled(dialog));
        // The initial preview already parsed both records and handed the columns a and b to the
        // time picker without any user action.
        QCOMPARE(preview_of(dialog)->get_row_count(), 2);
        QCOMPARE(part<column_button>(dialog, "timeref_btn")->columns(), QStringList({"a", "b"}));
    }

    void options_round_trip()
    {
        const log_fixture file(tab_log, "run.tsv");
        {
            datalog_load_dialog dialog(file.path());
            show(dialog);
            click_box(part<QRadioButton>(dialog, "tsv_box"));
            // Data line is raised to 5 before the header is set to 3, so every intermediate
            // preview keeps the header before the data. Setting the header first would pass
            // through header 3 with data 1, which the dialog rejects.
            type_value(part<QSpinBox>(dialog, "data_line_box"), 5);
            type_value(part<QSpinBox>(dialog, "header_line_box"), 3);
            click_box(part<QCheckBox>(dialog, "shitty_datalog"));
            click_box(part<QCheckBox>(dialog, "boolean_translate_btn"));
            // The status is checked before picking the time column, because Time only exists once
            // the tab-separated preview has succeeded.
            QCOMPARE(status_of(dialog), QString("Load OK"));
            part<column_button>(dialog, "timeref_btn")->set_column("Time");
            QTest::mouseClick(part<QPushButton>(dialog, "ok_btn"), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }

        settings_record stored;
        // The record is decoded with the DATALOGCONFIG tag, the same tag under which the defaults
        // test shows a DYNCOL record being rejected.
        QVERIFY(decode_record(stored, get_config(config_key, QString()).toString(), "DATALOGCONFIG"));
        // The type id is compared as well as the value, so for example SEP must be stored as the
        // integer 9 (the tab character) and not as text.
        const auto expect = [&stored](const char* key, const QVariant& value)
        {
            const QVariant actual = stored.get_value(key);
            QCOMPARE(actual.typeId(), value.typeId());
            QCOMPARE(actual, value);
        };
        expect("SEP", 9);
        expect("HEADER_ROW", 3);
        expect("DATA_LINE", 5);
        expect("TIME_COL", QString("Time"));
        expect("SHITTY_CSV", true);
        expect("BOOLEAN", true);
        // COL_LIST holds the columns of the last successful preview.
        expect("COL_LIST", QStringList({"Time", "RPM", "Fan"}));

        datalog_load_dialog again(file.path());
        QVERIFY(part<QRadioButton>(again, "tsv_box")->isChecked());
        QCOMPARE(part<QSpinBox>(again, "header_line_box")->value(), 3);
        QCOMPARE(part<QSpinBox>(again, "data_line_box")->value(), 5);
        QCOMPARE(part<column_button>(again, "timeref_btn")->column(), QString("Time"));
        QVERIFY(part<QCheckBox>(again, "shitty_datalog")->isChecked());
        QVERIFY(part<QCheckBox>(again, "boolean_translate_btn")->isChecked());
        QCOMPARE(status_of(again), QString("Load OK"));

        // The restored options are the ones a full load gets.
        zmdatalog log;
        again.apply_format(log, false);
        QCOMPARE(log.get_format().separator, '\t');
        // The full load gets no line cap (the largest int), unlike the preview, which stops after
        // 22 records.
        QCOMPARE(log.get_format().max_line, 2147483647);
        QVERIFY(log.load_file(file.path()));
        QCOMPARE(log.get_column_names(false), QStringList({"Time", "RPM", "Fan"}));
        QCOMPARE(log.get_time_column(), 0);
        // Row 0, column 2 is Fan's "ON", which reads 1.0 only because boolean translation was
        // checked.
        QCOMPARE(log.get_cell_value(0, 2), 1.0); // ON translated
    }

    void cancel_stores_nothing()
    {
        const log_fixture file("a,b\n1,2\n");
        datalog_load_dialog dialog(file.path());
        show(dialog);
        click_box(part<QRadioButton>(dialog, "tsv_box"));
        QTest::mouseClick(part<QPushButton>(dialog, "cancel_btn"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // An empty string here means cancel wrote no format, even though the TSV button was
        // clicked first.
        QCOMPARE(get_config(config_key, QString()).toString(), QString());
    }

    void header_after_data_shows_the_loader_texts()
    {
        const log_fixture file("skip\nskip\nskip\nskip\nx,y\n1,2\n");
        datalog_load_dialog dialog(file.path());
        show(dialog);
        type_value(part<QSpinBox>(dialog, "data_line_box"), 4);
        type_value(part<QSpinBox>(dialog, "header_line_box"), 4);
        QCOMPARE(status_of(dialog), QString("Header must come before data.\nGeneral parser error"));
        QVERIFY(!ok_enabled(dialog));

        type_value(part<QSpinBox>(dialog, "data_line_box"), 5);
        QCOMPARE(status_of(dialog), QString("Load OK"));
        QVERIFY(ok_enabled(dialog));
        QCOMPARE(preview_of(dialog)->get_column_labels(), QStringList({"x", "y"}));
    }

    void failed_preview_keeps_the_last_columns()
    {
        const log_fixture file("a,b\n1,2\n");
        datalog_load_dialog dialog(file.path());
        show(dialog);
        // Header 3 lies past the end of the two-line file, so the preview fails.
        type_value(part<QSpinBox>(dialog, "header_line_box"), 3);
        QVERIFY(!ok_enabled(dialog));
        // The failed preview leaves the time picker with the columns of the last good preview.
        QCOMPARE(part<column_button>(dialog, "timeref_btn")->columns(), QStringList({"a", "b"}));
        const settings_record record = [&dialog]
        {
            settings_record r;
            decode_record(r, dialog.encode_format(), "DATALOGCONFIG");
            return r;
        }();
        // encode_format also keeps a and b as COL_LIST after the failure.
        QCOMPARE(record.get_value("COL_LIST").toStringList(), QStringList({"a", "b"}));
    }

    void preview_reads_22_records_of_a_long_file()
    {
        const log_fixture file(numbered_lines(1000));
        datalog_load_dialog dialog(file.path());
        // The preview stops after 22 records, so row 21 is the last one and reads "21".
        QCOMPARE(preview_of(dialog)->get_row_count(), 22);
        QCOMPARE(preview_of(dialog)->get_cell_text(21, 0), QString("21"));

        zmdatalog full;
        // The same options applied to a full load read all 1000 records.
        dialog.apply_format(full, false);
        QVERIFY(full.load_file(file.path()));
        QCOMPARE(full.get_row_count(), 1000);
    }

    void each_radio_switch_refreshes_once()
    {
        const log_fixture file("a,b,c\n1,2,3\n4,5,6\n");
        datalog_load_dialog dialog(file.path());
        show(dialog);
        // Every successful preview offers its columns to the time picker once.
        QSignalSpy refreshes(part<column_button>(dialog, "timeref_btn"), &column_button::changed);

        click_box(part<QRadioButton>(dialog, "tsv_box"));
        QCOMPARE(refreshes.count(), 1);
        // Comma-separated lines read with tabs are one field each.
        QCOMPARE(preview_of(dialog)->get_column_labels(), QStringList({"a,b,c"}));
        QCOMPARE(preview_of(dialog)->get_row_count(), 2);

        click_box(part<QRadioButton>(dialog, "csv_box"));
        QCOMPARE(refreshes.count(), 2);
        QCOMPARE(preview_of(dialog)->get_column_labels(), QStringList({"a", "b", "c"}));

        // Choosing a time column leaves the preview alone.
        part<column_button>(dialog, "timeref_btn")->set_column("a");
        // The count rises to 3 from set_column alone, and the unchanged status shows no failed
        // reload.
        QCOMPARE(refreshes.count(), 3); // the picker's own signal, no reload
        QCOMPARE(status_of(dialog), QString("Load OK"));
    }

    void refresh_during_a_refresh_runs_once_after_it()
    {
        // The second preview opens a quote in its header and reads until released; while
        // its progress is up, "TSV (Tab)" is clicked.
        log_pipe pipe({"a,b\n1,2\n", "Time,\"RPM", "a\tb\n1\t2\n"}, 1, QByteArray(4096, 'x'));
        // The test expects the dialog's first preview to succeed with "Load OK" before any option
        // changes.
        datalog_load_dialog dialog(pipe.path());
        show(dialog);
        QCOMPARE(status_of(dialog), "Load OK");
        bool clicked = false;
        // The callback releases the blocked pipe and clicks TSV while the parse started by the
        // check box is still showing its progress.
        when_parse_progress_shows(this,
                                  [&]
                                  {
                                      pipe.release();
                                      click_box(part<QRadioButton>(dialog, "tsv_box"));
                                      clicked = true;
                                  });
        // click_box returns only after that parse and the refresh requested during it have both
        // finished.
        click_box(part<QCheckBox>(dialog, "shitty_datalog"));
        QVERIFY(clicked);
        QVERIFY(part<QRadioButton>(dialog, "tsv_box")->isChecked());
        QCOMPARE(status_of(dialog), "Load OK");
        // The last preview used tabs: two columns, with "2" in record 0, column 1, which matches
        // the tab-separated chunk.
        QCOMPARE(preview_of(dialog)->get_column_count(), 2);
        QCOMPARE(preview_of(dialog)->get_cell_text(0, 1), "2");
    }

    void restore_leaves_unknown_separators_and_clamps_lines()
    {
        const log_fixture file("a\tb\n1\t2\n");
        datalog_load_dialog dialog(file.path());
        // TSV is selected first, so the test can show that restoring a separator with no button
        // leaves the current choice alone instead of falling back to CSV.
        click_box(part<QRadioButton>(dialog, "tsv_box"));
        settings_record record;
        record.set_value("SEP", 59);
        record.set_value("DATA_LINE", 0);
        // restore_format returns true for a decodable record. DATA_LINE 0 is below the spin box
        // minimum and is clamped to 1.
        QVERIFY(dialog.restore_format(encode_record(record, "DATALOGCONFIG")));
        QVERIFY(part<QRadioButton>(dialog, "tsv_box")->isChecked());
        QCOMPARE(part<QSpinBox>(dialog, "data_line_box")->value(), 1);
        // A string that does not decode is refused with false.
        QVERIFY(!dialog.restore_format("garbage"));
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(tst_load_dialog)
#include "tst_load_dialog.moc"
