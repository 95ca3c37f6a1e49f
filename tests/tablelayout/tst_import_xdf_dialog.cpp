/*
 * Tests the XDF import dialog: a modal_script answers its file dialog and message boxes, small XDF
 * documents are written into a temporary directory, and xdf_view reaches the dialog's widgets by
 * object name. The tests cover how tables are listed and labelled, filtering and selection,
 * acceptance by OK or double-click, replacing one file with another, refusal of malformed or
 * oversized files while the previous list stays, real definition files when present, and how
 * table_config_dialog takes over the chosen axes and shortens long names.
 */
#include "long_name.h"
#include "modal_fixture.h"
#include "seams/budgets.h"
#include "store/database.h"
#include "tablelayout/axis_configurator_widget.h"
#include "tablelayout/import_xdf_dialog.h"
#include "tablelayout/table_config_dialog.h"
#include "tablelayout/xdf_reader.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QList<double>)

namespace
{
// Builds one XDFAXIS element; every LABEL carries index 0, and the tests expect values back in the
// order written.
QByteArray axis_xml(const char* id, const char* units, const QList<int>& values)
{
    QByteArray xml = QByteArray("<XDFAXIS id=\"") + id + "\"><units>" + units + "</units>";
    for (int v : values)
        xml += "<LABEL index=\"0\" value=\"" + QByteArray::number(v) + "\"/>";
    return xml + "</XDFAXIS>";
}

// The title is pasted in raw, which lets a row put entity references into it.
QByteArray table_xml(const char* title, const QByteArray& axes)
{
    return QByteArray("<XDFTABLE><title>") + title + "</title>" + axes + "</XDFTABLE>";
}

// Three tables with two axes and one with a single axis; "Timing rpm fuel" is the only title
// holding both filter words used below.
const QByteArray first_file =
    "<XDFFORMAT>" +
    table_xml("Fuel Map", axis_xml("x", "RPM", {1000, 2000, 3000}) + axis_xml("y", "Load", {10, 20})) +
    table_xml("Idle Target", axis_xml("x", "ECT", {0, 40, 80, 120})) +
    table_xml("Timing rpm fuel", axis_xml("x", "rpm", {1, 2}) + axis_xml("y", "a", {1, 2})) +
    table_xml("Boost", axis_xml("x", "RPM", {1, 2}) + axis_xml("y", "kPa", {5, 6})) + "</XDFFORMAT>";
// A table is listed as its title with X by Y label counts, or a single count for a one-axis table.
const QStringList first_items{"Fuel Map (3x2)", "Idle Target (4)", "Timing rpm fuel (2x2)", "Boost (2x2)"};

const QByteArray second_file = "<XDFFORMAT>" +
                               table_xml("Spark", axis_xml("x", "n", {1, 2}) + axis_xml("y", "m", {3, 4})) +
                               "</XDFFORMAT>";

// The dialog's widgets by their object names.
struct xdf_view
{
    explicit xdf_view(import_xdf_dialog& d)
        : button(d.findChild<QPushButton*>("xdf_btn")), filter(d.findChild<QLineEdit*>("filter_box")),
          list(d.findChild<QListWidget*>("parameter_list")), ok(d.findChild<QPushButton*>("ok_btn"))
    {
    }
    // items lists every row, shown only those the filter leaves visible, selected those
    // highlighted.
    QStringList items() const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    QStringList shown() const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
        {
            if (!list->item(i)->isHidden())
                texts << list->item(i)->text();
        }
        return texts;
    }
    QStringList selected() const
    {
        QStringList texts;
        for (QListWidgetItem* item : list->selectedItems())
            texts << item->text();
        return texts;
    }
    // Picks `path` in the file dialog.
    void choose(modal_script& script, const QString& path) const
    {
        // The answer is queued under "open_file" before the click, because the button's handler
        // asks for it while the click is delivered.
        script.on_answer("open_file", path);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QPushButton* button;
    QLineEdit* filter;
    QListWidget* list;
    QPushButton* ok;
};

QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Any failure to write every byte aborts the run, so a test never reads a partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString realdata(const QString& name)
{
    return QStringLiteral(KORVANE_REALDATA_DIR "/xdf/") + name;
}
} // namespace

