/*
 * Tests the word search behind the picker, the data_selector_widget dialog, and column_button's
 * text, icon, tooltip, signals and click behaviour. The dialog is tested directly through its
 * child widgets, which are found by object name. When column_button opens a dialog or text prompt,
 * modal_script answers it with scripted handlers, which run in order, one per dialog.
 */
#include "long_name.h"
#include "modal_script.h"
#include "seams/matches_all_words.h"
#include "shown_rows.h"
#include "tables/zmtablemodel.h"
#include "workspace/column_button.h"
#include "workspace/data_selector_widget.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace
{
// Resource paths of the icons column_button shows; button_faces compares the button's icon against
// these.
const QString star = ":/graphics/cc_16/star_icon&16.png";
const QString checkmark = ":/graphics/cc_16/checkmark_icon&16.png";
const QString attention = ":/graphics/cc_16/attention_icon&16.png";

// QIcon has no equality operator, so icons are compared through their 16x16 images.
QImage image_of(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

// A one-row table model that exposes only its column labels, for feeding set_columns_from_log.
class named_columns : public zmtablemodel
{
public:
    explicit named_columns(QStringList names) : names_(std::move(names)) {}
    table_kind get_table_kind() const override { return table_kind::flat_list; }
    int get_column_count() const override { return names_.size(); }
    int get_row_count() const override { return 1; }
    QString get_column_label(int col) const override { return names_.value(col); }
    QString get_cell_text(int, int) const override { return {}; }

private:
    QStringList names_;
};

struct selector_parts
{
    QLineEdit* search;
    QListWidget* list;
    QPushButton* ok;
    QPushButton* cancel;
};

// Looks up the dialog's widgets by the object names in its form; a renamed widget would come back
// as nullptr.
selector_parts parts_of(QDialog* dialog)
{
    return {dialog->findChild<QLineEdit*>("element_search"), dialog->findChild<QListWidget*>("element_list"),
            dialog->findChild<QPushButton*>("ok_btn"), dialog->findChild<QPushButton*>("cancel_btn")};
}

// "MAP vs RPM" is the only entry that contains both "map" and "rpm", at row 2; "Boost" is at row
// 3.
const QStringList log_columns{"RPM", "MAP", "MAP vs RPM", "Boost", "rpm delta"};
} // namespace

class tst_pickers : public QObject
{
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("matches");
        // Each row gives a text, a search string and whether every word of the search must be
        // found in the text, ignoring case and word order.
        QTest::newRow("both words any case and order") << "MAP vs RPM"
                                                       << "rpm map" << true;
        QTest::newRow("one word missing") << "RPM"
                                          << "rpm map" << false;
        // A word matches anywhere inside the text, even in the middle of a word.
        QTest::newRow("inside a word") << "Engine_Speed"
                                       << "speed" << true;
        QTest::newRow("blanks around and between") << "MAP vs RPM"
                                                   << "  map \t  rpm  " << true;
        // A search made only of blanks gives no words, and no words match any text.
        QTest::newRow("blanks only") << "anything"
                                     << "   " << true;
        QTest::newRow("empty search") << ""
                                      << "" << true;
        // An empty text cannot contain a non-empty word.
        QTest::newRow("empty text") << ""
                                    << "a" << false;
    }
    void words()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(bool, matches);
        QCOMPARE(matches_all_words(text, search_words(search)), matches);
    }
    void search_splits_at_blanks()
    {
        // Runs of blanks split the words, and empty pieces are dropped.
        QCOMPARE(search_words("  rpm   map "), (QStringList{"rpm", "map"}));
        QVERIFY(search_words(" \t ").isEmpty());
    }

    void selector_starts_with_nothing_chosen()
    {
        data_selector_widget dialog("Pick", log_columns);
        const selector_parts ui = parts_of(&dialog);
        QCOMPARE(dialog.windowTitle(), QString("Pick"));
        // Nothing is selected at first, so OK is disabled and chosen_row is -1.
        QCOMPARE(shown_rows(ui.list), log_columns);
        QVERIFY(!ui.ok->isEnabled());
        QCOMPARE(dialog.chosen_row(), -1);
        QVERIFY(dialog.chosen_entry().isEmpty());
        // OK is the default button, so Enter in the search box accepts. Cancel is not
        // auto-default, so it never takes Enter.
        QVERIFY(ui.ok->isDefault());
        QVERIFY(!ui.cancel->autoDefault());
    }

    void search_narrows_and_chooses_first_then_enter_accepts()
    {
        data_selector_widget dialog("Pick", log_columns);
        const selector_parts ui = parts_of(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // keyClicks emits textEdited for each character. After "rpm map" only one row is left and
        // it gets selected. chosen_row is still 2, its index in the full list.
        QTest::keyClicks(ui.search, "rpm map");
        QCOMPARE(shown_rows(ui.list), QStringList{"MAP vs RPM"});
        QCOMPARE(dialog.chosen_entry(), QString("MAP vs RPM"));
        QCOMPARE(dialog.chosen_row(), 2);
        QVERIFY(ui.ok->isEnabled());

        // Replacing the text with blanks shows every row again and selects the first one, "RPM".
        ui.search->selectAll();
        QTest::keyClicks(ui.search, "  ");
        QCOMPARE(shown_rows(ui.list), log_columns);
        QCOMPARE(dialog.chosen_entry(), QString("RPM"));

        // The text becomes "  delta", which leaves only "rpm delta".
        QTest::keyClicks(ui.search, "delta");
        QCOMPARE(dialog.chosen_entry(), QString("rpm delta"));
        // Return goes to the default OK button, which accepts the dialog.
        QTest::keyClick(ui.search, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen_entry(), QString("rpm delta"));
    }

    void search_without_match_disables_ok()
    {
        data_selector_widget dialog("Pick", log_columns);
        const selector_parts ui = parts_of(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(ui.search, "map");
        QVERIFY(ui.ok->isEnabled());
        // The search is now "mapxyz", which matches nothing, so no row is selected and OK is
        // disabled.
        QTest::keyClicks(ui.search, "xyz");
        QVERIFY(shown_rows(ui.list).isEmpty());
        QVERIFY(!ui.ok->isEnabled());
        QCOMPARE(dialog.chosen_row(), -1);
        // Calling the slot directly shows that OK itself refuses to accept while nothing is
        // chosen.
        QMetaObject::invokeMethod(&dialog, "on_ok_btn_clicked");
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(ui.cancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    void double_click_accepts_that_entry()
    {
        data_selector_widget dialog("Pick", log_columns);
        const selector_parts ui = parts_of(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The single click selects "Boost" before the double-click accepts it.
        const QPoint at = ui.list->visualItemRect(ui.list->item(3)).center();
        QTest::mouseClick(ui.list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(ui.list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen_entry(), QString("Boost"));
    }

    void long_names_are_cut_or_elided_where_shown()
    {
        // The list shows the shortened name, but chosen_entry returns the full name from the
        // stored entries.
        const QString name = long_name("Engine speed");
        data_selector_widget dialog("Pick", {"RPM", name});
        const selector_parts ui = parts_of(&dialog);
        QCOMPARE(shown_rows(ui.list), (QStringList{"RPM", cut_name(name)}));
        ui.list->item(1)->setSelected(true);
        QCOMPARE(dialog.chosen_entry(), name);
        QCOMPARE(dialog.chosen_row(), 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint at = ui.list->visualItemRect(ui.list->item(1)).center();
        // Row 0 is selected first to show that a double-click takes its entry from the clicked
        // item's row, not from the earlier selection.
        ui.list->item(0)->setSelected(true);
        QTest::mouseDClick(ui.list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.chosen_entry(), name);

        // The same name is shown both when it comes from a list and when there is no list. Either
        // way the text is elided to fit and the tooltip shows the shortened name.
        for (const QStringList& columns : {QStringList{name}, QStringList{}})
        {
            column_button button;
            button.set_columns(columns);
            button.set_column(name);
            QVERIFY2(is_fitted(button, "Engine speed"), qPrintable(button.text()));
            QCOMPARE(button.toolTip(), cut_name(name));
            QCOMPARE(button.column(), name);
        }
    }

    void button_faces_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("is_set");
        // Columns: the list, the chosen column, the expected text, the icon path (empty means no
        // icon) and the expected is_set.
        QTest::newRow("chosen from list") << QStringList{"RPM", "MAP"} << "MAP"
                                          << "MAP" << checkmark << true;
        // The list lookup is case-sensitive, so "rpm" is not found in the list and the button
        // shows the attention icon.
        QTest::newRow("list test is case-sensitive") << QStringList{"RPM", "MAP"} << "rpm"
                                                     << "rpm" << attention << true;
        QTest::newRow("nothing chosen") << QStringList{"RPM"} << ""
                                        << "Select Data..." << star << false;
        // Without a list there is no icon, and is_set is true even when the name is empty.
        QTest::newRow("free name") << QStringList{} << "Boost"
                                   << "Boost" << QString() << true;
        QTest::newRow("free name empty") << QStringList{} << ""
                                         << "Rename axis..." << QString() << true;
    }
    void button_faces()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(bool, is_set);
        column_button button;
        button.set_columns(columns);
        button.set_column(column);
        QCOMPARE(button.text(), text);
        // No hint tooltip was set beforehand, so the tooltip is just the column name, or empty.
        QCOMPARE(button.toolTip(), column);
        QCOMPARE(button.is_set(), is_set);
        if (icon.isEmpty())
            QVERIFY(button.icon().isNull());
        else
        {
            QVERIFY2(QFile::exists(icon), qPrintable(icon));
            QCOMPARE(image_of(button.icon()), image_of(QIcon(icon)));
        }
        QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(button.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }

    void hint_gives_way_to_a_name_and_comes_back()
    {
        const QString hint = "A column with a timestamp.";
        column_button button;
        // A tooltip set before any name is kept as a hint and comes back once the column is
        // cleared.
        button.setToolTip(hint);
        button.set_columns(log_columns);
        QCOMPARE(button.toolTip(), hint);
        button.set_column("RPM");
        QCOMPARE(button.toolTip(), QString("RPM"));
        button.set_column("MAP");
        // The second name does not replace the saved hint, because a hint is already held.
        QCOMPARE(button.toolTip(), QString("MAP"));
        button.set_column("");
        QCOMPARE(button.toolTip(), hint);
    }

    void button_signals_come_in_order_even_without_change()
    {
        column_button button;
        QStringList log;
        connect(&button, &column_button::column_selected, this,
                [&](const QString& c) { log << "selected " + c; });
        connect(&button, &column_button::changed, this, [&] { log << "changed"; });
        button.set_columns({"A"});
        button.set_columns({"A"});
        button.set_column("A");
        button.set_column("A");
        button.set_column("");
        // set_columns emits only changed. set_column emits column_selected and then changed, even
        // when the value does not change and even for an empty name.
        QCOMPARE(log, (QStringList{"changed", "changed", "selected A", "changed", "selected A", "changed",
                                   "selected ", "changed"}));
        QCOMPARE(button.columns(), QStringList{"A"});
    }

    void columns_from_log()
    {
        named_columns log({"TIME", "RPM"});
        column_button button;
        button.set_column("RPM");
        // The chosen column survives a new list being set.
        button.set_columns_from_log(log);
        QCOMPARE(button.columns(), (QStringList{"TIME", "RPM"}));
        QCOMPARE(button.column(), QString("RPM"));
    }

    void click_picks_from_list()
    {
        column_button button;
        button.set_columns(log_columns);
        button.set_column("RPM");
        modal_script script;
        QStringList offered;
        bool preselected = true;
        // The first dialog records the rows offered, checks that nothing is preselected even
        // though "RPM" was chosen, types "boo" so that "Boost" is selected, and clicks OK.
        script.on_dialog(
            [&](QDialog* dialog)
            {
                const selector_parts ui = parts_of(dialog);
                offered = shown_rows(ui.list);
                preselected = !ui.list->selectedItems().isEmpty();
                QTest::keyClicks(ui.search, "boo");
                ui.ok->click();
                return dialog->result();
            });
        // The second dialog is rejected, so the column stays "Boost" and column_selected does not
        // fire again.
        script.on_dialog(reject_dialog());
        QSignalSpy selected(&button, &column_button::column_selected);

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(offered, log_columns);
        QVERIFY(!preselected);
        QCOMPARE(button.column(), QString("Boost"));
        QCOMPARE(selected.count(), 1);

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.column(), QString("Boost"));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(script.seen(), (QStringList{"Select Log Column", "Select Log Column"}));
        QVERIFY2(script.ok(), qPrintable(script.failure()));
    }

    void click_without_list_asks_for_a_name()
    {
        column_button button;
        button.set_column("Old");
        modal_script script;
        // The first two answers are an empty text and an empty value; neither changes the column.
        // Only the third, a non-empty name, is taken.
        script.on_answer("text", QString());
        script.on_answer("text", QVariant());
        script.on_answer("text", QString("New"));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.column(), QString("Old"));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.column(), QString("Old"));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.column(), QString("New"));
        QCOMPARE(button.text(), QString("New"));
        QCOMPARE(script.seen().first(), QString("Axis Name"));
        QVERIFY2(script.ok(), qPrintable(script.failure()));
    }
};

QTEST_MAIN(tst_pickers)
#include "tst_pickers.moc"
