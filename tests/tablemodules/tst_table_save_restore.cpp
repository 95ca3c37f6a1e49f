/*
 * Drives a table module's database button through scripted answers to its record browser, checking
 * save, load and paste of STOREDTABLE records and which records count as damaged. The script_ from
 * modal_fixture answers dialogs as they open with the handlers queued through on_dialog and
 * on_answer, and keeps what it saw. init opens it and cleanup closes it for each test. Records go
 * in with insert_record or onto the clipboard with encode_record, and come back out with
 * load_records.
 */
#include "modal_fixture.h"
#include "store/database.h"
#include "store/settings_record.h"
#include "table_fixture.h"
#include "tablemodules/module_table.h"
#include "tables/color_scale.h"
#include "tables/zmtablewidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace
{
zmtable& table_of(module_table& m)
{
    // Used where a test needs zmtable's axes and rows rather than the base model.
    return *static_cast<zmtable*>(m.get_model());
}

zmtablewidget& view_of(module_table& m)
{
    // The view whose precision and colour scale the tests set and read back.
    return *m.findChild<zmtablewidget*>("renderer");
}

// A module over X 1, 2 and Y 5, 6 with one undo step behind it.
void prepare(module_table& m)
{
    zmtable source;
    fill_table(source, axis({1, 2}), axis({5, 6}), {"1 2", "3 4"});
    m.set_table(source);
    // Sets cell (0, 0) to 9 through the edit box and button, so the rows become "9 2", "3 4" and
    // undo is enabled.
    m.get_model()->select_cell(0, 0, true);
    m.findChild<QLineEdit*>("lineEdit")->setText("9");
    m.findChild<QAbstractButton*>("set_btn")->click();
}

// Presses a button of the record browser, after selecting the row named `row` if given.
modal_script::dialog_answer in_browser(const char* button, const QString& row = QString())
{
    return [button, row](QDialog* d)
    {
        // With no row given, the button is pressed with whatever the browser has selected on its
        // own.
        if (!row.isEmpty())
        {
            auto* list = d->findChild<QListWidget*>("db_list");
            const QList<QListWidgetItem*> items = list->findItems(row, Qt::MatchExactly);
            // Only a single exact match is selected; otherwise the press goes ahead with no row
            // chosen.
            if (items.size() == 1)
                items.first()->setSelected(true);
        }
        d->findChild<QPushButton*>(button)->click();
        // The dialog's result becomes the script's answer for it.
        return d->result();
    };
}

// A STOREDTABLE record named `name` over X 10, 20, 30 and Y 1 with view precision 4.
settings_record stored_record(const QString& name, const QVariantList& data)
{
    zmtable source;
    fill_table(source, axis({10, 20, 30}), axis({1}), {"7 8 9"});
    // Starts from the table's own record and then replaces DAT, so a short list gives data that no
    // longer fills the three cells.
    settings_record record = source.to_record();
    record.name = name;
    record.set_value("DAT", data);
    zmtablewidget view;
    view.set_precision(4);
    // Restoring applies this RENDER sub-record, which is how precision 4 reaches the module.
    record.set_record("RENDER", view.to_record());
    return record;
}
} // namespace

class tst_table_save_restore : public QObject, modal_fixture
{
    Q_OBJECT

private slots:
    void init() { open_modals(); }
    void cleanup() { close_modals(); }

