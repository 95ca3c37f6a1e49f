/*
 * Qt Test suite that drives the dynamic-column editor and the lookup table dialog through their
 * child widgets, found by object name, and checks both what the widgets show and what ends up in
 * the edited column list. Any modal the dialogs open is answered by a script queued on `script_`
 * before the click that opens it, because that click blocks inside the modal's exec until the
 * answer runs. The helpers `choose` and `work_lookup` are such answers: they work the picker or
 * the lookup dialog as a user would and return its result. Each test builds its columns in
 * `columns_` and hands the dialog a pointer to it, so edits land there directly. `init` loads a
 * fresh three-column log and empties the list; `cleanup` closes any modals before releasing the
 * log.
 */
#include "datalogmodule/dynamic_col_dialog.h"
#include "datalogmodule/table_dialog.h"
#include "datalogs/dyncol_list.h"
#include "datalogs/zmdatalog.h"
#include "largest_records.h"
#include "layout_answer.h"
#include "log_fixture.h"
#include "long_name.h"
#include "modal_fixture.h"
#include "seams/budgets.h"
#include "store/settings_record.h"
#include "tablemodules/module_table.h"
#include "tables/interpolation_choice.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace
{
// Looks a child up by object name; in builds with asserts a missing name stops the run right here
// instead of failing later on a null pointer.
template <typename T> T* part(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(name);
    Q_ASSERT_X(widget, "part", name);
    return widget;
}

// Collects the row texts in display order, so comparisons check both the contents of a list and
// their order.
QStringList entries(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Waits until the window is actually exposed; the focus and Return-key tests need a mapped window.
void show(QWidget& widget)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

// Checks that the button is enabled before clicking, because a click on a disabled button does
// nothing and the test would otherwise fail later at a less telling comparison.
void click(QWidget& parent, const char* name)
{
    QPushButton* button = part<QPushButton>(parent, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The dialogs react to the selection, so this confirms that setting the current row really
// selected it.
void select_row(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    QVERIFY(list->item(row)->isSelected());
}

// Axis values step by 1000 from zero; for example, count 3 gives 0, 1000, 2000.
table_axis axis_of(const QString& name, int count)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(1000.0 * i);
    return table_axis(name, 0, values);
}

// An 8x6 table over RPM and Load with every cell set.
zmtable rpm_load_table()
{
    zmtable table;
    // Columns run over the 8 RPM points and rows over the 6 Load points. Each cell holds
    // 10*row+column, so row 2, column 5 holds 25.
    table.set_axes(axis_of("RPM", 8), axis_of("Load", 6), interpolation_choice::clear_all, 0);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c)
            table.set_cell_value(10 * r + c, r, c);
    return table;
}

// Gathers the cell texts row by row, so two tables compare equal when every cell shows the same
// text.
QStringList cells_of(const zmtablemodel& table)
{
    QStringList cells;
    for (int r = 0; r < table.get_row_count(); ++r)
        for (int c = 0; c < table.get_column_count(); ++c)
            cells.append(table.get_cell_text(r, c));
    return cells;
}

// The parser's message for `equation` over a column with `variables` column variables.
QString parser_message(int variables, const QString& equation)
{
    // Builds a throwaway column with the same variable count so that the expected status text
    // comes from the parser itself rather than being written into the tests.
    dyncol_column column;
    for (int i = 0; i < variables; ++i)
        column.add_column_variable("RPM");
    column.set_equation(equation);
    return column.get_error();
}

// Chooses `name` in the column picker as a user would: its row, then OK.
modal_script::dialog_answer choose(const QString& name, QString* title = nullptr,
                                   QStringList* offered = nullptr)
{
    // Runs while the picker is modal. It records the title and the offered names before choosing
    // anything. If the name is absent it rejects the picker, so the caller sees a cancel instead
    // of a picker left open.
    return [=](QDialog* dialog)
    {
        if (title)
            *title = dialog->windowTitle();
        auto* list = dialog->findChild<QListWidget*>("element_list");
        if (offered)
            *offered = entries(list);
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
        {
            dialog->reject();
            return int(QDialog::Rejected);
        }
        list->setCurrentItem(found.first());
        QTest::mouseClick(dialog->findChild<QPushButton*>("ok_btn"), Qt::LeftButton);
        return dialog->result();
    };
}

// Returns the first button whose text matches exactly, or nullptr when there is none; the lookup
// dialog's OK and Cancel are found this way rather than by object name.
QPushButton* button_with_text(QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// What a lookup dialog showed when it opened.
struct shown_lookup
{
    // Each field is filled from the dialog before `work` runs, so the struct holds the opening
    // state and not the state after the test's own clicks.
    bool ok_enabled = true;
    QStringList checked; // checked mode and tail buttons
    QStringList cells;
    QString x_name;
};

// The lookup dialog as a user works it: looks, runs `work` on it, then presses OK
// once it is offered.
modal_script::dialog_answer work_lookup(std::function<void(table_dialog&)> work, shown_lookup* shown)
{
    // Any modal that is not a table_dialog is rejected. The dialog is shown and exposed first so
    // that clicks and the polled OK state behave as they would on screen.
    return [=](QDialog* d)
    {
        auto* dialog = qobject_cast<table_dialog*>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            return int(QDialog::Rejected);
        auto* module = dialog->findChild<module_table*>();
        shown->ok_enabled = button_with_text(*dialog, "OK")->isEnabled();
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isCheckable() && button->isChecked())
                shown->checked.append(button->objectName());
        shown->cells = cells_of(*module->get_model());
        shown->x_name = module->get_model()->get_x_axis_name();
        work(*dialog);
        QPushButton* ok = button_with_text(*dialog, "OK");
        // OK may become enabled only after the model signals a new layout, so this polls for it
        // rather than clicking at once; if it never enables, the answer reports a reject.
        if (!QTest::qWaitFor([ok] { return ok->isEnabled(); }))
            return int(QDialog::Rejected);
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog->result();
    };
}

} // namespace

// Each private slot is one test. The answers queued on `script_` are used by the modals that the
// next click opens.
class tst_dynamic_col_dialog : public QObject, modal_fixture
{
    Q_OBJECT

    std::unique_ptr<zmdatalog> log_;
    // Passed to every dialog by pointer and edited in place; tests read it back to see what a Save
    // would keep.
    dyncol_list columns_;

    QList<zmdatalog*> logs() const { return {log_.get()}; }

private slots:
    void init()
    {
        open_modals(database::none);
        // Two rows under the columns RPM, MAP and Load; these are the names the column picker
        // offers in most tests.
        log_ = load_log("RPM,MAP,Load\n1000,50,20\n2000,80,40\n");
        // Reset so that no columns carry over from an earlier test.
        columns_ = dyncol_list();
    }

    void cleanup()
    {
        close_modals();
        log_.reset();
    }

    void form_and_offered_columns()
    {
        // Two logs whose names overlap and differ only in case. The picker is expected to merge
        // them, list "A" once, and sort capitals first: A, B, a, c.
        const auto first = load_log("B,a,A\n1,2,3\n");
        const auto second = load_log("A,c\n4,5\n");
        columns_.append_column(dyncol_column("Boost"));
        dynamic_col_dialog dialog({first.get(), second.get()}, &columns_);
        QCOMPARE(dialog.windowTitle(), QString("Dynamic Columns"));
        QCOMPARE(dialog.size(), QSize(845, 702));
        QCOMPARE(part<QLabel>(dialog, "eq_err")->text(), QString("TextLabel"));
        // The editing pane stays disabled until a column is selected.
        QVERIFY(!part<QScrollArea>(dialog, "scrollArea")->isEnabled());
        // No button may be a default, so pressing Return in an editor cannot trigger one.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));

        select_row(part<QListWidget>(dialog, "col_list"), 0);
        QString title;
        QStringList offered;
        script_->on_dialog(choose("a", &title, &offered));
        click(dialog, "add_column_btn");
        QCOMPARE(title, QString("Select Log Column"));
        QCOMPARE(offered, (QStringList{"A", "B", "a", "c"}));
        // The first variable of a column gets the letter A and is shown as "letter = source".
        QCOMPARE(entries(part<QListWidget>(dialog, "var_list")), QStringList{"A = a"});
    }

    void add_appends_unselected_columns()
    {
        columns_.append_column(dyncol_column("Sum"));
        dynamic_col_dialog dialog(logs(), &columns_);
        auto* col_list = part<QListWidget>(dialog, "col_list");
        auto* pane = part<QScrollArea>(dialog, "scrollArea");
        select_row(col_list, 0);
        QVERIFY(pane->isEnabled());

        // Three prompts are answered with a name, an empty text and a null answer. The expected
        // list "Sum", "Boost", "" shows that the empty name still adds a row while the null answer
        // adds none, which the count of 3 confirms.
        script_->on_answer("text", "Boost");
        click(dialog, "add_btn");
        script_->on_answer("text", "");
        click(dialog, "add_btn");
        script_->on_answer("text", QVariant());
        click(dialog, "add_btn");
        QCOMPARE(script_->seen(), (QStringList{"Enter name", "Enter name", "Enter name"}));
        QCOMPARE(script_->text_presets(), (QStringList{"", "", ""}));

        // Adding appends after the existing column and leaves nothing selected, so the pane goes
        // back to disabled.
        QCOMPARE(entries(col_list), (QStringList{"Sum", "Boost", ""}));
        QCOMPARE(columns_.get_count(), 3);
        QVERIFY(col_list->selectedItems().isEmpty());
        QVERIFY(!pane->isEnabled());

        select_row(col_list, 1);
        QVERIFY(pane->isEnabled());
        QCOMPARE(part<QLineEdit>(dialog, "equation_box")->text(), QString());
        // A fresh column has an empty equation, which reports "OK", in place of the placeholder
        // text the label holds before any selection.
        QCOMPARE(part<QLabel>(dialog, "eq_err")->text(), QString("OK"));
        QCOMPARE(part<QListWidget>(dialog, "var_list")->count(), 0);
    }

    // The stored list is read back only up to the cap.
    void add_stops_at_the_cap()
    {
        // Fills the list to one below the cap. The single add made below reaches it, after which
        // Add disables and explains why in its tooltip.
        for (int i = 1; i < budgets::dyncol_columns; ++i)
            columns_.append_column(dyncol_column(QString::number(i)));
        dynamic_col_dialog dialog(logs(), &columns_);
        auto* add = part<QPushButton>(dialog, "add_btn");
        QCOMPARE(add->toolTip(), QString());
        script_->on_answer("text", "Last");
        click(dialog, "add_btn");
        QVERIFY(!add->isEnabled());
        QCOMPARE(add->toolTip(), QString("At most 1000 dynamic columns can be defined."));
        dyncol_list read;
        // A round trip through the stored record reads back all columns at the cap without
        // reporting a cut.
        read.from_record(columns_.to_record());
        QVERIFY(!read.was_cut());
        QCOMPARE(read.get_count(), budgets::dyncol_columns);

        select_row(part<QListWidget>(dialog, "col_list"), 0);
        // Deleting one column drops below the cap, which re-enables Add and clears its tooltip.
        click(dialog, "delete_btn");
        QVERIFY(add->isEnabled());
        QCOMPARE(add->toolTip(), QString());
    }

    void long_names_are_cut_in_the_lists()
    {
        // Both lists show the shortened form of a long name, while the stored column keeps its
        // full name.
        dyncol_column column(long_name("Boost"));
        column.add_column_variable(long_name("RPM"));
        columns_.append_column(column);
        dynamic_col_dialog dialog(logs(), &columns_);
        auto* col_list = part<QListWidget>(dialog, "col_list");
        QCOMPARE(entries(col_list), QStringList{cut_name(long_name("Boost"))});
        select_row(col_list, 0);
        QCOMPARE(entries(part<QListWidget>(dialog, "var_list")),
                 QStringList{"A = " + cut_name(long_name("RPM"))});
        QCOMPARE(columns_.get_column(0)->get_name(), long_name("Boost"));
    }

    void equation_status_follows_each_keystroke_data()
    {
        // Each row types an equation one key at a time; `with_lookup` decides whether a second
        // variable, B, exists.
        QTest::addColumn<bool>("with_lookup");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status");
        QTest::newRow("both letters") << true << "A*2+B"
                                      << "OK";
        QTest::newRow("open bracket") << true << "A*(" << parser_message(2, "A*(");
        QTest::newRow("letter without variable") << false << "A+B" << parser_message(1, "A+B");
    }
    void equation_status_follows_each_keystroke()
    {
        QFETCH(bool, with_lookup);
        QFETCH(QString, typed);
        QFETCH(QString, status);
        dyncol_column column("Load");
        column.add_column_variable("RPM");
        if (with_lookup)
            column.add_lookup_variable(rpm_load_table(), {lookup_mode::linear, lookup_tail::flat});
        columns_.append_column(column);
        dynamic_col_dialog dialog(logs(), &columns_);
        select_row(part<QListWidget>(dialog, "col_list"), 0);
        const QStringList shown_variables =
            with_lookup ? QStringList{"A = RPM", "B = 8x6 vs RPM vs Load"} : QStringList{"A = RPM"};
        QCOMPARE(entries(part<QListWidget>(dialog, "var_list")), shown_variables);

        auto* box = part<QLineEdit>(dialog, "equation_box");
        auto* status_label = part<QLabel>(dialog, "eq_err");
        QStringList statuses;
        // The status is read after every key, so the test checks that it updates on each keystroke
        // and not only at the end.
        for (const QChar c : typed)
        {
            QTest::keyClick(box, c.toLatin1());
            statuses.append(status_label->text());
        }
        QCOMPARE(statuses.last(), status);
        QCOMPARE(statuses.first(), QString("OK")); // "A" alone compiles
        QCOMPARE(columns_.get_column(0)->get_equation(), typed);
        // The stored error is empty when the status reads "OK"; otherwise it is the parser's
        // message.
        QCOMPARE(columns_.get_column(0)->get_error(), status == "OK" ? QString() : status);
    }

    void variables_added_edited_and_removed()
    {
        dyncol_column column("Load");
        column.add_column_variable("RPM");
        column.set_equation("A+B");
        columns_.append_column(column);
        dynamic_col_dialog dialog(logs(), &columns_);
        select_row(part<QListWidget>(dialog, "col_list"), 0);
        auto* var_list = part<QListWidget>(dialog, "var_list");
        auto* status = part<QLabel>(dialog, "eq_err");
        // With only A bound, "A+B" cannot compile. Adding MAP below binds B, and the status turns
        // to "OK".
        QCOMPARE(status->text(), parser_message(1, "A+B"));

        script_->on_dialog(choose("MAP"));
        click(dialog, "add_column_btn");
        QCOMPARE(entries(var_list), (QStringList{"A = RPM", "B = MAP"}));
        QCOMPARE(status->text(), QString("OK"));

        // Cancelling the picker changes nothing.
        script_->on_dialog(reject_dialog());
        click(dialog, "add_column_btn");
        QCOMPARE(columns_.get_column(0)->get_variables().size(), 2);

        // After an edit the variable selection is cleared, so Edit and Delete disable until a
        // variable is chosen again.
        select_row(var_list, 1);
        script_->on_dialog(choose("Load"));
        click(dialog, "edit_btn");
        QCOMPARE(entries(var_list), (QStringList{"A = RPM", "B = Load"}));
        QVERIFY(!part<QPushButton>(dialog, "edit_btn")->isEnabled());
        QVERIFY(!part<QPushButton>(dialog, "delete_btn_2")->isEnabled());

        select_row(var_list, 0);
        // Deleting A shifts Load up to A. The equation text is left unchanged, so B is unbound
        // again and the error returns.
        click(dialog, "delete_btn_2");
        QCOMPARE(entries(var_list), QStringList{"A = Load"});
        QCOMPARE(part<QLineEdit>(dialog, "equation_box")->text(), QString("A+B"));
        QCOMPARE(status->text(), parser_message(1, "A+B"));
        QCOMPARE(columns_.get_column(0)->get_variables().first().get_sources(), QStringList{"Load"});
        QVERIFY(!part<QPushButton>(dialog, "delete_btn_2")->isEnabled());
    }

    void variable_buttons_without_selected_variable_do_nothing()
    {
        dyncol_column column("Load");
        column.add_column_variable("RPM");
        columns_.append_column(column);
        dynamic_col_dialog dialog(logs(), &columns_);
        select_row(part<QListWidget>(dialog, "col_list"), 0);
        QVERIFY(!part<QPushButton>(dialog, "edit_btn")->isEnabled());
        QVERIFY(!part<QPushButton>(dialog, "delete_btn_2")->isEnabled());
        // Calls the slots directly, around the disabled buttons. With no variable selected both
        // must leave the column unchanged; invokeMethod returns true once the slot is found and
        // run.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "on_edit_btn_clicked"));
        QVERIFY(QMetaObject::invokeMethod(&dialog, "on_delete_btn_2_clicked"));
        QCOMPARE(columns_.get_column(0)->get_variables().size(), 1);
        QCOMPARE(entries(part<QListWidget>(dialog, "var_list")), QStringList{"A = RPM"});
    }

    void deleting_a_column_empties_the_selection()
    {
        // Deletes the middle column so that "Third", which carries the equation "1+2", moves to
        // index 1.
        for (const char* name : {"First", "Second", "Third"})
            columns_.append_column(dyncol_column(name));
        columns_.get_column(2)->set_equation("1+2");
        dynamic_col_dialog dialog(logs(), &columns_);
        auto* col_list = part<QListWidget>(dialog, "col_list");
        select_row(col_list, 1);
        click(dialog, "delete_btn");
        QCOMPARE(entries(col_list), (QStringList{"First", "Third"}));
        QVERIFY(col_list->selectedItems().isEmpty());
        QVERIFY(!part<QScrollArea>(dialog, "scrollArea")->isEnabled());
        QCOMPARE(columns_.get_count(), 2);
        QCOMPARE(columns_.get_column(1)->get_equation(), QString("1+2"));

        // The column now in the deleted one's place is edited, not a stale one.
        select_row(col_list, 1);
        QCOMPARE(part<QLineEdit>(dialog, "equation_box")->text(), QString("1+2"));
        QTest::keyClick(part<QLineEdit>(dialog, "equation_box"), '3');
        QCOMPARE(columns_.get_column(1)->get_equation(), QString("1+23"));
        QCOMPARE(columns_.get_column(0)->get_equation(), QString());
    }

    void return_in_the_equation_presses_nothing()
    {
        columns_.append_column(dyncol_column("Load"));
        dynamic_col_dialog dialog(logs(), &columns_);
        show(dialog);
        select_row(part<QListWidget>(dialog, "col_list"), 0);
        auto* box = part<QLineEdit>(dialog, "equation_box");
        // Both Return and keypad Enter are sent; the dialog stays open and the equation keeps
        // exactly the typed text.
        box->setFocus();
        QTest::keyClicks(box, "2*3");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QCOMPARE(columns_.get_count(), 1);
        QCOMPARE(columns_.get_column(0)->get_equation(), QString("2*3"));
    }

    void save_accepts_and_cancel_rejects()
    {
        // Both dialogs edit the same empty list; only the button used decides the result.
        dynamic_col_dialog saved(logs(), &columns_);
        click(saved, "save_btn");
        QCOMPARE(saved.result(), int(QDialog::Accepted));
        dynamic_col_dialog cancelled(logs(), &columns_);
        click(cancelled, "cancel_btn");
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    }

    // Lookup tables over what one stored list reads back: Save says so and stays open.
    void save_refuses_lookups_past_the_cell_budget()
    {
        // Each lookup holds 1000 x 600 = 600000 cells, so the two hold 1200000, which is over the
        // 1000000 that the message names.
        zmtable big;
        QVERIFY(big.set_axes(table_axis("RPM", 0, counting(1000)), table_axis("Load", 0, counting(600)),
                             interpolation_choice::clear_all, 0));
        dyncol_column column("Wide");
        column.add_lookup_variable(big, lookup_config());
        column.add_lookup_variable(big, lookup_config());
        columns_.append_column(column);
        dynamic_col_dialog dialog(logs(), &columns_);
        // The warning is answered with Ok. The result stays 0 because Save neither accepted nor
        // rejected, and the dialog stays open.
        script_->on_dialog(press_button(QMessageBox::Ok));
        click(dialog, "save_btn");
        QCOMPARE(script_->seen(),
                 QStringList{"The lookup tables hold 1200000 cells; the dynamic columns hold at most "
                             "1000000.\nNothing was saved."});
        QCOMPARE(dialog.result(), 0);

        // With one lookup left, 600000 cells fit, and the same Save now accepts.
        columns_.get_column(0)->remove_variable(1);
        click(dialog, "save_btn");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void new_lookup_laid_out_over_log_columns()
    {
        columns_.append_column(dyncol_column("VE"));
        dynamic_col_dialog dialog(logs(), &columns_);
        select_row(part<QListWidget>(dialog, "col_list"), 0);

        shown_lookup shown;
        // Inside the lookup dialog, a further answer is queued for the layout dialog that
        // layout_btn opens. The mode is then switched to neighbour, which is stored as
        // lookup_mode::nearest.
        script_->on_dialog(work_lookup(
            [this](table_dialog& lookup)
            {
                script_->on_dialog(lay_out(axis_of("RPM", 8), axis_of("Load", 6)));
                click(lookup, "layout_btn");
                click(lookup, "mode_neighbour");
            },
            &shown));
        click(dialog, "add_lookup_btn");

        // A new lookup starts with no layout, so OK is off on opening; the default settings are
        // linear and flat.
        QVERIFY(!shown.ok_enabled);
        QCOMPARE(shown.checked, (QStringList{"mode_linear", "tail_flat"}));
        QCOMPARE(entries(part<QListWidget>(dialog, "var_list")), QStringList{"A = 8x6 vs RPM vs Load"});
        const dyncol_variable& added = columns_.get_column(0)->get_variables().first();
        // The sources are the x-axis name followed by the y-axis name.
        QCOMPARE(added.get_sources(), (QStringList{"RPM", "Load"}));
        QVERIFY(added.get_lookup_config() == (lookup_config{lookup_mode::nearest, lookup_tail::flat}));
    }

    void editing_a_lookup_shows_its_table_and_settings()
    {
        dyncol_column column("VE");
        column.add_lookup_variable(rpm_load_table(), {lookup_mode::nearest, lookup_tail::extrapolate});
        columns_.append_column(column);
        dynamic_col_dialog dialog(logs(), &columns_);
        select_row(part<QListWidget>(dialog, "col_list"), 0);
        select_row(part<QListWidget>(dialog, "var_list"), 0);

        // Cancelled: nothing changes.
        script_->on_dialog(reject_dialog());
        click(dialog, "edit_btn");

        shown_lookup shown;
        script_->on_dialog(work_lookup([](table_dialog& lookup) { click(lookup, "tail_null"); }, &shown));
        // Edit works only while a variable is selected, so the variable is selected again before
        // the second edit.
        select_row(part<QListWidget>(dialog, "var_list"), 0);
        click(dialog, "edit_btn");

        QVERIFY(shown.ok_enabled);
        // The stored nearest and extrapolate settings show as the neighbour and continue buttons.
        // Clicking tail_null changes only the tail setting; the mode and all cells stay as they
        // were.
        QCOMPARE(shown.checked, (QStringList{"mode_neighbour", "tail_continue"}));
        QCOMPARE(shown.cells, cells_of(rpm_load_table()));
        QCOMPARE(shown.x_name, QString("RPM"));
        const dyncol_variable& edited = columns_.get_column(0)->get_variables().first();
        QVERIFY(edited.get_lookup_config() == (lookup_config{lookup_mode::nearest, lookup_tail::null_value}));
        QCOMPARE(cells_of(edited.get_table()), cells_of(rpm_load_table()));
        QCOMPARE(entries(part<QListWidget>(dialog, "var_list")), QStringList{"A = 8x6 vs RPM vs Load"});
    }

    void lookup_dialog_form()
    {
        // With no table given, the dialog has no layout and OK starts disabled.
        table_dialog dialog(logs(), nullptr, {lookup_mode::linear, lookup_tail::flat});
        QVERIFY(!dialog.parent());
        QCOMPARE(dialog.size(), QSize(800, 600));
        QVERIFY(dialog.findChild<module_table*>());
        QVERIFY(button_with_text(dialog, "OK"));
        QVERIFY(!button_with_text(dialog, "OK")->isEnabled());
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
        QTest::mouseClick(button_with_text(dialog, "Cancel"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void lookup_ok_rechecks_a_layout_just_lost()
    {
        const zmtable table = rpm_load_table();
        table_dialog dialog(logs(), &table, {lookup_mode::linear, lookup_tail::flat});
        show(dialog);
        QPushButton* ok = button_with_text(dialog, "OK");
        QVERIFY(ok->isEnabled());
        // Clears the model's axes directly. OK stays enabled until the model signals, and a click
        // at that moment must check the layout again and refuse: the dialog stays open, its result
        // is unchanged and OK turns off.
        auto* model = static_cast<zmtable*>(dialog.findChild<module_table*>()->get_model());
        model->set_axes(table_axis(), table_axis(), interpolation_choice::clear_all, 0);
        QVERIFY(ok->isEnabled()); // the model has not signalled yet
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!ok->isEnabled());

        // A new 3x2 layout re-enables OK once the signal is handled. The accepted table then has 3
        // columns and its y-axis is MAP.
        model->set_axes(axis_of("RPM", 3), axis_of("MAP", 2), interpolation_choice::clear_all, 0);
        QTRY_VERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.get_table().get_column_count(), 3);
        QCOMPARE(dialog.get_table().get_y_axis_name(), QString("MAP"));
    }

    void return_in_the_calc_entry_opens_nothing()
    {
        const zmtable table = rpm_load_table();
        table_dialog dialog(logs(), &table, {lookup_mode::linear, lookup_tail::flat});
        show(dialog);
        // Pressing Return in the calculator entry must neither accept the dialog nor open
        // anything.
        auto* entry = part<QLineEdit>(dialog, "lineEdit");
        entry->setFocus();
        QTest::keyClicks(entry, "5");
        QTest::keyClick(entry, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

// Creates the application object and runs each private slot as a test; the moc include is needed
// because the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(tst_dynamic_col_dialog)
#include "tst_dynamic_col_dialog.moc"
