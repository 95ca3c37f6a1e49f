/*
 * Tests what a table module does when its layout button opens the Table Layout dialog. Scripted
 * answers from modal_fixture set the new axes, and when the table already holds values, an
 * Interpolation question decides what happens to them. Each test fills a module_table through
 * fill_table and queues one answer per expected dialog, in the order the dialogs open. It then
 * clicks a button and checks the cells, the axes, the module name and whether Undo is enabled.
 * answer_question records what the interpolation dialog showed before answering, so a test can
 * check the warning and the enabled state, both of which depend on the table's data.
 */
#include "datalogs/zmdatalog.h"
#include "largest_records.h"
#include "layout_answer.h"
#include "modal_fixture.h"
#include "table_fixture.h"
#include "tablelayout/table_config_dialog.h"
#include "tablemodules/interpolation_dialog.h"
#include "tablemodules/module_table.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace
{
const QString warning = "Due to incomplete table data, interpolation is not reliable.";

zmtable& table_of(module_table& m)
{
    // The static_cast relies on set_table having given the module a zmtable as its model.
    return *static_cast<zmtable*>(m.get_model());
}

void set_table(module_table& m, const table_axis& x, const table_axis& y, const QStringList& rows)
{
    zmtable source;
    fill_table(source, x, y, rows);
    m.set_table(source);
}

bool enabled(QWidget& m, const char* name)
{
    return m.findChild<QPushButton*>(name)->isEnabled();
}

void click(QWidget& m, const char* name)
{
    // A disabled button fails the test here, before the click, with the button's name as the
    // message.
    QVERIFY2(enabled(m, name), name);
    QTest::mouseClick(m.findChild<QPushButton*>(name), Qt::LeftButton);
}

// What the interpolation dialog showed when it opened.
struct shown_question
{
    // -1 stays when the interpolation dialog never reached answer_question.
    int warnings = -1;
    bool interpolate_enabled = true;
};

// Clicks the named radio buttons, then Accept; rejects when `accept` is false.
modal_script::dialog_answer answer_question(const QStringList& clicks, bool accept, shown_question* shown)
{
    return [clicks, accept, shown](QDialog* d)
    {
        auto* dialog = qobject_cast<interpolation_dialog*>(d);
        // Any other dialog that reaches this answer is rejected without being inspected.
        if (!dialog)
            return int(QDialog::Rejected);
        // This counts how often the warning sentence occurs in the label: 0 on a full table, 1
        // when interpolation is refused.
        shown->warnings = dialog->findChild<QLabel*>("label")->text().count(warning);
        shown->interpolate_enabled = dialog->findChild<QRadioButton*>("interpolate_btn")->isEnabled();
        for (const QString& name : clicks)
            dialog->findChild<QRadioButton*>(name)->setChecked(true);
        if (!accept)
        {
            dialog->reject();
            return int(QDialog::Rejected);
        }
        dialog->accept();
        return int(QDialog::Accepted);
    };
}

// The layout dialog left by RomRaider Paste of `text`, then OK.
modal_script::dialog_answer paste_romraider(const QString& text)
{
    return [text](QDialog* d)
    {
        // The clipboard is filled before the paste button is clicked, so the dialog reads this
        // text.
        QGuiApplication::clipboard()->setText(text);
        d->findChild<QPushButton*>("romraider_btn")->click();
        d->accept();
        return int(QDialog::Accepted);
    };
}

// Both axes hold the two labels 0 and 10, matching the 2x2 rows the tests fill in.
const table_axis x2 = axis({0, 10});
const table_axis y2 = axis({0, 10});
} // namespace

class tst_layout_change : public QObject, modal_fixture
{
    Q_OBJECT

private slots:
    void init() { open_modals(database::none); }
    void cleanup() { close_modals(); }

    void without_values_nothing_is_asked()
    {
        module_table m;
        // An empty table gets its new 3x4 layout without an Interpolation question, its cells stay
        // empty ("-"), and the default name follows the size.
        script_->on_dialog(lay_out(axis({1, 2, 3}), axis({1, 2, 3, 4})));
        click(m, "layout_btn");
        QCOMPARE(script_->seen(), QStringList{"Table Layout"});
        QCOMPARE(rows_of(table_of(m)), (QStringList{"- - -", "- - -", "- - -", "- - -"}));
        QCOMPARE(m.get_name(), QString("Untitled (3x4)"));
        QVERIFY(enabled(m, "undo_btn"));

        // Without an x axis, the table becomes a 2D table and is named as 1 by 12.
        script_->on_dialog(lay_out(table_axis(), axis({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})));
        click(m, "layout_btn");
        QCOMPARE(table_of(m).get_table_kind(), table_kind::table_2d);
        QCOMPARE(m.get_name(), QString("Untitled (1x12)"));

        // Undoing a layout names the table after the layout it returns to.
        click(m, "undo_btn");
        QCOMPARE(m.get_name(), QString("Untitled (3x4)"));
    }

