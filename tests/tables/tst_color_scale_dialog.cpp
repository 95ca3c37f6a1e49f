/*
 * Drives color_scale_dialog through its own widgets and checks both the rows it shows and the
 * color_scale it hands back. Rows are read from the layout named r_layout in top-to-bottom order
 * and written as "colour@value", so a test can compare rows_of before OK with
 * points_of(get_color_scale()) after it. Every modal window the dialog opens, such as the colour
 * prompt, the name prompt and the record browser, is answered ahead of time through a
 * modal_script. Tests that store or load scales create a temp_database first, and each *_data
 * table feeds the test of the same name.
 */
#include "modal_script.h"
#include "store/database.h"
#include "tables/color_button.h"
#include "tables/color_scale_dialog.h"
#include "tables/color_scale_list_item.h"
#include "temp_database.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <limits>

namespace
{
// Colours Estimate gives to the lowest, middle and highest rows, compared only by name; grey is
// the colour of rows the count box adds.
const QString red = "#f07575";
const QString yellow = "#deda87";
const QString green = "#8ddc89";
const QString grey = "#cccccc";

// The rows as the user sees them, top to bottom.
QList<color_scale_list_item*> row_items(QDialog& dialog)
{
    // Rows come in layout order, so index 0 is the top row; every layout item is taken to be a row
    // widget.
    QList<color_scale_list_item*> rows;
    const QLayout* layout = dialog.findChild<QVBoxLayout*>("r_layout");
    for (int i = 0; i < layout->count(); ++i)
        rows << qobject_cast<color_scale_list_item*>(layout->itemAt(i)->widget());
    return rows;
}

// Each row as "colour@value".
QStringList rows_of(QDialog& dialog)
{
    QStringList rows;
    // The colour comes from the row's color_button and the value from its QDoubleSpinBox;
    // QString::number prints 2.125 as "2.125" and 0 as "0", matching the expected strings.
    for (color_scale_list_item* row : row_items(dialog))
        rows << row->findChild<color_button*>()->get_color().name() + "@" +
                    QString::number(row->findChild<QDoubleSpinBox*>()->value());
    return rows;
}

// Uses the same "colour@value" form as rows_of, so the dialog's rows and a scale compare directly.
QStringList points_of(const color_scale& scale)
{
    QStringList points;
    for (const color_scale_point& point : scale.points())
        points << point.color.name() + "@" + QString::number(point.value);
    return points;
}

// Every point gets one colour; with the default blue each point reads "#0000ff@value", the form
// the save and restore checks expect.
color_scale scale_of(const QList<double>& values, const QColor& color = Qt::blue)
{
    color_scale scale;
    for (double value : values)
        scale.add_point(value, color);
    return scale;
}

QSpinBox* count_box(QDialog& dialog)
{
    return dialog.findChild<QSpinBox*>("range_count_box");
}

QPushButton* button(QDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(name);
}

// The row index counts top to bottom, as row_items returns the rows.
QDoubleSpinBox* value_box(QDialog& dialog, int row)
{
    return row_items(dialog).at(row)->findChild<QDoubleSpinBox*>();
}

void show(QDialog& dialog)
{
    dialog.show();
    // QVERIFY returns only from this helper, so a window that never appears fails the test but
    // does not stop the caller.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

// Whether all of `w` lies within `area`'s visible rectangle.
bool shown_within(const QWidget* w, QWidget* area)
{
    // Maps w's top-left into area's coordinates and requires the whole rectangle to fit, so a row
    // that is partly scrolled out counts as not shown.
    return area->rect().contains(QRect(w->mapTo(area, QPoint()), w->size()));
}

// Whether the rows have been laid out, shown one below the other.
bool stacked(const QList<color_scale_list_item*>& rows)
{
    // A row counts only if it is visible and starts below the previous row's bottom edge; rows not
    // yet laid out still share a y, so callers poll this with QTRY_VERIFY.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!rows[i]->isVisible() || (i > 0 && rows[i]->y() <= rows[i - 1]->geometry().bottom()))
            return false;
    return true;
}

// Stores a COLORSCALE row whose POINTS list is given as it is.
void store_scale(const QString& name, const QVariantList& points)
{
    // POINTS is kept as the flat colour, value, colour, value list given, with no sorting or
    // checks, so damaged or out-of-order scales reach the store exactly as built.
    settings_record record;
    record.name = name;
    record.set_value("POINTS", points);
    // A return of -1 from insert_record means the row was not stored.
    QVERIFY(insert_record("COLORSCALE", record) != -1);
}

// Answers the record browser by loading its first row.
modal_script::dialog_answer load_first_row()
{
    // The answer marks row 0 of db_list, presses load_btn and returns the browser's own result as
    // the result of the modal call.
    return [](QDialog* browser)
    {
        browser->findChild<QListWidget*>("db_list")->item(0)->setSelected(true);
        browser->findChild<QPushButton*>("load_btn")->click();
        return browser->result();
    };
}
} // namespace

// Each slot builds its own dialog; those touching the store also open a temp_database and answer
// the browser through modal_script.
class tst_color_scale_dialog : public QObject
{
    Q_OBJECT
private slots:
    void form()
    {
        color_scale_dialog dialog(scale_of({1}), {});
        QCOMPARE(dialog.windowTitle(), QString("Color Scale"));
        QCOMPARE(dialog.size(), QSize(485, 61));
        QCOMPARE(count_box(dialog)->minimum(), 0);
        // The count box range ends at 25, the same cap shows_at_most_25_rows checks for scales
        // with more points.
        QCOMPARE(count_box(dialog)->maximum(), 25);
        QCOMPARE(button(dialog, "estimate_btn")->text(), QString("Estimate"));
        QCOMPARE(button(dialog, "database_btn")->text(), QString("Save/Restore"));
        // Return in a value box must press nothing, so no button may take it.
        for (const QPushButton* push : dialog.findChildren<QPushButton*>())
            QVERIFY2(!push->autoDefault() && !push->isDefault(), qPrintable(push->objectName()));

        // Without points no blank room waits for rows.
        color_scale_dialog empty(color_scale(), {});
        show(empty);
        QCOMPARE(empty.size(), QSize(485, 61));
    }

