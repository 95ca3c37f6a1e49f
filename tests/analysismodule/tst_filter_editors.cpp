/*
 * Tests the filter editors on their own: a single filter row, the list that adds and removes rows,
 * and the dialog that wraps that list with OK and Cancel. Rows are read through their child
 * widgets, looked up by object name. The helpers here reduce a row to one line of text and check
 * row and control geometry against the visible area. Each _data function feeds the slot of the
 * same name, as QtTest pairs them.
 */
#include "analysis_fixture.h"
#include "analysismodule/filter_config_widget.h"
#include "analysismodule/filter_list_dialog.h"
#include "analysismodule/filter_list_widget.h"
#include "seams/budgets.h"
#include "workspace/column_button.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

// Lets analysis_filter be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(analysis_filter)

namespace
{
// The column names offered to every picker in these tests, unless a case passes none.
const QStringList names{"RPM", "MAP", "AFR"};

// What a row shows: picker 1, operator, "S" state, picker 2 or value.
QString face(filter_config_widget& row)
{
    const auto* term1 = row.findChild<column_button*>("term1_btn");
    const auto* term2 = row.findChild<column_button*>("term2_btn");
    const auto* comparator = row.findChild<QComboBox*>("comparator");
    const auto* is_static = row.findChild<QToolButton*>("term2_static_btn");
    const auto* value = row.findChild<QDoubleSpinBox*>("term2_static");
    // The second term shows the second picker, the value box, or both joined by "+", so a row that
    // wrongly shows both still produces a distinct text.
    QString second;
    if (!term2->isHidden())
        second += term2->text();
    if (!value->isHidden())
        second += (second.isEmpty() ? "" : "+") + value->text();
    // For example, a new row with names yields "Select Data... [<] S 0.0000": the empty picker,
    // the first operator, static on, and the value box.
    return QStringLiteral("%1 [%2] %3 %4")
        .arg(term1->text(), comparator->currentText(), is_static->isChecked() ? "S" : "-", second);
}

// Finds a button by its visible text rather than its object name; returns null when no child
// button matches.
QPushButton* push_button(const QWidget& parent, const QString& text)
{
    for (QPushButton* b : parent.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Whether all of `w` lies within `area`'s visible rectangle.
bool shown_within(const QWidget* w, QWidget* area)
{
    // Maps w's top-left corner into area's coordinates and checks w's whole rectangle, so a widget
    // that is only partly scrolled into view counts as not shown.
    return area->rect().contains(QRect(w->mapTo(area, QPoint()), w->size()));
}

// Whether the rows stand one below the other from the top, each at its own height and at
// least as wide as it must be: none squeezed, none stretched to fill the view.
bool laid_out(const QList<filter_config_widget*>& rows)
{
    // Starts at -1 so the first row may sit at y 0; each later row must start below the previous
    // row's bottom, which rules out overlap.
    int bottom = -1;
    for (const filter_config_widget* row : rows)
    {
        if (!row->isVisible() || row->y() <= bottom || row->height() != row->sizeHint().height() ||
            row->width() < row->minimumSizeHint().width())
            return false;
        bottom = row->geometry().bottom();
    }
    // An empty list counts as laid out; otherwise the first row must sit at the top of the view.
    return rows.isEmpty() || rows.first()->y() == 0;
}

// Reduces filters to their first-column names so whole lists compare in one QCOMPARE.
QStringList term1_columns(const QList<analysis_filter>& filters)
{
    QStringList columns;
    for (const analysis_filter& f : filters)
        columns.append(f.term1_column);
    return columns;
}
} // namespace

class tst_filter_editors : public QObject
{
    Q_OBJECT

private slots:
    // Each case states whether to build an empty row or one from a filter, which names to offer,
    // the text the row should show, and the operator index get_filter should report. An ERR or
    // out-of-range operator leaves the comparator blank and reports -1. A column that is not
    // offered still shows as the filter's own.
    void row_faces_data()
    {
        QTest::addColumn<bool>("is_new");
        QTest::addColumn<analysis_filter>("filter");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("expected_face");
        QTest::addColumn<int>("expected_op");
        // Operator index 0 is "<", the default for a new row.
        QTest::newRow("new row") << true << analysis_filter() << names << "Select Data... [<] S 0.0000" << 0;
        QTest::newRow("value filter")
            << false << make_filter("RPM", op_greater_equal, 2500) << names << "RPM [>=] S 2500.0000" << 3;
        QTest::newRow("column filter")
            << false << make_filter("AFR", op_not_equal, 7, "MAP", false) << names << "AFR [!=] - MAP" << 5;
        QTest::newRow("operator ERR stays unset")
            << false << make_filter("RPM", op_err, 1) << names << "RPM [] S 1.0000" << -1;
        // Code 12 lies past every operator, so the comparator is left blank just as it is for ERR.
        QTest::newRow("code out of range")
            << false << make_filter("RPM", 12, 1) << names << "RPM [] S 1.0000" << -1;
        QTest::newRow("column not offered")
            << false << make_filter("EGT", op_less, 1) << names << "EGT [<] S 1.0000" << 0;
        QTest::newRow("no names: still its filter")
            << false << make_filter("RPM", op_decreasing, 0, "MAP", false) << QStringList()
            << "RPM [DECREASING] - MAP" << 8;
        // Without any names, a new row's picker reads "Rename axis..." instead of "Select
        // Data...".
        QTest::newRow("new row without names")
            << true << analysis_filter() << QStringList() << "Rename axis... [<] S 0.0000" << 0;
    }
    void row_faces()
    {
        QFETCH(bool, is_new);
        QFETCH(analysis_filter, filter);
        QFETCH(QStringList, offered);
        QFETCH(QString, expected_face);
        QFETCH(int, expected_op);
        // The indexes are set after fetching. Every case therefore checks that a row built from a
        // filter keeps them, and that a new row reports -1.
        filter.term1_index = 4;
        filter.term2_index = 6;
        std::unique_ptr<filter_config_widget> row =
            is_new ? std::make_unique<filter_config_widget>(offered)
                   : std::make_unique<filter_config_widget>(filter, offered);
        QCOMPARE(face(*row), expected_face);
        const analysis_filter kept = row->get_filter();
        QCOMPARE(kept.op, expected_op);
        // A new row defaults to a static value; a row built from a filter keeps the filter's
        // choice.
        QCOMPARE(kept.term2_static, is_new || filter.term2_static);
        // The copied column indexes survive the pickers being filled.
        QCOMPARE(kept.term1_index, is_new ? -1 : 4);
        QCOMPARE(kept.term2_index, is_new ? -1 : 6);
        // Only the "column not offered" case reaches this check. It confirms the picker holds the
        // filter's column even though that column is missing from the list.
        if (!is_new && offered.contains(filter.term1_column) == false && !offered.isEmpty())
            QCOMPARE(row->findChild<column_button*>("term1_btn")->column(), filter.term1_column);
    }

    // Edits made through the row's child widgets must show up in get_filter.
    void row_edits_reach_the_filter()
    {
        analysis_filter source = make_filter("RPM", op_less, 3.5);
        source.term1_index = 2;
        filter_config_widget row(source, names);
        // Turning the static button off swaps the value box for the second column picker.
        QTest::mouseClick(row.findChild<QToolButton*>("term2_static_btn"), Qt::LeftButton);
        QCOMPARE(face(row), QString("RPM [<] - Select Data..."));
        QVERIFY(!row.get_filter().term2_static);
        QCOMPARE(row.get_filter().term2_value, 3.5); // the value stays in the filter

        row.findChild<column_button*>("term2_btn")->set_column("MAP");
        row.findChild<column_button*>("term1_btn")->set_column("AFR");
        // The comparator's index is read back as the operator code, so setting the index selects
        // the operator.
        row.findChild<QComboBox*>("comparator")->setCurrentIndex(op_min_change);
        const analysis_filter edited = row.get_filter();
        QCOMPARE(edited.term1_column, QString("AFR"));
        // Picking a column through the picker drops the copied index to -1 for both terms.
        QCOMPARE(edited.term1_index, -1);
        QCOMPARE(edited.term2_column, QString("MAP"));
        QCOMPARE(edited.term2_index, -1);
        QCOMPARE(edited.op, int(op_min_change));
    }

    void add_and_remove_rows()
    {
        filter_list_widget list(names);
        list.show();
        list.set_filters(
            {make_filter("RPM", op_less, 1), make_filter("MAP", op_less, 2), make_filter("AFR", op_less, 3)});
        // "+" appends an empty row at the end, and its filter defaults to op_less.
        QTest::mouseClick(list.findChild<QToolButton*>("add_filter_btn"), Qt::LeftButton);
        QCOMPARE(term1_columns(list.get_filters()), QStringList({"RPM", "MAP", "AFR", ""}));
        QCOMPARE(list.get_filters().last().op, int(op_less));

        // Setting the filters again replaces every row, including the one "+" added, so exactly
        // three remain.
        list.set_filters(
            {make_filter("RPM", op_less, 1), make_filter("MAP", op_less, 2), make_filter("AFR", op_less, 3)});
        const QList<filter_config_widget*> rows = list.findChildren<filter_config_widget*>();
        QCOMPARE(rows.size(), 3);
        filter_config_widget* middle = nullptr;
        for (filter_config_widget* row : rows)
            if (row->get_filter().term1_column == "MAP")
                middle = row;
        // A QPointer turns null once its widget is destroyed, which lets the test wait for a
        // deferred deletion.
        QPointer<filter_config_widget> watched(middle);
        QTest::mouseClick(middle->findChild<QToolButton*>("delete_btn"), Qt::LeftButton);
        // Out of the list at once; the widget itself goes after the click.
        QCOMPARE(term1_columns(list.get_filters()), QStringList({"RPM", "AFR"}));
        // QTRY_VERIFY keeps processing events until the deferred delete has run, or the timeout
        // expires.
        QTRY_VERIFY(watched.isNull());
        QCOMPARE(list.findChildren<filter_config_widget*>().size(), 2);
    }

    // The cap comes from budgets::analysis_filters. Once the list is full, "+" is disabled and its
    // tooltip gives the reason; removing a row enables it again and clears the tooltip.
    void add_stops_at_what_an_analysis_holds()
    {
        const auto cap = budgets::analysis_filters;
        const QString reason = QString("An analysis holds at most %1 filters.").arg(cap);
        filter_list_widget list(names);
        list.show();
        auto* add = list.findChild<QToolButton*>("add_filter_btn");
        // Starting at cap - 1 filters leaves room for exactly one more.
        list.set_filters(QList<analysis_filter>(cap - 1, make_filter("RPM", op_less, 1)));
        QVERIFY(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(list.get_filters().size(), cap);
        QVERIFY(!add->isEnabled());
        QCOMPARE(add->toolTip(), reason);
        // The add path refuses by itself, whatever reaches it.
        QMetaObject::invokeMethod(&list, "on_add_filter_btn_clicked");
        QCOMPARE(list.get_filters().size(), cap);

        // Deleting the first row frees one place, so the click below brings the list back to cap.
        QTest::mouseClick(
            list.findChildren<filter_config_widget*>().first()->findChild<QToolButton*>("delete_btn"),
            Qt::LeftButton);
        QVERIFY(add->isEnabled());
        QVERIFY(add->toolTip().isEmpty());
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(list.get_filters().size(), cap);

        // A list handed in whole follows the same rule, either way.
        list.set_filters({});
        QVERIFY(add->isEnabled());
        list.set_filters(QList<analysis_filter>(cap, make_filter("RPM", op_less, 1)));
        QVERIFY(!add->isEnabled());
        QCOMPARE(add->toolTip(), reason);
    }

    // OK returns the filters from the rows. The value box rounds to four decimals, so 1.234567
    // comes back as 1.2346. Cancel leaves get_result empty.
    void dialog_ok_and_cancel()
    {
        const QList<analysis_filter> given{make_filter("RPM", op_greater, 1.234567),
                                           make_filter("MAP", op_equal, 2),
                                           make_filter("AFR", op_decreasing, 0, "RPM", false)};
        filter_list_dialog ok_dialog(names, given);
        QCOMPARE(ok_dialog.windowTitle(), QString("Filter Configuration"));
        QPushButton* ok = push_button(ok_dialog, "OK");
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(ok_dialog.result(), int(QDialog::Accepted));
        const QList<analysis_filter> result = ok_dialog.get_result();
        QCOMPARE(term1_columns(result), QStringList({"RPM", "MAP", "AFR"}));
        QCOMPARE(result[0].term2_value, 1.2346);
        QCOMPARE(result[0].op, int(op_greater));
        QVERIFY(!result[2].term2_static);
        QCOMPARE(result[2].term2_column, QString("RPM"));

        filter_list_dialog cancel_dialog(names, given);
        QTest::mouseClick(push_button(cancel_dialog, "Cancel"), Qt::LeftButton);
        QCOMPARE(cancel_dialog.result(), int(QDialog::Rejected));
        QVERIFY(cancel_dialog.get_result().isEmpty());
    }

    // Opened empty low on the screen, the dialog grows with the rows "+" adds, up to half
    // the screen, and moves up to keep "+", OK and Cancel on it.
    void dialog_grows_with_added_rows()
    {
        // Opened with no filters, so the dialog starts at its smallest height.
        filter_list_dialog dialog(names, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect screen = dialog.screen()->availableGeometry();
        // Moves the frame so its bottom lands on the screen's last available row. QRect::bottom is
        // top + height - 1, hence the + 1 in the new top.
        dialog.move(dialog.x(), screen.bottom() + 1 - dialog.frameGeometry().height());
        // The move may be applied later, so this check retries.
        QTRY_COMPARE(dialog.frameGeometry().bottom(), screen.bottom());
        const int opened_height = dialog.height();
        auto* add = dialog.findChild<QToolButton*>("add_filter_btn");
        // Ten clicks, each adding one row.
        for (int i = 0; i < 10; ++i)
            QTest::mouseClick(add, Qt::LeftButton);
        // At once, not a paint later.
        QVERIFY(dialog.height() > opened_height);
        QVERIFY(screen.contains(dialog.frameGeometry()));

        const QList<filter_config_widget*> rows = dialog.findChildren<filter_config_widget*>();
        QCOMPARE(rows.size(), 10);
        QTRY_VERIFY(laid_out(rows));
        QWidget* view = dialog.findChild<QScrollArea*>()->viewport();
        // Since the first row sits at y 0, the last row's bottom + 1 is the height of all the
        // rows.
        const int rows_height = rows.last()->geometry().bottom() + 1;
        // The viewport is as tall as the rows or half the screen, whichever is smaller. For
        // example, rows 600 pixels tall on a 1000-pixel screen give a 500-pixel view.
        QCOMPARE(view->height(), std::min(rows_height, screen.height() / 2));
        int shown = 0;
        for (const filter_config_widget* row : rows)
            shown += shown_within(row, view);
        QVERIFY(shown > 2);
        QTRY_VERIFY(screen.contains(dialog.frameGeometry()));
        const QList<const QWidget*> controls{add, push_button(dialog, "OK"), push_button(dialog, "Cancel")};
        // Checked in global coordinates because the dialog may have moved up to stay on the
        // screen.
        for (const QWidget* control : controls)
            QVERIFY(screen.contains(QRect(control->mapToGlobal(QPoint()), control->size())));
    }

    // The rows scroll inside the dialog: it stays on its screen with "+", OK and Cancel in
    // sight, whether opened with many rows or filled, emptied or widened while open.
    void dialog_fits_its_screen_data()
    {
        // Each case gives the number of filters the dialog opens with, how many rows "+" adds or
        // "x" removes, and whether a row gets a longer name after opening. It also names what the
        // opening height should show: "just their height", "scrolls", or nothing for cases that
        // skip that check.
        const int cap = budgets::analysis_filters;
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("added");    // by "+", or removed by "x" when negative
        QTest::addColumn<bool>("widened"); // a row shows a longer name once open
        QTest::addColumn<QString>("opening");
        QTest::newRow("few rows") << 3 << 0 << false << "just their height";
        QTest::newRow("full") << cap << 0 << false << "scrolls";
        // Three rows filled up to the cap while the dialog is open.
        QTest::newRow("filled while open") << 3 << cap - 3 << false << "";
        // 2 - cap removes all but two of the cap rows.
        QTest::newRow("emptied while open") << cap << 2 - cap << false << "";
        QTest::newRow("widened while open") << cap << 0 << true << "";
    }
    void dialog_fits_its_screen()
    {
        QFETCH(int, given);
        QFETCH(int, added);
        QFETCH(bool, widened);
        QFETCH(QString, opening);
        // Every row starts as the same RPM filter.
        filter_list_dialog dialog(names, QList<analysis_filter>(given, make_filter("RPM", op_less, 1)));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* add = dialog.findChild<QToolButton*>("add_filter_btn");
        for (int i = 0; i < added; ++i)
            QTest::mouseClick(add, Qt::LeftButton);
        for (int i = 0; i < -added; ++i)
        {
            // findChild returns the first row each time. The loop waits for that row to be
            // destroyed before clicking again, so it never clicks a row that is already being
            // deleted.
            QPointer<filter_config_widget> row = dialog.findChild<filter_config_widget*>();
            QTest::mouseClick(row->findChild<QToolButton*>("delete_btn"), Qt::LeftButton);
            QTRY_VERIFY(row.isNull());
        }
        const QList<filter_config_widget*> rows = dialog.findChildren<filter_config_widget*>();
        QCOMPARE(rows.size(), given + added);
        if (widened)
            rows.first()->findChild<column_button*>("term1_btn")->set_column("Manifold Absolute Pressure");
        QTRY_VERIFY(laid_out(rows));
        auto* area = dialog.findChild<QScrollArea*>();
        QVERIFY(area);
        QWidget* view = area->viewport();
        // The scroll area's contents must be no wider than its viewport.
        QTRY_VERIFY(area->widget()->width() <= view->width()); // never a sideways scroll

        const QRect screen = dialog.screen()->availableGeometry();
        QVERIFY(screen.contains(dialog.frameGeometry()));
        const QList<const QWidget*> controls{add, push_button(dialog, "OK"), push_button(dialog, "Cancel")};
        for (const QWidget* control : controls)
        {
            QVERIFY(control->isVisible());
            // Checked against the dialog's own rectangle, so the controls stay inside it however
            // the rows scroll.
            QVERIFY(shown_within(control, &dialog));
        }
        if (opening == "just their height")
            QCOMPARE(view->height(), rows.last()->geometry().bottom() + 1);
        if (opening == "scrolls")
        {
            // Opened as tall as rows may be, half the screen, not at a scroll area's few lines.
            QVERIFY(view->height() >= screen.height() / 2);
            QVERIFY(!shown_within(rows.last(), view));
        }
        if (added > 0) // a row just added is brought into view
            QTRY_VERIFY(shown_within(rows.last(), view));
        // Every case must still let the last row be scrolled fully into view.
        area->ensureWidgetVisible(rows.last());
        QVERIFY(shown_within(rows.last(), view));
    }
};

QTEST_MAIN(tst_filter_editors)
#include "tst_filter_editors.moc"