    void cancelled_dialogs_change_nothing_data()
    {
        QTest::addColumn<bool>("layout_accepted");
        QTest::newRow("layout cancelled") << false;
        QTest::newRow("interpolation cancelled") << true;
    }

    void cancelled_dialogs_change_nothing()
    {
        QFETCH(bool, layout_accepted);
        module_table m;
        set_table(m, x2, y2, {"0 10", "20 30"});
        m.set_custom_name("Fuel");
        shown_question shown;
        if (layout_accepted)
        {
            // The layout is accepted but the Interpolation question is rejected, which must undo
            // the whole change.
            script_->on_dialog(lay_out(axis({0, 5, 10}), y2));
            script_->on_dialog(answer_question({}, false, &shown));
        }
        else
        {
            // Rejecting the Table Layout dialog ends the command before any question is asked.
            script_->on_dialog(reject_dialog());
        }
        click(m, "layout_btn");
        QCOMPARE(rows_of(table_of(m)), (QStringList{"0 10", "20 30"}));
        QVERIFY(table_of(m).get_x_axis().equals(x2));
        QCOMPARE(m.get_name(), QString("Fuel"));
        // Undo stays disabled, so no change was recorded either way.
        QVERIFY(!enabled(m, "undo_btn"));
    }

    void interpolation_offered_only_on_full_tables_data()
    {
        QTest::addColumn<table_axis>("x");
        QTest::addColumn<table_axis>("y");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("offered");
        QTest::newRow("complete 3D") << x2 << y2 << QStringList{"0 10", "20 30"} << true;
        // A single empty cell is enough to refuse interpolation.
        QTest::newRow("an empty cell") << x2 << y2 << QStringList{"0 -", "20 30"} << false;
        QTest::newRow("2D") << table_axis() << y2 << QStringList{"1", "2"} << false;
        QTest::newRow("one row") << x2 << axis({0}) << QStringList{"1 2"} << false;
        QTest::newRow("one column") << axis({0}) << y2 << QStringList{"1", "2"} << false;
    }

    void interpolation_offered_only_on_full_tables()
    {
        QFETCH(table_axis, x);
        QFETCH(table_axis, y);
        QFETCH(QStringList, rows);
        QFETCH(bool, offered);
        module_table m;
        set_table(m, x, y, rows);
        shown_question shown;
        // Every row changes y to three labels, so the question always opens, even for tables it
        // cannot interpolate.
        script_->on_dialog(lay_out(x, axis({0, 5, 10})));
        script_->on_dialog(answer_question({}, true, &shown));
        click(m, "layout_btn");
        QCOMPARE(script_->seen(), (QStringList{"Table Layout", "Interpolation"}));
        QCOMPARE(shown.warnings, offered ? 0 : 1);
        QCOMPARE(shown.interpolate_enabled, offered);
        // Accepted as shown: interpolated where offered, else cleared.
        QCOMPARE(table_of(m).has_any_value(), offered);
        // The new y axis has three labels, so the table has three rows whatever was answered.
        QCOMPARE(table_of(m).get_row_count(), 3);
    }