// Each test answers its own file dialogs; the fixture's script beneath fails any other modal.
class tst_import_xdf_dialog : public QObject, modal_fixture
{
    Q_OBJECT

private slots:
    // Each test's own modal_script is created after init and destroyed when the test function
    // returns, so it sits above the fixture's and is gone before cleanup.
    void init() { open_modals(); }
    void cleanup() { close_modals(); }

    void lists_tables_and_remembers_directory();
    void filter_words_select_first_shown();
    void double_click_accepts_with_that_table();
    void second_file_replaces_list();
    void hostile_file_keeps_previous_list_data();
    void hostile_file_keeps_previous_list();
    void external_entity_is_not_read();
    void unopenable_file_and_cancel();
    void real_files_data();
    void real_files();
    void layout_dialog_takes_chosen_axes();
    void long_names_are_cut_or_elided_where_shown();

private:
    // One temporary directory serves all tests; files reuse names like "a.xdf" and are
    // overwritten.
    QTemporaryDir dir_;
};

void tst_import_xdf_dialog::lists_tables_and_remembers_directory()
{
    import_xdf_dialog dialog;
    xdf_view v(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import XDF Table"));
    QCOMPARE(v.button->text(), QStringLiteral("Select XDF..."));
    QVERIFY(!v.ok->isEnabled());
    // Before any file is chosen the selection reports id -1 and an unset y precision of -1.
    QCOMPARE(dialog.get_selection().id, -1);
    QCOMPARE(dialog.get_selection().y.precision, -1);

    modal_script script;
    // The button shows the file name up to its first dot: "mx5.bpl9.xdf" becomes "mx5".
    v.choose(script, write_file(dir_, "mx5.bpl9.xdf", first_file));
    QVERIFY2(script.ok(), qPrintable(script.failure()));
    // Only the file dialog's title was seen, so loading raised no message box.
    QCOMPARE(script.seen(), QStringList{"Select definition file"});
    QCOMPARE(v.button->text(), QStringLiteral("mx5"));
    QCOMPARE(v.items(), first_items);
    // Each row stores its position in file order under Qt::UserRole.
    for (int i = 0; i < v.list->count(); ++i)
        QCOMPARE(v.list->item(i)->data(Qt::UserRole).toInt(), i);
    // The chosen file's absolute directory is remembered under LAST_XDF_DIR.
    QCOMPARE(get_config("LAST_XDF_DIR", QVariant()).toString(), QDir(dir_.path()).absolutePath());
    QVERIFY(!v.ok->isEnabled());

    // Selecting a row enables OK; a one-axis table such as Idle Target returns its labels as the y
    // axis.
    v.list->item(1)->setSelected(true);
    QVERIFY(v.ok->isEnabled());
    QCOMPARE(dialog.get_selection().name, QStringLiteral("Idle Target"));
    QCOMPARE(dialog.get_selection().y.values, (QList<double>{0, 40, 80, 120}));
    QTest::mouseClick(v.ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_import_xdf_dialog::filter_words_select_first_shown()
{
    import_xdf_dialog dialog;
    xdf_view v(dialog);
    modal_script script;
    v.choose(script, write_file(dir_, "a.xdf", first_file));
    dialog.show();

    v.filter->setFocus();
    // Blanks split the filter into words, case is ignored, and a row must hold every word, so only
    // "Timing rpm fuel" stays and is selected.
    QTest::keyClicks(v.filter, " rpm  FUEL ");
    QCOMPARE(v.shown(), (QStringList{"Timing rpm fuel (2x2)"}));
    QCOMPARE(v.selected(), (QStringList{"Timing rpm fuel (2x2)"}));
    QCOMPARE(dialog.get_selection().name, QStringLiteral("Timing rpm fuel"));

    // Typing appends, so the filter becomes " rpm  FUEL zzz", which hides every row; OK turns off
    // but get_selection keeps the last table.
    QTest::keyClicks(v.filter, "zzz");
    QVERIFY(v.shown().isEmpty());
    QVERIFY(!v.ok->isEnabled());
    QCOMPARE(dialog.get_selection().name, QStringLiteral("Timing rpm fuel"));

    v.filter->selectAll();
    // Clearing the filter shows every row again and selects the first.
    QTest::keyClick(v.filter, Qt::Key_Backspace);
    QCOMPARE(v.shown(), first_items);
    QCOMPARE(v.selected(), QStringList{first_items.first()});
    QVERIFY(v.ok->isEnabled());
    QVERIFY2(script.ok(), qPrintable(script.failure()));
}

void tst_import_xdf_dialog::double_click_accepts_with_that_table()
{
    import_xdf_dialog dialog;
    xdf_view v(dialog);
    modal_script script;
    v.choose(script, write_file(dir_, "a.xdf", first_file));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Row 0 is selected first so the test proves the double-click switches to the clicked row.
    v.list->item(0)->setSelected(true);
    const QPoint at = v.list->visualItemRect(v.list->item(3)).center();
    // A single click precedes the double-click, as in a real sequence of mouse events.
    QTest::mouseClick(v.list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(v.list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.get_selection().name, QStringLiteral("Boost"));
    // The second axis's units become the y axis name.
    QCOMPARE(dialog.get_selection().y.name, QStringLiteral("kPa"));
}

void tst_import_xdf_dialog::second_file_replaces_list()
{
    import_xdf_dialog dialog;
    xdf_view v(dialog);
    modal_script script;
    v.choose(script, write_file(dir_, "a.xdf", first_file));
    v.choose(script, write_file(dir_, "b.xdf", second_file));
    QCOMPARE(v.items(), QStringList{"Spark (2x2)"});
    QCOMPARE(v.button->text(), QStringLiteral("b"));
    v.list->item(0)->setSelected(true);
    QCOMPARE(dialog.get_selection().name, QStringLiteral("Spark"));
    QVERIFY2(script.ok(), qPrintable(script.failure()));
}

void tst_import_xdf_dialog::hostile_file_keeps_previous_list_data()
{
    // Each row gives the file bytes, a size to grow the file to (-1 keeps it as written) and a
    // pattern the error text must match.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message");

    // Default pattern: the message ends with the line number in parentheses.
    const QString line = QStringLiteral(" \\(line \\d+\\)$");
    QTest::newRow("not well formed") << QByteArray("<XDFFORMAT><XDFTABLE></XDFFORMAT>") << qint64(-1) << line;
    QTest::newRow("truncated") << first_file.left(first_file.size() / 2) << qint64(-1) << line;
    QTest::newRow("empty") << QByteArray() << qint64(-1) << line;
    QTest::newRow("text format") << QByteArray("XDF\n1.50\n\n%%HEADER%%\n000002 \"T\"\n") << qint64(-1)
                                 << line;
    QTest::newRow("not UTF-8")
        << QByteArray("<XDFFORMAT><XDFTABLE><title>\xc3\x28 \xff</title></XDFTABLE></XDFFORMAT>")
        << qint64(-1) << line;
    // Ten nested entities, each repeating the one before ten times: a0 is 10 characters, so a9
    // would expand to 10^10.
    QByteArray bomb = "<!DOCTYPE x [<!ENTITY a0 \"0123456789\">";
    for (int i = 1; i < 10; ++i)
        bomb += "<!ENTITY a" + QByteArray::number(i) + " \"" +
                QByteArray("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    bomb += "]><XDFFORMAT><XDFTABLE><title>&a9;</title></XDFTABLE></XDFFORMAT>";
    QTest::newRow("entity bomb") << bomb << qint64(-1) << line;
    QTest::newRow("self-referencing entity")
        << QByteArray("<!DOCTYPE x [<!ENTITY a \"x&a;\">]><XDFFORMAT><title>&a;</title></XDFFORMAT>")
        << qint64(-1) << line;
    // Qt bounds each expansion, not their sum.
    QTest::newRow("entity repeated in a title")
        << "<!DOCTYPE x [<!ENTITY a \"" + QByteArray(4000, 'a') + "\">]><XDFFORMAT>" +
               table_xml(QByteArray("&a;").repeated(1000), axis_xml("x", "n", {1, 2})) + "</XDFFORMAT>"
        << qint64(-1)
        << QStringLiteral("^Could not read XDF file: document type with declarations \\(line 1\\)$");
    QByteArray crowded = "<XDFFORMAT>\n<XDFTABLE";
    for (int i = 0; i <= budgets::xdf_tag_attributes; ++i)
        crowded += " a" + QByteArray::number(i) + "=\"\"";
    crowded += "><title>T</title>" + axis_xml("x", "n", {1, 2}) + "</XDFTABLE></XDFFORMAT>";
    QTest::newRow("crowded tag") << crowded << qint64(-1)
                                 << QStringLiteral(
                                        "^Could not read XDF file: tag with more than 256 attributes "
                                        "\\(line 2\\)$");
    QTest::newRow("300-deep nesting")
        << "<XDFFORMAT>" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + "</XDFFORMAT>"
        << qint64(-1) << line;
    // An empty file grown to 65 MiB, just past the size limit the message states.
    QTest::newRow("65 MB") << QByteArray() << qint64(65) * 1024 * 1024
                           << QStringLiteral("^Could not read XDF file: file larger than 64 MB$");
}

void tst_import_xdf_dialog::hostile_file_keeps_previous_list()
{
    QFETCH(QByteArray, data);
    QFETCH(qint64, size);
    QFETCH(QString, message);

    import_xdf_dialog dialog;
    xdf_view v(dialog);
    modal_script script;
    v.choose(script, write_file(dir_, "good.xdf", first_file));
    // Fuel Map is selected before the bad file so the test can show the selection survives.
    v.list->item(0)->setSelected(true);

    const QString path = write_file(dir_, "hostile.xdf", data);
    // Only the 65 MB row grows its file, by resizing the empty file rather than writing data.
    if (size > 0)
        QVERIFY(QFile::resize(path, size));
    // The error message box is answered with OK before the choice that raises it.
    script.on_dialog(press_button(QMessageBox::Ok));
    v.choose(script, path);
    QVERIFY2(script.ok(), qPrintable(script.failure()));
    // Three texts: the two file dialog titles and then the error message.
    QCOMPARE(script.seen().size(), 3);
    const QString shown = script.seen().last();
    QVERIFY2(shown.startsWith("Could not read XDF file: "), qPrintable(shown));
    QVERIFY2(shown.contains(QRegularExpression(message)), qPrintable(shown));

    QCOMPARE(v.button->text(), QStringLiteral("good"));
    QCOMPARE(v.items(), first_items);
    QCOMPARE(dialog.get_selection().name, QStringLiteral("Fuel Map"));
    // The kept list still works: another row can be selected.
    v.list->item(3)->setSelected(true);
    QCOMPARE(dialog.get_selection().name, QStringLiteral("Boost"));
}

void tst_import_xdf_dialog::external_entity_is_not_read()
{
    // If the entity were resolved, this file's text would end up in the table title.
    const QString secret = write_file(dir_, "secret.txt", "TOPSECRET");
    const QByteArray xml =
        "<!DOCTYPE x [<!ENTITY ext SYSTEM \"file://" + QFile::encodeName(secret) + "\">]><XDFFORMAT>" +
        table_xml("Map &ext;", axis_xml("x", "n", {1, 2}) + axis_xml("y", "m", {3, 4})) + "</XDFFORMAT>";
    import_xdf_dialog dialog;
    xdf_view v(dialog);
    modal_script script;
    // A document type that declares anything is refused before the reader sees an entity.
    script.on_dialog(press_button(QMessageBox::Ok));
    v.choose(script, write_file(dir_, "ext.xdf", xml));
    QVERIFY2(script.ok(), qPrintable(script.failure()));
    QCOMPARE(script.seen().last(),
             QStringLiteral("Could not read XDF file: document type with declarations (line 1)"));
    // No earlier file was loaded, so after the refusal the list stays empty.
    QVERIFY(v.items().isEmpty());
}

void tst_import_xdf_dialog::unopenable_file_and_cancel()
{
    import_xdf_dialog dialog;
    xdf_view v(dialog);
    modal_script script;
    v.choose(script, write_file(dir_, "good.xdf", first_file));
    script.on_dialog(press_button(QMessageBox::Ok));
    v.choose(script, dir_.filePath("missing.xdf"));
    QVERIFY2(script.ok(), qPrintable(script.failure()));
    // The message names a reason after the prefix, checked by its length.
    QVERIFY(script.seen().last().startsWith("Could not open file: "));
    QVERIFY(script.seen().last().size() > QStringLiteral("Could not open file: ").size());
    QCOMPARE(v.items(), first_items);

    // Choosing with an empty path leaves the list and button text from the good file.
    v.choose(script, QString());
    QCOMPARE(v.items(), first_items);
    QCOMPARE(v.button->text(), QStringLiteral("good"));
    QVERIFY2(script.ok(), qPrintable(script.failure()));
}

void tst_import_xdf_dialog::real_files_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("items");
    // Each row names a file under the real-data directory and the items expected from it; the 745i
    // file is checked separately.
    QTest::newRow("Mazda BPL9") << "snoman_Mazda_BPL9.xdf" << QStringList{"Fuel Map (13x16)"};
    QTest::newRow("MSS54") << "saildot4k_MSS54_v2601_v2801_E30_Swap_Items.xdf" << QStringList{};
    QTest::newRow("745i") << "zarboz_745i_singleCHIP_64K.xdf" << QStringList{};
}

void tst_import_xdf_dialog::real_files()
{
    QFETCH(QString, file);
    QFETCH(QStringList, items);
    // These files are optional; without them the test is skipped, not failed.
    if (!QFile::exists(realdata(file)))
        QSKIP("real XDF files not present (KORVANE_REALDATA_DIR/xdf)");

    import_xdf_dialog dialog;
    xdf_view v(dialog);
    modal_script script;
    v.choose(script, realdata(file));
    QVERIFY2(script.ok(), qPrintable(script.failure()));
    // Only the file dialog title was seen: no error box for any real file.
    QCOMPARE(script.seen().size(), 1);
    if (!file.startsWith("zarboz"))
    {
        QCOMPARE(v.items(), items);
        return;
    }
    // load axes that descend keep the 16x12 maps out
    QCOMPARE(v.items().size(), 11);
    QVERIFY(!v.items().join('\n').contains("(16x12)"));
    // The AFM map has one axis, so it comes back as y with units "voltage" and precision 1.
    const qsizetype afm = v.items().indexOf("AFM transfer map (64)");
    QVERIFY(afm >= 0);
    v.list->item(int(afm))->setSelected(true);
    QCOMPARE(dialog.get_selection().y.name, QStringLiteral("voltage"));
    QCOMPARE(dialog.get_selection().y.precision, 1);
}

void tst_import_xdf_dialog::layout_dialog_takes_chosen_axes()
{
    const QString path = write_file(dir_, "a.xdf", first_file);
    // Row 0 is a two-axis table and row 1 a one-axis table, so both ways the layout dialog takes
    // axes are covered.
    for (int row : {0, 1})
    {
        table_config_dialog layout;
        layout.set_axes(table_axis("Old X", 0, {1, 2}), table_axis("Old Y", 0, {3, 4}));
        modal_script script;
        // The queued answer runs while the import dialog is exec'd: it picks the file, whose
        // answer the script hands out next, selects the row and clicks OK.
        script.on_dialog(
            [&](QDialog* d)
            {
                xdf_view v(*qobject_cast<import_xdf_dialog*>(d));
                v.choose(script, path);
                v.list->item(row)->setSelected(true);
                QTest::mouseClick(v.ok, Qt::LeftButton);
                // Returning the dialog's own result makes exec report the acceptance the OK click
                // produced.
                return d->result();
            });
        QTest::mouseClick(layout.findChild<QPushButton*>("xdf_btn"), Qt::LeftButton);
        QVERIFY2(script.ok(), qPrintable(script.failure()));
        if (row == 0)
        {
            QCOMPARE(layout.get_x_axis().name, QStringLiteral("RPM"));
            QCOMPARE(layout.get_x_axis().values, (QList<double>{1000, 2000, 3000}));
            QCOMPARE(layout.get_y_axis().name, QStringLiteral("Load"));
        }
        else
        {
            // A one-axis import leaves the 3D box unchecked, empties x and puts the single axis on
            // y.
            QVERIFY(!layout.findChild<QPushButton*>("table3d_chkbox")->isChecked());
            QVERIFY(layout.get_x_axis().values.isEmpty());
            QCOMPARE(layout.get_y_axis().name, QStringLiteral("ECT"));
            QCOMPARE(layout.get_y_axis().values, (QList<double>{0, 40, 80, 120}));
        }
    }

    table_config_dialog layout;
    layout.set_axes(table_axis("Old X", 0, {1, 2}), table_axis("Old Y", 0, {3, 4}));
    modal_script script;
    // Rejecting the import dialog leaves the previous axes in place.
    script.on_dialog(reject_dialog());
    QTest::mouseClick(layout.findChild<QPushButton*>("xdf_btn"), Qt::LeftButton);
    QCOMPARE(layout.get_x_axis().name, QStringLiteral("Old X"));
    QCOMPARE(layout.get_y_axis().values, (QList<double>{3, 4}));
}

void tst_import_xdf_dialog::long_names_are_cut_or_elided_where_shown()
{
    const QString title = long_name("Fuel Map");
    const QString units = long_name("Engine speed");
    // Near the longest name a file system keeps.
    const QString file_name = "Definitions" + QString(230, 'x');
    const QString path = write_file(
        dir_, file_name + ".xdf",
        "<XDFFORMAT>" +
            table_xml(title.toLatin1().constData(),
                      axis_xml("x", units.toLatin1().constData(), {1, 2}) + axis_xml("y", "Load", {3, 4})) +
            "</XDFFORMAT>");
    table_config_dialog layout;
    modal_script script;
    QStringList listed;
    QString chosen;
    bool file_button_fits = false;
    // The checks happen inside the answer because the import dialog exists only while it is
    // exec'd.
    script.on_dialog(
        [&](QDialog* d)
        {
            auto* dialog = qobject_cast<import_xdf_dialog*>(d);
            xdf_view v(*dialog);
            v.choose(script, path);
            listed = v.items();
            // The button must fit its text and keep the full name, without ".xdf", as its tooltip.
            file_button_fits = is_fitted(*v.button, "Definitions") && v.button->toolTip() == file_name;
            v.list->item(0)->setSelected(true);
            chosen = dialog->get_selection().name;
            QTest::mouseClick(v.ok, Qt::LeftButton);
            return d->result();
        });
    QTest::mouseClick(layout.findChild<QPushButton*>("xdf_btn"), Qt::LeftButton);
    QVERIFY2(script.ok(), qPrintable(script.failure()));
    // The list shows the cut title while the selection keeps the full one.
    QCOMPARE(listed, QStringList{cut_name(title) + " (2x2)"});
    QVERIFY(file_button_fits);
    QCOMPARE(chosen, title);
    // The x axis name keeps the full units, while the x column button carries cut_name of them as
    // its tooltip.
    QCOMPARE(layout.get_x_axis().name, units);
    const auto* x_column = layout.findChild<QPushButton*>("xaxis_data_btn");
    QVERIFY2(is_fitted(*x_column, "Engine speed"), qPrintable(x_column->text()));
    QCOMPARE(x_column->toolTip(), cut_name(units));
}

QTEST_MAIN(tst_import_xdf_dialog)
#include "tst_import_xdf_dialog.moc"