    void save_as_names_the_module()
    {
        module_table m;
        prepare(m);
        view_of(m).set_precision(3);
        // The browser's save button leads to a text prompt, answered with Fuel.
        script_->on_dialog(in_browser("save_btn"));
        script_->on_answer("text", "Fuel");
        m.findChild<QPushButton*>("db_btn")->click();

        QCOMPARE(script_->seen().first(), QString("STOREDTABLE"));
        QCOMPARE(m.get_name(), QString("Fuel"));
        const QList<settings_record> rows = load_records("STOREDTABLE");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().name, QString("Fuel"));
        // Precision 3, set on the view before saving, must come back out of the RENDER sub-record.
        QCOMPARE(rows.first().get_record("RENDER").get_value("PRECISION").toInt(), 3);
        zmtable saved;
        QVERIFY(saved.from_record(rows.first()));
        // The saved data carries prepare's edit to 9, not the initial 1.
        QCOMPARE(rows_of(saved), (QStringList{"9 2", "3 4"}));
    }

    // Breakpoints that differ only past the sixth digit stay apart: the row loads as saved.
    void breakpoints_past_six_digits_load_as_saved()
    {
        // Loading must give back exactly these values, checked with equals() rather than through
        // printed text.
        const table_axis x = axis({100000, 100000.5, 100001, 1000000.125});
        const table_axis y = axis({0, 1}, QString(), 1);
        module_table m;
        zmtable source;
        fill_table(source, x, y, {"1 2 3 4", "5 6 7 8"});
        m.set_table(source);
        script_->on_dialog(in_browser("save_btn"));
        script_->on_answer("text", "Fine");
        m.findChild<QPushButton*>("db_btn")->click();
        // Empties the module so that the checks below can only pass by way of the load.
        m.set_table(zmtable());

        script_->on_dialog(in_browser("load_btn", "Fine"));
        m.findChild<QPushButton*>("db_btn")->click();
        QVERIFY(table_of(m).get_x_axis().equals(x));
        QVERIFY(table_of(m).get_y_axis().equals(y));
        QCOMPARE(rows_of(table_of(m)), (QStringList{"1 2 3 4", "5 6 7 8"}));
    }

    void restore_applies_name_and_view()
    {
        // A positive answer from insert_record means the row went in.
        QVERIFY(insert_record("STOREDTABLE", stored_record("Base", {7, 8, 9})) > 0);
        module_table m;
        // prepare leaves one undo step, so undo has an older state to return to.
        prepare(m);
        script_->on_dialog(in_browser("load_btn", "Base"));
        m.findChild<QPushButton*>("db_btn")->click();

        QCOMPARE(m.get_name(), QString("Base"));
        QCOMPARE(rows_of(table_of(m)), QStringList{"7 8 9"});
        QCOMPARE(view_of(m).get_precision(), 4);
        // Restoring is no step of its own: undo goes back past it.
        QVERIFY(m.findChild<QPushButton*>("undo_btn")->isEnabled());
        m.findChild<QPushButton*>("undo_btn")->click();
        // One undo lands on prepare's rows from before its edit to 9.
        QCOMPARE(rows_of(table_of(m)), (QStringList{"1 2", "3 4"}));
    }

    // A table without rows has no readable stored form: nothing is offered to save, but a row still loads.
    void unconfigured_table_offers_no_save()
    {
        QVERIFY(insert_record("STOREDTABLE", stored_record("Base", {7, 8, 9})) > 0);
        module_table m;
        // No prepare here, so the module has no table rows.
        QStringList disabled;
        script_->on_dialog(
            [&disabled](QDialog* d)
            {
                // Looks at the three buttons as the browser opens, then loads Base through the
                // same dialog.
                for (const char* name : {"save_btn", "replace_btn", "copy_btn"})
                    if (!d->findChild<QPushButton*>(name)->isEnabled())
                        disabled << name;
                // Reuses in_browser's handler on this dialog so that the load still happens.
                return in_browser("load_btn", "Base")(d);
            });
        m.findChild<QPushButton*>("db_btn")->click();

        QCOMPARE(disabled, (QStringList{"save_btn", "replace_btn", "copy_btn"}));
        QCOMPARE(m.get_name(), QString("Base"));
        QCOMPARE(rows_of(table_of(m)), QStringList{"7 8 9"});
    }

    // A table whose colour scale holds more points than a scale may is damaged: it is not
    // listed, and a paste of it does nothing, where 25 points paste with their scale.
    void colour_scale_past_the_budget_is_damage()
    {
        const auto with_points = [](int count)
        {
            settings_record record = stored_record("Scaled", {7, 8, 9});
            color_scale scale;
            // Points at 0 to count − 1, all green; only their number matters.
            for (int i = 0; i < count; ++i)
                scale.add_point(i, Qt::green);
            zmtablewidget view;
            view.set_color_scale(true, scale);
            record.set_record("RENDER", view.to_record());
            return record;
        };
        // 26 points, one more than the 25 that the loop below pastes successfully.
        QVERIFY(insert_record("STOREDTABLE", with_points(26)) > 0);
        int listed = -1;
        script_->on_dialog(
            [&listed](QDialog* d)
            {
                listed = d->findChild<QListWidget*>("db_list")->count();
                // Closes the browser without acting; only the list count is wanted.
                return int(QDialog::Rejected);
            });
        module_table m;
        prepare(m);
        m.findChild<QPushButton*>("db_btn")->click();
        QCOMPARE(listed, 0);

        for (int count : {26, 25})
        {
            // The 26-point pass runs first and must leave prepare's rows and an empty scale; the
            // 25-point pass then brings 7 8 9 and all 25 points.
            QGuiApplication::clipboard()->setText(encode_record(with_points(count), "STOREDTABLE"));
            script_->on_dialog(in_browser("paste_btn"));
            m.findChild<QPushButton*>("db_btn")->click();
            QCOMPARE(rows_of(table_of(m)), (count == 26 ? QStringList{"9 2", "3 4"} : QStringList{"7 8 9"}));
            QCOMPARE(view_of(m).get_color_scale().points().size(), count == 26 ? 0 : 25);
        }
    }

    void pasted_records_data()
    {
        QTest::addColumn<QVariantList>("data");
        QTest::addColumn<bool>("readable");
        QTest::newRow("readable") << QVariantList{7, 8, 9} << true;
        // Two values for a three-cell table do not read.
        QTest::newRow("one value short") << QVariantList{7, 8} << false;
    }

    // A pasted record has no name; one that does not read leaves everything as it was.
    void pasted_records()
    {
        QFETCH(QVariantList, data);
        QFETCH(bool, readable);
        module_table m;
        prepare(m);
        // A custom name and precision 1, so a paste that changed either would show.
        m.set_custom_name("Boost");
        view_of(m).set_precision(1);
        // The record's own name plays no part; the module keeps Boost.
        QGuiApplication::clipboard()->setText(encode_record(stored_record("ignored", data), "STOREDTABLE"));
        script_->on_dialog(in_browser("paste_btn"));
        if (!readable)
            script_->on_dialog(press_button(QMessageBox::Ok));
        m.findChild<QPushButton*>("db_btn")->click();

        QCOMPARE(m.get_name(), QString("Boost"));
        // prepare's edit stays undoable in both cases.
        QVERIFY(m.findChild<QPushButton*>("undo_btn")->isEnabled());
        if (readable)
        {
            QCOMPARE(rows_of(table_of(m)), QStringList{"7 8 9"});
            QCOMPARE(view_of(m).get_precision(), 4);
            return;
        }
        QCOMPARE(script_->seen().last(), QString("Could not import table."));
        QCOMPARE(rows_of(table_of(m)), (QStringList{"9 2", "3 4"}));
        // The axes also stay prepare's 1, 2 rather than the record's 10, 20, 30.
        QVERIFY(table_of(m).get_x_axis().equals(axis({1, 2})));
        QCOMPARE(view_of(m).get_precision(), 1);
    }
};

QTEST_MAIN(tst_table_save_restore)
#include "tst_table_save_restore.moc"
