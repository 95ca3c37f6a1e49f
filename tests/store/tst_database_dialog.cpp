/*
 * Tests the database browser dialog, which lists the stored settings records of one table and lets
 * the user load, save, replace, delete, copy or paste them. Before each test, three rows are
 * inserted into the COLORSCALE table out of name order, and their ids are kept in list order. Each
 * test builds a database_dialog for that table with a record to save, finds its widgets by object
 * name and drives them with QTest key and mouse events. It then checks the list rows, the
 * selection, the enabled buttons, the result record and what the table holds afterwards. Tests
 * that expect a prompt or message create a modal_script and set its answers before the click that
 * raises it, and the fixture closes its modal handling in cleanup.
 */
#include "long_name.h"
#include "modal_fixture.h"
#include "shown_rows.h"
#include "store/database.h"
#include "store/database_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace
{
// The table name is passed to every dialog, and the tests expect it back as the tag of loaded and
// pasted records.
const QString table = "COLORSCALE";

// Builds a record that holds one value under "N"; the tests read that value to tell rows apart
// after a load, paste or replace.
settings_record make_record(const QString& name, int value)
{
    settings_record record;
    record.name = name;
    record.set_value("N", value);
    return record;
}

// Each pointer is whatever findChild returns for one object name, so it is null if the dialog has
// no child by that name.
struct browser_parts
{
    QLineEdit* search;
    QListWidget* list;
    QPushButton* load;
    QPushButton* remove;
    QPushButton* replace;
    QPushButton* save;
    QPushButton* copy;
    QPushButton* paste;
    QPushButton* cancel;
};

// Looks up widgets by the object names the dialog gives them, so renaming a widget in the dialog
// breaks every test that reads these parts.
browser_parts parts_of(QDialog* dialog)
{
    auto button = [dialog](const char* name) { return dialog->findChild<QPushButton*>(name); };
    return {dialog->findChild<QLineEdit*>("text_entry"),
            dialog->findChild<QListWidget*>("db_list"),
            button("load_btn"),
            button("delete_btn"),
            button("replace_btn"),
            button("save_btn"),
            button("copy_btn"),
            button("paste_btn"),
            button("cancel_btn")};
}

// Enabled buttons as letters: Load, Delete, Replace, Save, Copy, Paste, Cancel.
QString enabled_buttons(const browser_parts& ui)
{
    QString letters;
    const QList<QPair<QPushButton*, char>> buttons{{ui.load, 'L'},  {ui.remove, 'D'}, {ui.replace, 'R'},
                                                   {ui.save, 'S'},  {ui.copy, 'C'},   {ui.paste, 'P'},
                                                   {ui.cancel, 'X'}};
    // The list order fixes the order of letters, so all seven enabled gives "LDRSCPX", and only
    // Paste and Cancel enabled gives "PX".
    for (const auto& [button, letter] : buttons)
        if (button->isEnabled())
            letters += QLatin1Char(letter);
    return letters;
}

// The list uses SingleSelection, so this holds either no name or exactly one.
QStringList selected_rows(QListWidget* list)
{
    QStringList rows;
    for (QListWidgetItem* item : list->selectedItems())
        rows << item->text();
    return rows;
}

// The tests expect these names in name order, although the rows were inserted out of order, so
// load_records returns rows sorted by name.
QStringList stored_names()
{
    QStringList names;
    for (const settings_record& record : load_records(table))
        names << record.name;
    return names;
}

// Lists under a memory budget, which leaves out rows that do not fit, so a name missing here means
// that row had no room.
QStringList names_of_listing(qint64 budget)
{
    QStringList names;
    for (const settings_record& record : load_records(table, budget))
        names << record.name;
    return names;
}

// Returns the first row with exactly this name, or a default record (id -1, not valid) when no row
// matches.
settings_record stored(const QString& name)
{
    for (const settings_record& record : load_records(table))
        if (record.name == name)
            return record;
    return {};
}

// The name must be listed exactly once or more, because first() is called on the match list
// without a check. The row is selected without clearing any earlier selection.
void select_row(QListWidget* list, const QString& name)
{
    list->findItems(name, Qt::MatchExactly).first()->setSelected(true);
}

// Key clicks, focus changes and clicks at viewport coordinates need an exposed window; tests that
// only click buttons skip this.
void show_and_wait(QDialog* dialog)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
}
} // namespace