    void count_box_adds_and_removes_rows()
    {
        color_scale_dialog dialog(color_scale(), {});
        QVERIFY(rows_of(dialog).isEmpty());
        QCOMPARE(count_box(dialog)->value(), 0);
        // Rows added by the count box start grey at 0.
        count_box(dialog)->setValue(3);
        QCOMPARE(rows_of(dialog), (QStringList{grey + "@0", grey + "@0", grey + "@0"}));
        value_box(dialog, 2)->setValue(7.5);
        // The added fourth row starts at 7.5, the value of the row above it, not at 0.
        count_box(dialog)->setValue(4);
        QCOMPARE(rows_of(dialog).last(), grey + "@7.5");
        count_box(dialog)->setValue(1);
        QCOMPARE(rows_of(dialog), QStringList{grey + "@0"});
        // Shrinking the count deletes the row widgets rather than hiding them, so findChildren
        // finds only one.
        QCOMPARE(dialog.findChildren<color_scale_list_item*>().size(), 1);
    }

    void estimate_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("rows"); // empty: Estimate disabled
        // The middle row sits halfway between the lowest and highest finite values, not at the
        // median: for -8, -6 and -2 it is (-8 + -2) / 2 = -5, and for 0.001 and 0.004 it is
        // 0.0025.
        QTest::newRow("mixed signs") << QList<double>{4, -2, 10}
                                     << QStringList{red + "@-2", yellow + "@4", green + "@10"};
        QTest::newRow("all negative")
            << QList<double>{-8, -6, -2} << QStringList{red + "@-8", yellow + "@-5", green + "@-2"};
        QTest::newRow("one value") << QList<double>{5} << QStringList{green + "@5"};
        QTest::newRow("small steps") << QList<double>{0.004, 0.001}
                                     << QStringList{red + "@0.001", yellow + "@0.0025", green + "@0.004"};
        // NaN and both infinities are skipped, so only 3 and 1 count: red at 1, yellow at (1 + 3)
        // / 2 = 2, green at 3.
        QTest::newRow("not finite left out")
            << QList<double>{nan, 3, inf, 1, -inf} << QStringList{red + "@1", yellow + "@2", green + "@3"};
        // With no finite value the Estimate button is disabled, which the empty rows list stands
        // for.
        QTest::newRow("nothing finite") << QList<double>{nan, inf} << QStringList();
        QTest::newRow("no values") << QList<double>() << QStringList();
    }
    void estimate()
    {
        QFETCH(QList<double>, values);
        QFETCH(QStringList, rows);
        // The starting points 100 and 200 must disappear entirely: Estimate replaces every row and
        // sets the count box to the new row count.
        color_scale_dialog dialog(scale_of({100, 200}), values);
        QPushButton* estimate = button(dialog, "estimate_btn");
        QCOMPARE(estimate->isEnabled(), !rows.isEmpty());
        if (rows.isEmpty())
            return;
        QTest::mouseClick(estimate, Qt::LeftButton);
        QCOMPARE(rows_of(dialog), rows);
        QCOMPARE(count_box(dialog)->value(), rows.size());
        QTest::mouseClick(button(dialog, "ok_btn"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(points_of(dialog.get_color_scale()), rows);
    }

    void raising_a_value_raises_the_rows_below()
    {
        color_scale scale;
        scale.add_point(1, Qt::red);
        scale.add_point(2, Qt::green);
        scale.add_point(3, Qt::blue);
        color_scale_dialog dialog(scale, {1, 2});
        show(dialog);
        QDoubleSpinBox* first = value_box(dialog, 0);
        first->setFocus();
        first->selectAll();
        // Typing 5 over the selected 1 and pressing Return pushes the two rows below up to 5,
        // since no row may hold less than the row above it.
        QTest::keyClicks(first, "5");
        QTest::keyClick(first, Qt::Key_Return);
        QVERIFY(dialog.isVisible()); // Return pressed nothing
        QCOMPARE(rows_of(dialog), (QStringList{"#ff0000@5", "#00ff00@5", "#0000ff@5"}));
        // Return in the count box must not close the dialog either.
        QTest::keyClick(count_box(dialog), Qt::Key_Return);
        QVERIFY(dialog.isVisible());

        // Lowering it again only lowers the next row's minimum.
        first->setValue(0.5);
        QCOMPARE(rows_of(dialog), (QStringList{"#ff0000@0.5", "#00ff00@5", "#0000ff@5"}));
        // The lowered value becomes the second row's minimum, so the chain keeps the rows in
        // order.
        QCOMPARE(value_box(dialog, 1)->minimum(), 0.5);

        // Equal values merge into one point, the later row's colour winning.
        QTest::mouseClick(button(dialog, "ok_btn"), Qt::LeftButton);
        // Rows green@5 and blue@5 share a value, so only blue, from the later row, is kept: three
        // rows give two points.
        QCOMPARE(points_of(dialog.get_color_scale()), (QStringList{"#ff0000@0.5", "#0000ff@5"}));
        QVERIFY(!dialog.get_color_scale().no_match_color().isValid());
    }

    void colour_button_asks_for_a_colour()
    {
        modal_script script;
        color_scale_dialog dialog(scale_of({1}), {});
        color_button* face = row_items(dialog).first()->findChild<color_button*>();
        // The next colour prompt gets red; an empty QVariant below stands for a cancelled prompt,
        // which must leave the red in place.
        script.on_answer("color", QColor(Qt::red));
        QTest::mouseClick(face, Qt::LeftButton);
        QCOMPARE(face->get_color(), QColor(Qt::red));
        script.on_answer("color", QVariant()); // cancelled
        QTest::mouseClick(face, Qt::LeftButton);
        QCOMPARE(face->get_color(), QColor(Qt::red));
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        // Zero pending answers shows that both clicks opened a prompt and used up the queued
        // answers.
        QCOMPARE(script.pending(), 0);
    }

    void save_then_restore_through_the_browser()
    {
        temp_database db;
        QVERIFY(db.ok());
        modal_script script;
        // Saved as the rows show it, edits included.
        {
            color_scale_dialog dialog(scale_of({1, 2}), {});
            // The edit is made before saving, so the stored scale must carry 2.125 and not the
            // starting 2.
            value_box(dialog, 1)->setValue(2.125);
            // The name prompt is answered "Mine" and the browser presses save_btn; text_presets
            // then shows what the prompt was offered before the answer.
            script.on_answer("text", "Mine");
            script.on_dialog(
                [](QDialog* browser)
                {
                    browser->findChild<QPushButton*>("save_btn")->click();
                    return browser->result();
                });
            QTest::mouseClick(button(dialog, "database_btn"), Qt::LeftButton);
            QCOMPARE(script.text_presets(), QStringList{""}); // a scale has no name
            QCOMPARE(rows_of(dialog), (QStringList{"#0000ff@1", "#0000ff@2.125"}));
        }
        // Exactly one COLORSCALE record must exist, and it must parse back through
        // color_scale::from_record.
        const QList<settings_record> stored = load_records("COLORSCALE");
        QCOMPARE(stored.size(), 1);
        color_scale saved;
        QVERIFY(saved.from_record(stored.first()));
        QCOMPARE(points_of(saved), (QStringList{"#0000ff@1", "#0000ff@2.125"}));

        // Loading replaces every row with the stored points.
        color_scale_dialog dialog(scale_of({-5, 0, 5, 10}, Qt::red), {});
        script.on_dialog(load_first_row());
        QTest::mouseClick(button(dialog, "database_btn"), Qt::LeftButton);
        QCOMPARE(rows_of(dialog), (QStringList{"#0000ff@1", "#0000ff@2.125"}));
        QCOMPARE(count_box(dialog)->value(), 2);

        // A rejected browser changes nothing.
        script.on_dialog(reject_dialog());
        QTest::mouseClick(button(dialog, "database_btn"), Qt::LeftButton);
        QCOMPARE(rows_of(dialog), (QStringList{"#0000ff@1", "#0000ff@2.125"}));
        QVERIFY2(script.ok(), qPrintable(script.failure()));
    }

    void restore_data()
    {
        QTest::addColumn<QVariantList>("points");
        QTest::addColumn<QStringList>("rows");
        // Points load in stored order and the chain raises yellow's 20 to the 30 above it; the two
        // rows at 30 then merge, so OK yields 2 points.
        QTest::newRow("stored order, the chain raising a lower value")
            << QVariantList{QColor(Qt::red), 10.0, QColor(Qt::green), 30.0, QColor(Qt::yellow), 20.0}
            << QStringList{"#ff0000@10", "#00ff00@30", "#ffff00@30"};
    }
    void restore()
    {
        QFETCH(QVariantList, points);
        QFETCH(QStringList, rows);
        temp_database db;
        QVERIFY(db.ok());
        store_scale("stored", points);
        modal_script script;
        color_scale_dialog dialog(scale_of({3, 4}), {});
        script.on_dialog(load_first_row());
        QTest::mouseClick(button(dialog, "database_btn"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        QCOMPARE(rows_of(dialog), rows);
        QTest::mouseClick(button(dialog, "ok_btn"), Qt::LeftButton);
        QCOMPARE(points_of(dialog.get_color_scale()).size(), 2);
    }

    // Rows past half the screen scroll: OK, Cancel and Save/Restore stay on the screen
    // when the rows grow in a dialog low on it, by the count box or by a stored scale.
    void many_rows_scroll_on_screen_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("points raised") << false;
        QTest::newRow("scale loaded") << true;
    }
    void many_rows_scroll_on_screen()
    {
        QFETCH(bool, loaded);
        temp_database db;
        QVERIFY(db.ok());
        QVariantList stored;
        // 25 green points at values 0 to 24; the loaded path uses them to reach the same row count
        // as typing 25.
        for (int i = 0; i < 25; ++i)
            stored << QColor(Qt::green) << double(i);
        store_scale("many", stored);
        modal_script script;

        color_scale_dialog dialog(scale_of({1, 2}), {});
        show(dialog);
        const QRect screen = dialog.screen()->availableGeometry();
        // Moves the dialog so its frame bottom meets the bottom of the available area, leaving no
        // room to grow downward.
        dialog.move(dialog.x(), screen.bottom() + 1 - dialog.frameGeometry().height());
        // The window system may apply the move later, so the position is polled rather than read
        // once.
        QTRY_COMPARE(dialog.frameGeometry().bottom(), screen.bottom());
        if (loaded)
        {
            script.on_dialog(load_first_row());
            QTest::mouseClick(button(dialog, "database_btn"), Qt::LeftButton);
        }
        else
        {
            QSpinBox* count = count_box(dialog);
            count->setFocus();
            count->selectAll();
            QTest::keyClicks(count, "25");
        }
        const QList<color_scale_list_item*> rows = row_items(dialog);
        QCOMPARE(rows.size(), 25);
        int rows_height = 0;
        for (const color_scale_list_item* row : rows)
            rows_height += row->sizeHint().height();
        // This guard keeps the test meaningful: if 25 rows fit in half the screen, no scrolling
        // would be needed.
        QVERIFY(rows_height > screen.height() / 2); // else nothing needs to scroll

        QTRY_VERIFY(stacked(rows));
        QTRY_VERIFY(screen.contains(dialog.frameGeometry()));
        for (const char* name : {"ok_btn", "cancel_btn", "database_btn"})
        {
            const QPushButton* push = button(dialog, name);
            QVERIFY(push->isVisible());
            QVERIFY(shown_within(push, &dialog));
            QVERIFY2(screen.contains(QRect(push->mapToGlobal(QPoint()), push->size())), name);
        }
        auto* area = dialog.findChild<QScrollArea*>("rows_area");
        QWidget* view = area->viewport();
        // The scroll viewport still gets at least half the screen, so rows are not squeezed into a
        // sliver.
        QVERIFY(view->height() >= screen.height() / 2);
        QVERIFY(area->widget()->width() <= view->width()); // never a sideways scroll
        // The last row raised by the count box is brought into view; any row can be scrolled to.
        if (!loaded)
            QTRY_VERIFY(shown_within(rows.last(), view));
        area->ensureWidgetVisible(rows.first());
        // Scrolling to the first row must push the last one out of view, which shows the area
        // really scrolls.
        QTRY_VERIFY(!shown_within(rows.last(), view));
        area->ensureWidgetVisible(rows.last());
        QTRY_VERIFY(shown_within(rows.last(), view));
        QVERIFY2(script.ok(), qPrintable(script.failure()));
    }

    void shows_at_most_25_rows()
    {
        QList<double> values;
        for (int i = 0; i < 30; ++i)
            values << i;
        color_scale_dialog opened(scale_of(values), {});
        // Of 30 points only the first 25 become rows, so the last row holds 24 and just 25 row
        // widgets exist.
        QCOMPARE(rows_of(opened).size(), 25);
        QCOMPARE(count_box(opened)->value(), 25);
        QCOMPARE(rows_of(opened).last(), "#0000ff@24");
        QCOMPARE(opened.findChildren<color_scale_list_item*>().size(), 25);
    }

    // A stored scale of more points than the dialog shows, or not made of pairs, is damage:
    // it is not listed, and a paste of it does nothing; 25 points list and paste.
    void damaged_scales_are_neither_listed_nor_pasted()
    {
        temp_database db;
        QVERIFY(db.ok());
        const auto points = [](int count)
        {
            QVariantList list;
            for (int i = 0; i < count; ++i)
                list << QColor(Qt::green) << double(i);
            return list;
        };
        store_scale("twenty-six", points(26));
        // mid(0, 3) leaves green, 0, green: three entries that do not form colour and value pairs.
        store_scale("odd", points(2).mid(0, 3));
        store_scale("twenty-five", points(25));

        QStringList listed;
        modal_script script;
        // The browser is only read, every listed name is collected, and then it is rejected so
        // nothing loads.
        script.on_dialog(
            [&listed](QDialog* browser)
            {
                const auto* list = browser->findChild<QListWidget*>("db_list");
                for (int i = 0; i < list->count(); ++i)
                    listed << list->item(i)->text();
                return int(QDialog::Rejected);
            });
        color_scale_dialog dialog(scale_of({3, 4}), {});
        QTest::mouseClick(button(dialog, "database_btn"), Qt::LeftButton);
        QCOMPARE(listed, QStringList{"twenty-five"});

        // 26 is tried first: the rejected paste must leave the 2 rows from scale_of({3, 4}), and
        // only then does 25 replace them with 25 rows.
        for (int count : {26, 25})
        {
            settings_record record;
            record.set_value("POINTS", points(count));
            QGuiApplication::clipboard()->setText(encode_record(record, "COLORSCALE"));
            bool stayed_open = false;
            script.on_dialog(
                [&stayed_open](QDialog* browser)
                {
                    browser->findChild<QPushButton*>("paste_btn")->click();
                    // A browser that is not accepted after paste_btn means the paste was refused.
                    stayed_open = browser->result() != QDialog::Accepted;
                    return browser->result();
                });
            QTest::mouseClick(button(dialog, "database_btn"), Qt::LeftButton);
            QCOMPARE(stayed_open, count == 26);
            QCOMPARE(rows_of(dialog).size(), count == 26 ? 2 : 25);
        }
        QVERIFY2(script.ok(), qPrintable(script.failure()));
    }
};

QTEST_MAIN(tst_color_scale_dialog)
#include "tst_color_scale_dialog.moc"