    void answers_are_carried_out_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("rows");
        // x grows from 0, 10 to 0, 5, 10, 20. The value at 5 is the midpoint, 5 and 25. At 20,
        // beyond the last old label, the default tail repeats the last values, 10 and 30.
        QTest::newRow("interpolate") << QStringList{} << QStringList{"0 5 10 10", "20 25 30 30"};
        // A Null tail leaves the column beyond the last old label empty instead.
        QTest::newRow("null tail") << QStringList{"zero_btn"} << QStringList{"0 5 10 -", "20 25 30 -"};
        // The nearest old label to 5 is taken as 10, so that column copies 10 and 30.
        QTest::newRow("nearest") << QStringList{"neighbour_btn"} << QStringList{"0 10 10 10", "20 30 30 30"};
        // Overwrite keeps the old cells in the first two columns by position and leaves the new
        // ones empty.
        QTest::newRow("overwrite") << QStringList{"overwrite_btn"} << QStringList{"0 10 - -", "20 30 - -"};
        QTest::newRow("clear") << QStringList{"clear_btn"} << QStringList{"- - - -", "- - - -"};
    }

    void answers_are_carried_out()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, rows);
        module_table m;
        set_table(m, x2, y2, {"0 10", "20 30"});
        shown_question shown;
        script_->on_dialog(lay_out(axis({0, 5, 10, 20}), y2));
        script_->on_dialog(answer_question(clicks, true, &shown));
        click(m, "layout_btn");
        QCOMPARE(rows_of(table_of(m)), rows);
        QCOMPARE(m.get_name(), QString("Untitled (4x2)"));

        click(m, "undo_btn");
        QCOMPARE(rows_of(table_of(m)), (QStringList{"0 10", "20 30"}));
        // Undo restores both the old cells and the size-based name.
        QCOMPARE(m.get_name(), QString("Untitled (2x2)"));
    }

    void a_custom_name_stays()
    {
        module_table m;
        set_table(m, x2, y2, {"0 10", "20 30"});
        // The rename dialog's text field is answered with "Boost".
        script_->on_answer("text", "Boost");
        click(m, "rename_btn");
        shown_question shown;
        script_->on_dialog(lay_out(axis({0, 5, 10}), y2));
        script_->on_dialog(answer_question({}, true, &shown));
        click(m, "layout_btn");
        QCOMPARE(m.get_name(), QString("Boost"));
        click(m, "undo_btn");
        QCOMPARE(m.get_name(), QString("Boost"));
    }

    // 1001 x 1001 is the first square layout above the 1,000,000 cells of a static table.
    void oversized_layout_is_refused_data()
    {
        QTest::addColumn<bool>("by_paste");
        QTest::addColumn<bool>("with_values");
        QTest::newRow("typed, over values") << false << true;
        QTest::newRow("RomRaider paste, empty table") << true << false;
    }

    void oversized_layout_is_refused()
    {
        QFETCH(bool, by_paste);
        QFETCH(bool, with_values);
        module_table m;
        set_table(m, x2, y2, with_values ? QStringList{"0 10", "20 30"} : QStringList{"- -", "- -"});
        m.set_custom_name("Fuel");
        // 1001 labels on both axes make 1001 × 1001, which is 1,002,001 cells.
        const QList<double> many = counting(1001);
        if (by_paste)
        {
            // The pasted text is a header line, then a tab-led row of the 1001 labels for x, then
            // one label per line for y.
            QStringList lines{"[Table3D]"};
            QStringList labels;
            for (double v : many)
                labels << QString::number(v);
            lines << "\t" + labels.join('\t');
            lines << labels;
            script_->on_dialog(paste_romraider(lines.join('\n')));
        }
        else
        {
            script_->on_dialog(lay_out(axis(many), axis(many)));
        }
        // The message box that refuses the layout is answered with OK.
        script_->on_dialog(press_button(QMessageBox::Ok));
        click(m, "layout_btn");

        QCOMPARE(script_->seen(), (QStringList{"Table Layout", "The layout has 1002001 cells; a static table "
                                                               "holds at most 1000000."}));
        QVERIFY(table_of(m).get_x_axis().equals(x2));
        QVERIFY(table_of(m).get_y_axis().equals(y2));
        // The refused layout leaves the cells, both axes, the name and Undo as they were before.
        QCOMPARE(rows_of(table_of(m)),
                 with_values ? (QStringList{"0 10", "20 30"}) : (QStringList{"- -", "- -"}));
        QCOMPARE(m.get_name(), QString("Fuel"));
        QVERIFY(!enabled(m, "undo_btn"));
    }

    // Precision counts as a change of the layout, a name alone does not, except over
    // logs, where names pick the columns a lookup reads.
    void what_counts_as_a_change_data()
    {
        QTest::addColumn<bool>("with_logs");
        QTest::addColumn<table_axis>("new_x");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("x_name");
        // Only the precision of the rpm axis changes, to 1, and that alone opens the question.
        QTest::newRow("precision") << false << axis({0, 10}, "rpm", 1) << true << "rpm";
        QTest::newRow("name only") << false << axis({0, 10}, "load") << false << "rpm";
        // With a log attached, renaming x to load is kept without a question and without an undo
        // step.
        QTest::newRow("name only, over logs") << true << axis({0, 10}, "load") << false << "load";
    }

    void what_counts_as_a_change()
    {
        QFETCH(bool, with_logs);
        QFETCH(table_axis, new_x);
        QFETCH(bool, asked);
        QFETCH(QString, x_name);
        zmdatalog log;
        // A module with one data log, so that axis names decide which log columns a lookup reads.
        module_table m(with_logs ? QList<zmdatalog*>{&log} : QList<zmdatalog*>{});
        set_table(m, axis({0, 10}, "rpm"), y2, {"0 10", "20 30"});
        shown_question shown;
        script_->on_dialog(lay_out(new_x, y2));
        if (asked)
            script_->on_dialog(answer_question({"overwrite_btn"}, true, &shown));
        click(m, "layout_btn");
        QCOMPARE(table_of(m).get_x_axis_name(), x_name);
        QCOMPARE(table_of(m).get_x_axis().precision, new_x.precision);
        QCOMPARE(rows_of(table_of(m)), (QStringList{"0 10", "20 30"}));
        QCOMPARE(enabled(m, "undo_btn"), asked);
        // Without a recorded change, the module keeps its untouched default name rather than a
        // size-based one.
        QCOMPARE(m.get_name(), QString(asked ? "Untitled (2x2)" : "Untitled Table"));
    }
};

QTEST_MAIN(tst_layout_change)
#include "tst_layout_change.moc"