// Each test answers its own modals; the fixture's script beneath fails any other.
class tst_database_dialog : public QObject, modal_fixture
{
    Q_OBJECT

    QList<int> ids_; // of the three fixture rows, in list order

private slots:
    void init()
    {
        // Opens the fixture's modal handling before any dialog exists; cleanup closes it after
        // every test function.
        open_modals();
        ids_.clear();
        // Stored out of order: the list shows them by name.
        for (const auto& [name, value] :
             QList<QPair<QString, int>>{{"Lambda wot", 3}, {"Boost high", 1}, {"Lambda idle", 2}})
            ids_ << insert_record(table, make_record(name, value));
        // insert_record returned ids in insertion order (wot, Boost, idle). Reordering them to
        // Boost high, Lambda idle, Lambda wot makes ids_[i] the id of list row i, so ids_[2] is
        // Lambda wot.
        ids_ = {ids_[1], ids_[2], ids_[0]};
        // Empties the clipboard so a paste never picks up a record copied in an earlier test.
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { close_modals(); }

    void form()
    {
        // A default record means there is nothing to save; this test checks only static properties
        // of the form.
        database_dialog dialog(table, settings_record());
        const browser_parts ui = parts_of(&dialog);
        QCOMPARE(dialog.windowTitle(), table);
        QCOMPARE(dialog.size(), QSize(298, 531));
        QCOMPARE(ui.search->placeholderText(), QString("Enter search term..."));
        QCOMPARE(ui.list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(ui.load->isDefault());
        QCOMPARE(ui.save->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(ui.copy->shortcut(), QKeySequence("Ctrl+C"));
        QCOMPARE(ui.paste->shortcut(), QKeySequence("Ctrl+V"));
        QCOMPARE(ui.cancel->shortcut(), QKeySequence("Esc"));
        QCOMPARE(ui.paste->toolTip(),
                 QString("<html><head/><body><p>Paste a table from the clipboard. If the data is invalid, "
                         "nothing will happen.  If it is valid it will be loaded.</p></body></html>"));
        QCOMPARE(ui.copy->toolTip(),
                 QString("<html><head/><body><p>Copy the selected item, or if nothing is selected the "
                         "original item, to the clipboard to be shared with others via copy/paste.</p>"
                         "</body></html>"));
    }

    void opening_states_data()
    {
        QTest::addColumn<bool>("valid");
        // A stored_row value of 1 gives the record the id of Lambda idle. The dialog then opens
        // with that row selected.
        QTest::addColumn<int>("stored_row"); // the record to save's id is that row's, -1: a new record
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("enabled");
        // With no valid record and no selection, only Paste and Cancel are enabled. A valid record
        // adds Replace, Save and Copy, and a selected row adds Load and Delete.
        QTest::newRow("nothing to save") << false << -1 << QStringList() << "PX";
        QTest::newRow("new record") << true << -1 << QStringList() << "RSCPX";
        QTest::newRow("loaded earlier") << true << 1 << QStringList{"Lambda idle"} << "LDRSCPX";
    }
    void opening_states()
    {
        QFETCH(bool, valid);
        QFETCH(int, stored_row);
        QFETCH(QStringList, selected);
        QFETCH(QString, enabled);
        // A default settings_record is not valid. That is what disables Replace and Save in the
        // "nothing to save" row.
        settings_record to_save = valid ? make_record("Mine", 9) : settings_record();
        if (stored_row != -1)
            to_save.id = ids_[stored_row];
        database_dialog dialog(table, to_save);
        const browser_parts ui = parts_of(&dialog);
        // The order is by name in every case, whichever record is passed in.
        QCOMPARE(shown_rows(ui.list), (QStringList{"Boost high", "Lambda idle", "Lambda wot"}));
        QCOMPARE(selected_rows(ui.list), selected);
        QCOMPARE(enabled_buttons(ui), enabled);

        // Selecting a row enables Load, Delete and Copy; Replace needs a record to save.
        ui.list->clearSelection();
        // Clearing the selection first makes sure only Lambda wot is selected when the buttons are
        // counted.
        select_row(ui.list, "Lambda wot");
        // Replace stays off when there is no valid record to save. Copy is on either way, because
        // a selected row can be copied.
        QCOMPARE(enabled_buttons(ui), valid ? QString("LDRSCPX") : QString("LDCPX"));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("chosen");
        // The search text is split into words, and each word must occur in the name, ignoring
        // case. The first shown row is then selected, e.g. "LAMBDA" shows both Lambda rows and
        // selects Lambda idle.
        QTest::newRow("one word, any case")
            << "LAMBDA" << QStringList{"Lambda idle", "Lambda wot"} << "Lambda idle";
        QTest::newRow("words in any order") << "wot lam" << QStringList{"Lambda wot"} << "Lambda wot";
        QTest::newRow("blanks only") << "  " << QStringList{"Boost high", "Lambda idle", "Lambda wot"}
                                     << "Boost high";
        // "lambda boost" matches no name because no name contains both words. The list is empty,
        // nothing is selected and Load is off.
        QTest::newRow("no match") << "lambda boost" << QStringList() << "";
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        QFETCH(QString, chosen);
        // The record is valid but has an empty name; only its validity matters here.
        database_dialog dialog(table, make_record("", 9));
        const browser_parts ui = parts_of(&dialog);
        show_and_wait(&dialog);
        // The text is typed one character at a time, so the filter runs after every keystroke, as
        // it would for a user.
        QTest::keyClicks(ui.search, search);
        QCOMPARE(shown_rows(ui.list), shown);
        QCOMPARE(selected_rows(ui.list), chosen.isEmpty() ? QStringList() : QStringList{chosen});
        QCOMPARE(ui.load->isEnabled(), !chosen.isEmpty());

        // Return in the search box acts through the default button, Load. With no selected row
        // nothing happens and the dialog stays open without a result.
        QTest::keyClick(ui.search, Qt::Key_Return);
        if (chosen.isEmpty())
        {
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.get_result_record().is_valid());
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const settings_record result = dialog.get_result_record();
        QCOMPARE(result.name, chosen);
        // A loaded record takes the stored row's id and values from the table, and the dialog sets
        // its tag to the table name.
        QCOMPARE(result.id, stored(chosen).id);
        QCOMPARE(result.tag, table);
        QCOMPARE(result.values(), stored(chosen).values());
    }

    void load_and_double_click_give_the_stored_row()
    {
        {
            database_dialog dialog(table, settings_record());
            const browser_parts ui = parts_of(&dialog);
            select_row(ui.list, "Lambda wot");
            // Clicking Load on a dialog that is never shown still accepts it with the selected
            // row.
            QTest::mouseClick(ui.load, Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.get_result_record().id, ids_[2]);
            QCOMPARE(dialog.get_result_record().get_value("N"), QVariant(3));
            QCOMPARE(dialog.get_result_record().tag, table);
        }
        {
            database_dialog dialog(table, make_record("Mine", 9));
            const browser_parts ui = parts_of(&dialog);
            show_and_wait(&dialog);
            // Row 0 is Boost high. The single click selects it first, and the double click at the
            // same point then loads it.
            const QPoint at = ui.list->visualItemRect(ui.list->item(0)).center();
            QTest::mouseClick(ui.list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(ui.list->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.get_result_record().name, QString("Boost high"));
            QCOMPARE(dialog.get_result_record().id, ids_[0]);
        }
    }

    void long_name_is_cut_in_the_list()
    {
        const QString name = long_name("Lambda");
        // The long name sorts after Lambda wot, so it becomes list row 3.
        insert_record(table, make_record(name, 4));
        database_dialog dialog(table, settings_record());
        const browser_parts ui = parts_of(&dialog);
        QCOMPARE(shown_rows(ui.list),
                 (QStringList{"Boost high", "Lambda idle", "Lambda wot", cut_name(name)}));
        ui.list->item(3)->setSelected(true);
        QTest::mouseClick(ui.load, Qt::LeftButton);
        // The list shows the cut form, but Load returns the full stored name and value.
        QCOMPARE(dialog.get_result_record().name, name);
        QCOMPARE(dialog.get_result_record().get_value("N"), QVariant(4));
    }

    void load_needs_a_selected_row()
    {
        database_dialog dialog(table, make_record("Mine", 9));
        show_and_wait(&dialog);
        // Load is disabled without a selection, so a click cannot reach the slot and it is called
        // directly. The slot itself has to ignore the missing row.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "on_load_btn_clicked"));
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.get_result_record().is_valid());
    }

    void save_as_data()
    {
        QTest::addColumn<QString>("own_name");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QVariant>("answer"); // invalid: cancelled
        // The prompt's preset is the record's own name, or the search text when the record has
        // none. An empty answer or a cancel (invalid QVariant) stores nothing, while "Lambda idle"
        // stores a second row with a name already in use.
        QTest::addColumn<QString>("proposed");
        QTest::newRow("own name proposed") << "Mine"
                                           << "lambda" << QVariant(" Lambda cold ") << "Mine";
        QTest::newRow("search text proposed") << ""
                                              << "lambda" << QVariant("Lambda idle") << "lambda";
        QTest::newRow("empty answer") << "Mine"
                                      << "" << QVariant("") << "Mine";
        QTest::newRow("cancelled") << ""
                                   << "" << QVariant() << "";
    }
    void save_as()
    {
        QFETCH(QString, own_name);
        QFETCH(QString, search);
        QFETCH(QVariant, answer);
        QFETCH(QString, proposed);
        modal_script script;
        // The script answers the text prompt that Save raises. It must exist before the click,
        // because the prompt is modal.
        script.on_answer("text", answer);
        database_dialog dialog(table, make_record(own_name, 9));
        const browser_parts ui = parts_of(&dialog);
        show_and_wait(&dialog);
        QTest::keyClicks(ui.search, search);
        QTest::mouseClick(ui.save, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        // Each modal the script handled is recorded in order. Exactly one was raised, the name
        // prompt.
        QCOMPARE(script.seen(), QStringList{"Database name"});
        // Checks the text the prompt was preset with, not the text it returned.
        QCOMPARE(script.text_presets(), QStringList{proposed});

        const QString name = answer.toString();
        if (name.isEmpty())
        {
            QVERIFY(dialog.isVisible());
            // After an empty or cancelled answer the table still holds only the three fixture
            // rows.
            QCOMPARE(load_records(table).size(), 3);
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const settings_record result = dialog.get_result_record();
        // " Lambda cold " is stored with its blanks, so names are not trimmed.
        QCOMPARE(result.name, name); // as typed, blanks and all; a used name gives a second row
        QCOMPARE(result.tag, table);
        QCOMPARE(result.get_value("N"), QVariant(9));
        QCOMPARE(load_records(table).size(), 4);
        // The bool adds 1 when the answer repeats a stored name, e.g. "Lambda idle" is expected
        // twice and " Lambda cold " once.
        QCOMPARE(stored_names().count(name), 1 + (name == "Lambda idle"));
        QVERIFY(result.id != -1);
        // The new row gets an id that none of the fixture rows had.
        QVERIFY(!ids_.contains(result.id));
    }

    void save_as_after_a_failed_insert_accepts_without_id()
    {
        modal_script script;
        database_dialog dialog(table, make_record("Mine", 9));
        // The table is dropped after the dialog has filled its list, so the insert made by Save As
        // fails.
        run_sql_query("DROP TABLE COLORSCALE");
        script.on_answer("text", "Lost");
        // The failing insert raises an error message, which the script dismisses. The dialog still
        // accepts with the typed name but no id (-1).
        script.on_answer("error_message", QVariant());
        QTest::mouseClick(parts_of(&dialog).save, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.get_result_record().name, QString("Lost"));
        QCOMPARE(dialog.get_result_record().id, -1);
    }

    void replace_data()
    {
        QTest::addColumn<QString>("own_name");
        QTest::addColumn<QString>("stored_name");
        QTest::newRow("own name") << "Mine"
                                  << "Mine";
        // With an empty name on the record to save, the replaced row keeps its stored name.
        QTest::newRow("no name keeps the row's") << ""
                                                 << "Lambda idle";
    }
    void replace()
    {
        QFETCH(QString, own_name);
        QFETCH(QString, stored_name);
        database_dialog dialog(table, make_record(own_name, 9));
        const browser_parts ui = parts_of(&dialog);
        // Without a selected row Replace does nothing.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "on_replace_btn_clicked"));
        // QDialog::Rejected is 0, and 0 is also the result before any close, so this only shows
        // the dialog did not accept.
        QCOMPARE(dialog.result(), 0);

        select_row(ui.list, "Lambda idle");
        QTest::mouseClick(ui.replace, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const settings_record result = dialog.get_result_record();
        // Replace keeps the row's id and writes the new value into it in place, so the table still
        // has three rows.
        QCOMPARE(result.id, ids_[1]);
        QCOMPARE(result.name, stored_name);
        QCOMPARE(result.tag, table);
        QCOMPARE(result.get_value("N"), QVariant(9));
        const settings_record row = stored(stored_name);
        QCOMPARE(row.id, ids_[1]);
        QCOMPARE(row.get_value("N"), QVariant(9));
        QCOMPARE(load_records(table).size(), 3);
    }

    // A row that the listing would leave out is never stored: Save As refuses it with the
    // sizes and stays open; Replace counts the room of the row it replaces.
    void storing_stops_where_the_listing_has_no_room()
    {
        settings_record big = make_record("Big", 0);
        // A list of 1000 doubles gives Big a large listing charge, much larger than any fixture
        // row.
        big.set_value("L", QVariantList(1000, 1.5));
        qint64 listed = 0;
        for (const settings_record& row : load_records(table))
            listed += listing_charge(row, table);
        // The budget is one short of what all three rows plus Big would take, so Save As has no
        // room. Replacing any row that charges at least one frees enough for Big.
        const qint64 budget = listed + listing_charge(big, table) - 1;

        modal_script script;
        script.on_answer("text", "Big");
        script.on_dialog(press_button(QMessageBox::Ok));
        // The empty argument is the record check, so every record is accepted; the last argument
        // sets the listing budget.
        database_dialog dialog(table, big, {}, nullptr, budget);
        const browser_parts ui = parts_of(&dialog);
        show_and_wait(&dialog);
        QTest::mouseClick(ui.save, Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        // The script sees two modals: the name prompt, then the message refusing the save.
        QCOMPARE(script.seen().size(), 2);
        QVERIFY2(script.seen()[1].startsWith("The entry takes ") &&
                     script.seen()[1].endsWith("Delete saved entries to make room.\nNothing was stored."),
                 qPrintable(script.seen()[1]));
        QVERIFY(dialog.isVisible());
        QCOMPARE(stored_names(), (QStringList{"Boost high", "Lambda idle", "Lambda wot"}));

        select_row(ui.list, "Lambda idle");
        QTest::mouseClick(ui.replace, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Under the same budget the listing now shows Big where Lambda idle was, in name order.
        QCOMPARE(names_of_listing(budget), (QStringList{"Big", "Boost high", "Lambda wot"}));
    }

    void delete_reloads_every_row_and_selects_none()
    {
        database_dialog dialog(table, make_record("Mine", 9));
        const browser_parts ui = parts_of(&dialog);
        show_and_wait(&dialog);
        // The filter selects Lambda idle, the only row whose name contains "idle".
        QTest::keyClicks(ui.search, "idle");
        QCOMPARE(selected_rows(ui.list), QStringList{"Lambda idle"});
        QTest::mouseClick(ui.remove, Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QCOMPARE(stored_names(), (QStringList{"Boost high", "Lambda wot"}));
        // Both rows are listed again even though the search still says "idle", so Delete reloads
        // the list without the filter.
        QCOMPARE(shown_rows(ui.list), (QStringList{"Boost high", "Lambda wot"}));
        QVERIFY(selected_rows(ui.list).isEmpty());
        // With no row selected, Load, Delete and Replace are off.
        QCOMPARE(enabled_buttons(ui), QString("SCPX"));
    }

    void wrap_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("lines"); // lengths of the lines after the first line feed
        QTest::newRow("empty") << 0 << QList<int>();
        // Each line after the leading line feed holds at most 39 characters, e.g. 92 characters
        // become 39 + 39 + 14 and 40 become 39 + 1.
        QTest::newRow("39") << 39 << QList<int>{39};
        QTest::newRow("40") << 40 << QList<int>{39, 1};
        QTest::newRow("92") << 92 << QList<int>{39, 39, 14};
    }
    void wrap()
    {
        QFETCH(int, length);
        QFETCH(QList<int>, lines);
        QString text;
        // The letters cycle a to z, so any lost or reordered character shows up in the last
        // comparison.
        for (int i = 0; i < length; ++i)
            text += QChar('a' + i % 26);
        const QString wrapped = wrap_record_text(text);
        if (length == 0)
        {
            QVERIFY(wrapped.isEmpty());
            return;
        }
        QVERIFY(wrapped.startsWith('\n'));
        QList<int> found;
        for (const QString& line : wrapped.mid(1).split('\n'))
            found << line.size();
        QCOMPARE(found, lines);
        // Removing the line feeds gives the text back, so wrapping only inserts line feeds.
        QCOMPARE(QString(wrapped).remove('\n'), text);
    }

    // As the README tells it: the search box has the focus at first, and there Ctrl+C and
    // Ctrl+V work on its own text; after Tab to the list they are Copy and Paste (Load).
    void copy_and_paste_keys_follow_the_focus()
    {
        // Plain text on the clipboard; here Ctrl+V pastes it into the search box and does not
        // treat it as a record.
        QGuiApplication::clipboard()->setText("Lambda");
        {
            database_dialog dialog(table, make_record("Mine", 9));
            const browser_parts ui = parts_of(&dialog);
            show_and_wait(&dialog);
            dialog.activateWindow();
            QTRY_VERIFY(ui.search->hasFocus());
            QTest::keyClick(ui.search, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(ui.search->text(), QString("Lambda"));
            QCOMPARE(selected_rows(ui.list), QStringList{"Lambda idle"}); // filtered as typed
            QTest::keyClick(ui.search, Qt::Key_Tab);
            QTRY_VERIFY(ui.list->hasFocus());
            // Lambda idle is selected, so Ctrl+C copies that row rather than "Mine", then closes
            // the dialog as rejected, as the Copy button does.
            QTest::keyClick(ui.list, Qt::Key_C, Qt::ControlModifier);
            QTRY_VERIFY(!dialog.isVisible()); // a shortcut clicks after a moment
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        database_dialog dialog(table, settings_record());
        const browser_parts ui = parts_of(&dialog);
        show_and_wait(&dialog);
        dialog.activateWindow();
        QTRY_VERIFY(ui.search->hasFocus());
        QTest::keyClick(ui.search, Qt::Key_Tab);
        QTRY_VERIFY(ui.list->hasFocus());
        // The clipboard still holds the Lambda idle row copied by the first dialog. Pasting it
        // accepts with N equal to 2.
        QTest::keyClick(ui.list, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.get_result_record().get_value("N"), QVariant(2));
    }

    // Records the caller cannot use whole are damaged: not listed, and a paste of one does
    // nothing; the others list and paste as ever.
    void unusable_records_are_left_out()
    {
        // The check accepts only records whose N is below 3, so Lambda wot (N 3) is treated as
        // damaged and left out of the list, which then has two rows.
        const database_dialog::record_check small = [](const settings_record& record)
        { return record.get_value("N").toInt() < 3; };
        {
            database_dialog dialog(table, settings_record(), small);
            const browser_parts ui = parts_of(&dialog);
            QCOMPARE(ui.list->count(), 2);
            select_row(ui.list, "Lambda idle");
            QTest::mouseClick(ui.load, Qt::LeftButton);
            QCOMPARE(dialog.get_result_record().id, ids_[1]);
        }
        for (int n : {3, 2})
        {
            // Builds clipboard text the way Copy does: the record is encoded for this table and
            // then wrapped.
            QGuiApplication::clipboard()->setText(wrap_record_text(encode_record(make_record("", n), table)));
            database_dialog dialog(table, settings_record(), small);
            show_and_wait(&dialog);
            QTest::mouseClick(parts_of(&dialog).paste, Qt::LeftButton);
            // The paste with N 3 fails the check, so the dialog stays open and has no result. The
            // paste with N 2 accepts.
            QCOMPARE(dialog.isVisible(), n == 3);
            QCOMPARE(dialog.get_result_record().is_valid(), n == 2);
        }
    }

    void copy_and_paste_between_browsers()
    {
        // Nothing selected: the record to save is copied; the browser closes without a result.
        {
            database_dialog dialog(table, make_record("Mine", 9));
            QTest::mouseClick(parts_of(&dialog).copy, Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        const QString copied = QGuiApplication::clipboard()->text();
        // The copied text has the wrapped form: a leading line feed and then lines of 39
        // characters.
        QVERIFY(copied.startsWith('\n'));
        QCOMPARE(copied.section('\n', 1, 1).size(), 39);

        // A selected row wins over the record to save.
        {
            database_dialog dialog(table, make_record("Mine", 9));
            const browser_parts ui = parts_of(&dialog);
            select_row(ui.list, "Boost high");
            // The dialog is destroyed at the end of its scope, but the copied Boost high row stays
            // on the clipboard for the next dialog.
            QTest::mouseClick(ui.copy, Qt::LeftButton);
        }
        {
            database_dialog dialog(table, settings_record());
            QTest::mouseClick(parts_of(&dialog).paste, Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            const settings_record pasted = dialog.get_result_record();
            // N 1 is Boost high's value. A pasted record has no name and no id, and it gets the
            // pasting dialog's table as its tag.
            QCOMPARE(pasted.get_value("N"), QVariant(1));
            QVERIFY(pasted.name.isEmpty());
            QCOMPARE(pasted.id, -1);
            QCOMPARE(pasted.tag, table);
        }
        // Another table's text, plain text and a record of a type never stored are ignored
        // without a message.
        settings_record unstored = make_record("", 1);
        // An unsigned value is a type the text form never stores, so decoding such a record fails.
        unstored.set_value("W", 5u);
        for (const QString& foreign : {copied, QString("not a record"), encode_record(unstored, table)})
        {
            QGuiApplication::clipboard()->setText(foreign);
            modal_script script;
            // The copied text was encoded for COLORSCALE, so a GEOMETRY dialog refuses it by its
            // tag. The other two texts are pasted into COLORSCALE dialogs.
            database_dialog dialog(foreign == copied ? "GEOMETRY" : table, settings_record());
            show_and_wait(&dialog);
            QTest::mouseClick(parts_of(&dialog).paste, Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QVERIFY(!dialog.get_result_record().is_valid());
            // No answers were set on this script, so ok() means no message or prompt appeared.
            QVERIFY2(script.ok(), qPrintable(script.failure()));
        }
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(tst_database_dialog)
#include "tst_database_dialog.moc"
