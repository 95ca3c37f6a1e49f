/*
 * Qt Test suite that drives table_config_dialog only through its child widgets and its
 * set_axes/get_x_axis/get_y_axis calls. It checks button texts and defaults, when OK, Swap and
 * Auto Layout are enabled in 2D and 3D with and without logs, auto layout over CSV logs, RomRaider
 * clipboard pastes, and saving and restoring layouts in a temporary database. dialog_view finds
 * widgets by object name, and load_log turns CSV bytes into logs that the dialog reads.
 * modal_script registers handlers, in order, for the modal dialogs that a click opens; ok() and
 * failure() are checked once the click returns. Two tests read files under KORVANE_REALDATA_DIR
 * and skip when those files are absent.
 */
#include "datalogs/zmdatalog.h"
#include "empty_clipboard.h"
#include "log_fixture.h"
#include "modal_script.h"
#include "seams/shown_name.h"
#include "store/database.h"
#include "tablelayout/axis_configurator_widget.h"
#include "tablelayout/table_config_dialog.h"
#include "temp_database.h"
#include "workspace/column_button.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QMessageBox>
#include <QtTest>

// Registers QList<double> as a metatype so it can be used as a QTest data column with addColumn
// and QFETCH.
Q_DECLARE_METATYPE(QList<double>)

namespace
{
// Typed access to the dialog's widgets, by their object names.
struct dialog_view
{
    // Keeps a reference only, so the dialog must outlive the view; most tests create both on the
    // stack in that order.
    explicit dialog_view(table_config_dialog& d) : dialog(d) {}
    // Searches the dialog's whole child tree for the object name. A missing widget stops the
    // entire run with qFatal, which names the widget, rather than failing one check with a null
    // pointer.
    template <class T> T* get(const char* name) const
    {
        T* child = dialog.findChild<T*>(QString::fromLatin1(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    QPushButton* button(const char* name) const { return get<QPushButton>(name); }
    axis_configurator_widget* x_editor() const { return get<axis_configurator_widget>("xaxis_config"); }
    axis_configurator_widget* y_editor() const { return get<axis_configurator_widget>("yaxis_config"); }
    column_button* x_column() const { return get<column_button>("xaxis_data_btn"); }
    column_button* y_column() const { return get<column_button>("yaxis_data_btn"); }
    // Selects all the text in the editor's text box and types over it key by key, so the editor
    // reacts as it would to a user. With empty text nothing is typed, and the editor keeps
    // whatever it held before.
    void type(axis_configurator_widget* editor, const QString& text) const
    {
        auto* edit = editor->findChild<QPlainTextEdit*>("layout_arbitrary_edit");
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    table_config_dialog& dialog;
};

// Three columns and three rows; the enabling rows choose "RPM" and "Load" from this header.
const QByteArray engine_log = "RPM,Load,Boost\n"
                              "1300,12.3,-0.479\n"
                              "1600,30,0\n"
                              "1900,47.9,0.2\n";

// Shorthand for a table_axis with the given name, precision and breakpoint values.
table_axis axis(const QString& name, int precision, const QList<double>& values)
{
    return table_axis(name, precision, values);
}
} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without the suffix.
class tst_table_config_dialog : public QObject
{
    Q_OBJECT

private slots:
    void form_texts_and_defaults();
    void start_mode_follows_axes();
    void enabling_data();
    void enabling();
    void checking_3d_with_empty_x_disables_ok();
    void hidden_x_is_ignored();
    void auto_layout_data();
    void auto_layout();
    void auto_layout_keeps_editor_when_no_value();
    void swap_exchanges_axes_and_columns();
    void romraider_paste_data();
    void romraider_paste();
    void paste_with_nothing_on_the_clipboard();
    void accepted_through_ok_button();
    void long_column_names_fit_the_screen();
    void save_then_restore_layouts();
    void typed_breakpoints_load_as_typed_data();
    void typed_breakpoints_load_as_typed();
    void damaged_layout_loads_nothing();
    void real_log_auto_layout();
    void real_clipboard_texts_data();
    void real_clipboard_texts();
};

void tst_table_config_dialog::form_texts_and_defaults()
{
    table_config_dialog dialog;
    dialog_view v(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Table Layout"));
    QVERIFY(!dialog.parent());
    const QList<QPair<const char*, QString>> texts = {{"database_btn", "Save/Restore"},
                                                      {"xdf_btn", "TunerPro XDF"},
                                                      {"romraider_btn", "RomRaider Paste"},
                                                      {"table3d_chkbox", "3D Table"},
                                                      {"autosize_btn", "Auto Layout"},
                                                      {"swap_btn", "Swap Axes"},
                                                      {"cancel_btn", "Cancel"},
                                                      {"ok_btn", "OK"}};
    for (const auto& [name, text] : texts)
    {
        QCOMPARE(v.button(name)->text(), text);
        // Every button other than OK must be neither default nor autoDefault, so that pressing
        // Enter anywhere in the dialog can only trigger OK.
        if (QByteArray(name) != "ok_btn")
            QVERIFY2(!v.button(name)->autoDefault() && !v.button(name)->isDefault(), name);
    }
    QVERIFY(v.button("ok_btn")->isDefault());
    QVERIFY(v.button("table3d_chkbox")->isCheckable());
    QVERIFY(v.button("romraider_btn")->toolTip().contains("fully copied table layout from RomRaider"));
    QCOMPARE(v.get<QGroupBox>("x_group")->title(), QStringLiteral("X Axis"));
    QCOMPARE(v.get<QGroupBox>("x_group_2")->title(), QStringLiteral("Y Axis"));
    // without logs the buttons only name the axes
    QVERIFY(v.button("autosize_btn")->isHidden());
    // Without logs the X column button offers renaming instead of naming a log column.
    QCOMPARE(v.x_column()->text(), QStringLiteral("Rename axis..."));
}

// Each block uses a fresh dialog. Two empty axes start in 3D with OK disabled, an empty X with a
// filled Y starts in 2D with X hidden, and two filled axes start in 3D with OK enabled.
void tst_table_config_dialog::start_mode_follows_axes()
{
    {
        table_config_dialog dialog;
        dialog_view v(dialog);
        dialog.set_axes(table_axis(), table_axis());
        QVERIFY(v.button("table3d_chkbox")->isChecked());
        QVERIFY(!v.get<QGroupBox>("x_group")->isHidden());
        QVERIFY(!v.button("ok_btn")->isEnabled());
    }
    {
        table_config_dialog dialog;
        dialog_view v(dialog);
        dialog.set_axes(table_axis(), axis("Load", 1, {10, 20.5}));
        QVERIFY(!v.button("table3d_chkbox")->isChecked());
        QVERIFY(v.get<QGroupBox>("x_group")->isHidden());
        QVERIFY(v.button("ok_btn")->isEnabled());
        QCOMPARE(v.y_column()->text(), QStringLiteral("Load"));
        QCOMPARE(dialog.get_y_axis().precision, 1);
        QCOMPARE(dialog.get_y_axis().name, QStringLiteral("Load"));
    }
    {
        table_config_dialog dialog;
        dialog.set_axes(axis("RPM", 0, {1000, 2000}), axis("Load", 0, {10, 20}));
        const table_axis x = dialog.get_x_axis();
        QCOMPARE(x.name, QStringLiteral("RPM"));
        QCOMPARE(x.values, (QList<double>{1000, 2000}));
        QVERIFY(dialog_view(dialog).button("ok_btn")->isEnabled());
    }
}

// The last three columns are the expected enabled states of OK, Swap and Auto Layout. Across these
// rows, Swap is enabled only in 3D and only when OK is enabled. Auto Layout is disabled only when
// logs are loaded and a shown axis has no column chosen; in 2D the X column is not needed.
void tst_table_config_dialog::enabling_data()
{
    QTest::addColumn<bool>("with_logs");
    QTest::addColumn<bool>("is_3d");
    QTest::addColumn<QString>("x_text");
    QTest::addColumn<QString>("y_text");
    QTest::addColumn<QString>("x_column");
    QTest::addColumn<QString>("y_column");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<bool>("autosize");

    const QString good = "1 2 3";
    // Descending breakpoints make an axis invalid, as the rows below expect.
    const QString bad = "3 2 1";
    // without logs Auto Layout is hidden but stays enabled
    QTest::newRow("2D plain, Y valid") << false << false << bad << good << ""
                                       << "" << true << false << true;
    QTest::newRow("2D plain, Y invalid") << false << false << good << bad << ""
                                         << "" << false << false << true;
    QTest::newRow("3D plain, both valid") << false << true << good << good << ""
                                          << "" << true << true << true;
    QTest::newRow("3D plain, X invalid") << false << true << bad << good << ""
                                         << "" << false << false << true;
    QTest::newRow("3D plain, Y empty") << false << true << good << ""
                                       << ""
                                       << "" << false << false << true;
    // In 2D the X text and X column are ignored, so an empty X still leaves OK enabled.
    QTest::newRow("2D logs, Y chosen") << true << false << "" << good << ""
                                       << "Load" << true << false << true;
    QTest::newRow("2D logs, Y not chosen") << true << false << good << good << "RPM"
                                           << "" << false << false << false;
    QTest::newRow("2D logs, Y chosen, invalid") << true << false << "" << bad << ""
                                                << "Load" << false << false << true;
    QTest::newRow("3D logs, X not chosen") << true << true << good << good << ""
                                           << "Load" << false << false << false;
    QTest::newRow("3D logs, all set") << true << true << good << good << "RPM"
                                      << "Load" << true << true << true;
    QTest::newRow("3D logs, chosen, X invalid") << true << true << bad << good << "RPM"
                                                << "Load" << false << false << true;
}

void tst_table_config_dialog::enabling()
{
    QFETCH(bool, with_logs);
    QFETCH(bool, is_3d);
    QFETCH(QString, x_text);
    QFETCH(QString, y_text);
    QFETCH(QString, x_column);
    QFETCH(QString, y_column);

    // The log is loaded even when it is not passed to the dialog; it must stay alive for as long
    // as the dialog holds its pointer.
    const auto log = load_log(engine_log);
    QList<zmdatalog*> logs;
    if (with_logs)
        logs << log.get();
    table_config_dialog dialog(logs);
    dialog_view v(dialog);
    // The dialog must be shown, because isVisible on the X group is false for every child of a
    // window that was never shown.
    dialog.show();
    // Clicks the check box only when the current mode differs from the row's mode, since each
    // click toggles it.
    if (v.button("table3d_chkbox")->isChecked() != is_3d)
        QTest::mouseClick(v.button("table3d_chkbox"), Qt::LeftButton);
    v.type(v.x_editor(), x_text);
    v.type(v.y_editor(), y_text);
    // Sets the columns directly rather than through the button's own menu; an empty string leaves
    // the axis without a column.
    v.x_column()->set_column(x_column);
    v.y_column()->set_column(y_column);

    // Auto Layout is hidden exactly when no logs were given, whatever its enabled state.
    QCOMPARE(v.button("autosize_btn")->isHidden(), !with_logs);
    QCOMPARE(v.get<QGroupBox>("x_group")->isVisible(), is_3d);
    QTEST(v.button("ok_btn")->isEnabled(), "ok");
    QTEST(v.button("swap_btn")->isEnabled(), "swap");
    QTEST(v.button("autosize_btn")->isEnabled(), "autosize");
}

void tst_table_config_dialog::checking_3d_with_empty_x_disables_ok()
{
    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.show();
    // A fresh dialog starts in 3D, so this first click switches it to 2D.
    QTest::mouseClick(v.button("table3d_chkbox"), Qt::LeftButton);
    QVERIFY(!v.button("table3d_chkbox")->isChecked());
    v.type(v.y_editor(), "10 20 30");
    QVERIFY(v.button("ok_btn")->isEnabled());
    // Going back to 3D with an empty X editor must disable OK, even though Y is still valid.
    QTest::mouseClick(v.button("table3d_chkbox"), Qt::LeftButton);
    QVERIFY(v.get<QGroupBox>("x_group")->isVisible());
    QVERIFY(!v.button("ok_btn")->isEnabled());
}

void tst_table_config_dialog::hidden_x_is_ignored()
{
    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.set_axes(axis("RPM", 0, {1000, 2000}), axis("Load", 0, {10, 20}));
    // set_axes with both axes starts in 3D, so this click hides X. After that, get_x_axis reports
    // an empty axis with precision -1, even though the X editor still holds RPM.
    QTest::mouseClick(v.button("table3d_chkbox"), Qt::LeftButton);
    const table_axis x = dialog.get_x_axis();
    QVERIFY(x.name.isEmpty());
    QVERIFY(x.values.isEmpty());
    QCOMPARE(x.precision, -1);
    QCOMPARE(dialog.get_y_axis().values, (QList<double>{10, 20}));
}

// In these rows the expected breakpoints are multiples of 5. They start at the multiple at or
// below the smallest value and stop at or below the largest: 12.3..47.9 gives 10 through 45, and
// -50..-10 gives -50 through -10.
void tst_table_config_dialog::auto_layout_data()
{
    QTest::addColumn<QByteArray>("first_log");
    QTest::addColumn<QByteArray>("second_log");
    QTest::addColumn<QList<double>>("expected");

    QTest::newRow("12.3..47.9") << QByteArray("RPM,V\n1000,30\n1100,12.3\n1200,47.9\n") << QByteArray()
                                << QList<double>{10, 15, 20, 25, 30, 35, 40, 45};
    QTest::newRow("all negative") << QByteArray("RPM,V\n1000,-50\n1100,-10\n1200,-33\n") << QByteArray()
                                  << QList<double>{-50, -45, -40, -35, -30, -25, -20, -15, -10};
    QTest::newRow("range over two logs")
        << QByteArray("RPM,V\n1000,20\n1100,47.9\n") << QByteArray("RPM,V\n1000,12.3\n")
        << QList<double>{10, 15, 20, 25, 30, 35, 40, 45};
    // a missing column would read 0.0 on every row and drag the range to 0
    QTest::newRow("second log lacks the column")
        << QByteArray("RPM,V\n1000,12.3\n1100,47.9\n") << QByteArray("RPM,Other\n1000,1\n")
        << QList<double>{10, 15, 20, 25, 30, 35, 40, 45};
    // The inf and nan rows are skipped, so the range stays 12.3..47.9 and gives the same eight
    // breakpoints.
    QTest::newRow("inf and nan ignored") << QByteArray("RPM,V\n1000,12.3\n1100,inf\n1200,nan\n1300,47.9\n")
                                         << QByteArray() << QList<double>{10, 15, 20, 25, 30, 35, 40, 45};
}

void tst_table_config_dialog::auto_layout()
{
    QFETCH(QByteArray, first_log);
    QFETCH(QByteArray, second_log);
    QFETCH(QList<double>, expected);

    const auto first = load_log(first_log);
    // Without a second log, the first CSV is loaded again so that `second` is valid, but it is not
    // added to the list.
    const auto second = load_log(second_log.isEmpty() ? first_log : second_log);
    QList<zmdatalog*> logs{first.get()};
    if (!second_log.isEmpty())
        logs << second.get();
    table_config_dialog dialog(logs);
    dialog_view v(dialog);
    // "V" may not be shared: it came in with the axes
    dialog.set_axes(axis("RPM", 0, {1}), axis("V", 0, {1}));
    // set_axes with two axes starts in 3D, so this click switches to 2D and hides X.
    QTest::mouseClick(v.button("table3d_chkbox"), Qt::LeftButton);
    QVERIFY(v.get<QGroupBox>("x_group")->isHidden());
    QVERIFY(v.button("autosize_btn")->isEnabled());
    QTest::mouseClick(v.button("autosize_btn"), Qt::LeftButton);

    QCOMPARE(dialog.get_y_axis().values, expected);
    // X is laid out as well, even while hidden in 2D
    QVERIFY(v.x_editor()->is_axis_valid());
    // The X layout must begin at or below the smallest RPM in the logs, 1000.
    QVERIFY(v.x_editor()->get_axis().values.first() <= 1000.0);
}

void tst_table_config_dialog::auto_layout_keeps_editor_when_no_value()
{
    // The V column holds only nan, so it yields no usable range.
    const auto log = load_log("RPM,V\n1000,nan\n1100,nan\n");
    table_config_dialog dialog({log.get()});
    dialog_view v(dialog);
    // "Missing" is not a column of the log. Auto Layout leaves that editor as it was while still
    // laying out RPM: 1000..1100 in steps of 10 gives eleven breakpoints.
    dialog.set_axes(axis("RPM", 0, {1}), axis("Missing", 1, {5, 6}));
    QTest::mouseClick(v.button("autosize_btn"), Qt::LeftButton);
    QCOMPARE(dialog.get_y_axis().values, (QList<double>{5, 6}));
    QCOMPARE(dialog.get_x_axis().values,
             (QList<double>{1000, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1100}));

    // Now X names the all-nan V column, so the X editor keeps its single value 1.
    dialog.set_axes(axis("V", 0, {1}), axis("Missing", 1, {5, 6}));
    QTest::mouseClick(v.button("autosize_btn"), Qt::LeftButton);
    QCOMPARE(dialog.get_x_axis().values, QList<double>{1});
}

// Swap exchanges names, values and precisions between the axes and leaves the dialog in 3D.
void tst_table_config_dialog::swap_exchanges_axes_and_columns()
{
    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.set_axes(axis("RPM", 0, {1000, 2000, 3000}), axis("Load", 2, {0.25, 0.5}));
    QVERIFY(v.button("swap_btn")->isEnabled());
    QTest::mouseClick(v.button("swap_btn"), Qt::LeftButton);
    const table_axis x = dialog.get_x_axis();
    const table_axis y = dialog.get_y_axis();
    QCOMPARE(x.name, QStringLiteral("Load"));
    QCOMPARE(x.values, (QList<double>{0.25, 0.5}));
    QCOMPARE(x.precision, 2);
    QCOMPARE(y.name, QStringLiteral("RPM"));
    QCOMPARE(y.values, (QList<double>{1000, 2000, 3000}));
    QCOMPARE(y.precision, 0);
    QVERIFY(v.button("table3d_chkbox")->isChecked());
}

// Accepted texts have a "[Table3D]" tag on its own line, then a line that starts with a tab and
// lists the X breakpoints, then rows whose first cell is a Y breakpoint. In "3D copy" this gives X
// 1000, 2000, 3000 from the second line and Y 10, 20, 30 from the row heads. Rows expecting old_x
// and old_y are refused, and the axes stay as set_axes left them.
void tst_table_config_dialog::romraider_paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QList<double>>("x");
    QTest::addColumn<QList<double>>("y");

    const QList<double> old_x{1, 2};
    const QList<double> old_y{7, 8};
    QTest::newRow("3D copy") << "[Table3D]\n\t1000\t2000\t3000\n10\t1\t2\t3\n20\t4\t5\t6\n30\t7\t8\t9\n"
                             << QList<double>{1000, 2000, 3000} << QList<double>{10, 20, 30};
    // CR LF line ends and the blank line between rows are both tolerated.
    QTest::newRow("CR LF lines") << "[Table3D]\r\n\t800\t1600\t2400\r\n0.2\t1\t2\t3\r\n\r\n0.4\t1\t2\t3\r\n"
                                 << QList<double>{800, 1600, 2400} << QList<double>{0.2, 0.4};
    QTest::newRow("empty lines dropped") << "\n[Table3D]\n\n\t5\t6\n\n1\t0\t0\n"
                                         << QList<double>{5, 6} << QList<double>{1};
    // An X line with no rows gives an empty Y axis, which leaves OK disabled in romraider_paste.
    QTest::newRow("only an X line") << "[Table3D]\n\t1\t2\t3" << QList<double>{1, 2, 3} << QList<double>{};
    QTest::newRow("tag alone") << "[Table3D]\n" << old_x << old_y;
    QTest::newRow("tag with values") << "[Table3D]\t1\t2\n\t1\t2\n5\t0\t0\n" << old_x << old_y;
    QTest::newRow("2D copy") << "[Table1D]\n\t1\t2\n5\t0\t0\n" << old_x << old_y;
    // The tag is matched with its exact case, so a lower-case tag is refused.
    QTest::newRow("lower case tag") << "[table3d]\n\t1\t2\n5\t0\t0\n" << old_x << old_y;
    QTest::newRow("plain numbers") << "1\t2\t3\n4\t5\t6\n" << old_x << old_y;
    QTest::newRow("empty") << "" << old_x << old_y;
}

void tst_table_config_dialog::romraider_paste()
{
    QFETCH(QString, clipboard);
    QFETCH(QList<double>, x);
    QFETCH(QList<double>, y);

    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.set_axes(axis("RPM", 0, {1, 2}), axis("Load", 0, {7, 8}));
    // Writes the system clipboard, so this test needs a platform clipboard that the test process
    // can use.
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::mouseClick(v.button("romraider_btn"), Qt::LeftButton);
    QCOMPARE(v.x_editor()->get_axis().values, x);
    QCOMPARE(v.y_editor()->get_axis().values, y);
    // A paste replaces breakpoint values only; the axis names stay as they were.
    QCOMPARE(dialog.get_x_axis().name, QStringLiteral("RPM"));
    QVERIFY(v.button("table3d_chkbox")->isChecked());
    // OK is enabled exactly when the paste left both axes with values.
    QCOMPARE(v.button("ok_btn")->isEnabled(), !x.isEmpty() && !y.isEmpty());
}

// Once the program that copied has ended, the clipboard holds nothing: pasting it by
// key, by middle click or as a RomRaider copy leaves the axes as they were.
void tst_table_config_dialog::paste_with_nothing_on_the_clipboard()
{
    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.set_axes(axis("RPM", 0, {1, 2}), axis("Load", 0, {7, 8}));
    dialog.show();
    // Waits until the window is exposed, so that focus and the simulated key and mouse events
    // reach the text box.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* box = v.x_editor()->findChild<QPlainTextEdit*>("layout_arbitrary_edit");
    box->setFocus();
    empty_clipboard();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // A middle click pastes the selection clipboard on platforms that have one.
    QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
    QTest::mouseClick(v.button("romraider_btn"), Qt::LeftButton);
    // The editor shows one breakpoint per line, so the untouched axis {1, 2} reads "1\n2".
    QCOMPARE(box->toPlainText(), QStringLiteral("1\n2"));
    QCOMPARE(v.x_editor()->get_axis().values, QList<double>({1, 2}));
    QCOMPARE(v.y_editor()->get_axis().values, QList<double>({7, 8}));
    QVERIFY(v.button("ok_btn")->isEnabled());
}

void tst_table_config_dialog::accepted_through_ok_button()
{
    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.set_axes(table_axis(), axis("Load", 0, {10, 20}));
    // The handler runs while the dialog is modal; it clicks OK and reports the dialog's result to
    // the script.
    modal_script script;
    script.on_dialog(
        [&](QDialog* d)
        {
            QTest::mouseClick(v.button("ok_btn"), Qt::LeftButton);
            return d->result();
        });
    QCOMPARE(modal_runner::exec(&dialog), int(QDialog::Accepted));
    QVERIFY2(script.ok(), qPrintable(script.failure()));
}

void tst_table_config_dialog::long_column_names_fit_the_screen()
{
    // A name of over ten million characters; the dialog must shorten it for display and still keep
    // it in full.
    const QString name = "Engine speed" + QString(10'000'000, 'x');
    const auto log = load_log(("RPM," + name + "\n1000,1\n").toLatin1());
    table_config_dialog dialog({log.get()});
    dialog_view v(dialog);
    dialog.set_axes(axis(name, 0, {1, 2}), axis("RPM", 0, {1000, 2000}));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // On a 1,280 px screen, OK included; the button once showed the name 9,360 px wide.
    const int screen_width = 1280;
    QVERIFY2(dialog.width() < screen_width, qPrintable(QString::number(dialog.width())));
    // Maps the top-right corner of OK into dialog coordinates to get its right edge.
    const int ok_right = v.button("ok_btn")->mapTo(&dialog, v.button("ok_btn")->rect().topRight()).x();
    QVERIFY2(ok_right < screen_width, qPrintable(QString::number(ok_right)));
    QVERIFY2(v.x_column()->text().startsWith("Engine speed"), qPrintable(v.x_column()->text()));
    // The full name is only available as the tooltip, in the form shown_name gives it.
    QCOMPARE(v.x_column()->toolTip(), shown_name(name));
    QCOMPARE(v.y_column()->text(), QStringLiteral("RPM"));
    // Shortening applies to the button text only; the axis keeps the full name.
    QCOMPARE(dialog.get_x_axis().name, name);
}

namespace
{
// Opens the record browser from the dialog and presses one of its buttons: "save_btn"
// answers the name question with `name`, "load_btn" loads the row named `name`.
void through_browser(table_config_dialog& dialog, const char* button, const QString& name)
{
    modal_script script;
    script.on_dialog(
        [&](QDialog* browser)
        {
            // Saving asks for a name, so a text answer is registered for that prompt before Save
            // is pressed.
            if (QByteArray(button) == "save_btn")
                script.on_answer("text", name);
            else
            {
                auto* list = browser->findChild<QListWidget*>("db_list");
                const QList<QListWidgetItem*> rows = list->findItems(name, Qt::MatchExactly);
                // Selects a row only when exactly one row matches the name exactly; otherwise Load
                // is pressed with nothing selected.
                if (rows.size() == 1)
                    rows.first()->setSelected(true);
            }
            QTest::mouseClick(browser->findChild<QPushButton*>(button), Qt::LeftButton);
            return browser->result();
        });
    // This click opens the browser modally; the handler above runs inside it and returns before
    // the checks below.
    QTest::mouseClick(dialog_view(dialog).button("database_btn"), Qt::LeftButton);
    QVERIFY2(script.ok(), qPrintable(script.failure()));
    // No registered answer may be left unused, which shows that the save prompt was really shown.
    QCOMPARE(script.pending(), 0);
}
} // namespace

void tst_table_config_dialog::save_then_restore_layouts()
{
    temp_database db;
    QVERIFY(db.ok());
    {
        table_config_dialog dialog;
        dialog.set_axes(axis("RPM", 0, {1000, 2000, 3000}), axis("Load", 2, {0.25, 0.5}));
        through_browser(dialog, "save_btn", "three");
        // the hidden X editor holds nothing: a 2D record
        dialog.set_axes(table_axis(), axis("Boost", 1, {-0.5, 0, 0.5}));
        through_browser(dialog, "save_btn", "two");
    }

    table_config_dialog dialog;
    dialog_view v(dialog);
    // Starts in 2D with a different Y, so loading "three" must switch to 3D and replace both axes.
    dialog.set_axes(table_axis(), axis("Other", 0, {1, 2}));
    QVERIFY(!v.button("table3d_chkbox")->isChecked());
    through_browser(dialog, "load_btn", "three");
    QVERIFY(v.button("table3d_chkbox")->isChecked());
    QCOMPARE(dialog.get_x_axis().name, QStringLiteral("RPM"));
    QCOMPARE(dialog.get_x_axis().values, (QList<double>{1000, 2000, 3000}));
    QCOMPARE(dialog.get_y_axis().name, QStringLiteral("Load"));
    QCOMPARE(dialog.get_y_axis().precision, 2);
    QCOMPARE(v.x_column()->text(), QStringLiteral("RPM"));
    QVERIFY(v.button("ok_btn")->isEnabled());

    // Loading the 2D record switches back to 2D and clears the X editor, its precision and its
    // column.
    through_browser(dialog, "load_btn", "two");
    QVERIFY(!v.button("table3d_chkbox")->isChecked());
    QVERIFY(v.x_editor()->get_axis().values.isEmpty());
    QCOMPARE(v.x_editor()->findChild<QSpinBox*>("precision_box")->value(), 0);
    QCOMPARE(v.x_column()->column(), QString());
    QCOMPARE(dialog.get_y_axis().name, QStringLiteral("Boost"));
    QCOMPARE(dialog.get_y_axis().values, (QList<double>{-0.5, 0, 0.5}));
    QCOMPARE(dialog.get_y_axis().precision, 1);

    // a cancelled browser changes nothing
    modal_script script;
    // The browser is closed with Reject, and the dialog's axes and OK state must stay as they
    // were.
    script.on_dialog(reject_dialog());
    QTest::mouseClick(v.button("database_btn"), Qt::LeftButton);
    QCOMPARE(dialog.get_y_axis().name, QStringLiteral("Boost"));
    QVERIFY(v.button("ok_btn")->isEnabled());
}

void tst_table_config_dialog::typed_breakpoints_load_as_typed_data()
{
    QTest::addColumn<QString>("typed");
    // Each row holds breakpoints that differ only in late significant digits; the last one needs
    // all seventeen digits of a double.
    QTest::newRow("apart past the sixth digit") << "100000 100000.5 100001";
    QTest::newRow("eighth digit") << "1000.125 1000.25";
    QTest::newRow("seven digits") << "1234567 1234568";
    QTest::newRow("seventeen digits") << "0.1 0.30000000000000004";
}

// What the editor takes as OK, a saved layout gives back as typed.
void tst_table_config_dialog::typed_breakpoints_load_as_typed()
{
    QFETCH(QString, typed);
    temp_database db;
    QVERIFY(db.ok());
    QList<double> values;
    for (const QString& piece : typed.split(' '))
        values << piece.toDouble();

    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.set_axes(axis("X", 0, {1, 2}), axis("Y", 0, {0, 1}));
    v.type(v.x_editor(), typed);
    // The editor must accept the text before it is saved.
    QCOMPARE(v.x_editor()->findChild<QLabel*>("warning_label")->text(), QStringLiteral("OK"));
    through_browser(dialog, "save_btn", "fine");
    // Resets the axes so that the load visibly replaces them.
    dialog.set_axes(axis("X", 0, {1, 2}), axis("Y", 0, {0, 1}));
    through_browser(dialog, "load_btn", "fine");
    QVERIFY(v.button("table3d_chkbox")->isChecked());
    QCOMPARE(dialog.get_x_axis().values, values);
    QCOMPARE(dialog.get_y_axis().values, (QList<double>{0, 1}));
    QVERIFY(v.button("ok_btn")->isEnabled());
}

// A stored layout whose X axis does not read is refused with a reason; the dialog keeps
// what it had instead of turning into a layout over Y alone.
void tst_table_config_dialog::damaged_layout_loads_nothing()
{
    temp_database db;
    QVERIFY(db.ok());
    settings_record damaged;
    damaged.name = "damaged";
    // Builds a 3D record by hand whose XAXIS string is one the loader refuses, and writes it
    // straight to the GEOMETRY table.
    damaged.set_value("IS2D", false);
    damaged.set_value("XAXIS", "*X|1|100000|100001|100001");
    damaged.set_value("YAXIS", "*Y|0|0|1");
    QVERIFY(insert_record("GEOMETRY", damaged) > 0);

    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.set_axes(axis("RPM", 0, {1, 2}), axis("Load", 0, {7, 8}));
    modal_script script;
    script.on_dialog(
        [](QDialog* browser)
        {
            // The temporary database holds only this record, so the first row is the one to load.
            browser->findChild<QListWidget*>("db_list")->item(0)->setSelected(true);
            QTest::mouseClick(browser->findChild<QPushButton*>("load_btn"), Qt::LeftButton);
            return browser->result();
        });
    // The second handler closes the message box that explains the refusal.
    script.on_dialog(press_button(QMessageBox::Ok));
    QTest::mouseClick(v.button("database_btn"), Qt::LeftButton);
    QVERIFY2(script.ok(), qPrintable(script.failure()));
    // The last text the script saw must be the refusal message.
    QCOMPARE(script.seen().last(), QStringLiteral("Could not import layout."));
    // The dialog keeps its earlier 3D axes instead of loading Y alone.
    QVERIFY(v.button("table3d_chkbox")->isChecked());
    QCOMPARE(dialog.get_x_axis().values, (QList<double>{1, 2}));
    QCOMPARE(dialog.get_x_axis().name, QStringLiteral("RPM"));
    QCOMPARE(dialog.get_y_axis().values, (QList<double>{7, 8}));
}

void tst_table_config_dialog::real_log_auto_layout()
{
    QFile file(QStringLiteral(KORVANE_REALDATA_DIR "/logs/mhd_n55_pull.head.csv"));
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("real logs not present (KORVANE_REALDATA_DIR/logs)");
    datalog_format format;
    // This log's header and data start further down the file, so the line numbers are set
    // explicitly.
    format.header_line = 4;
    format.data_line = 5;
    const auto log = load_log(file.readAll(), format);
    QVERIFY2(log->get_errors().isEmpty(), qPrintable(log->get_errors().join('\n')));

    table_config_dialog dialog({log.get()});
    dialog.set_axes(axis("RPM (RPM)", 0, {1}), axis("Boost (Bar)", 0, {1}));
    QTest::mouseClick(dialog_view(dialog).button("autosize_btn"), Qt::LeftButton);
    QList<double> rpm;
    // Expected RPM breakpoints run from 1300 to 1900 in steps of 50, thirteen in all.
    for (int v = 1300; v <= 1900; v += 50)
        rpm << v;
    QCOMPARE(dialog.get_x_axis().values, rpm);
    const table_axis boost = dialog.get_y_axis();
    // Fifteen boost breakpoints from -0.5 to 0.2 give a step of 0.05, so index 10 is -0.5 + 10 ×
    // 0.05 = 0.
    QCOMPARE(boost.get_count(), 15);
    QCOMPARE(boost.values.first(), -0.5);
    QCOMPARE(boost.values.last(), 0.2);
    QCOMPARE(boost.values[10], 0.0);
    QCOMPARE(boost.precision, 2);
    auto* edit = dialog_view(dialog).y_editor()->findChild<QPlainTextEdit*>("layout_arbitrary_edit");
    // Zero must appear in the Y text as the plain line "0".
    QVERIFY(edit->toPlainText().split('\n').contains("0"));
}

void tst_table_config_dialog::real_clipboard_texts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<double>>("x");
    QTest::addColumn<QList<double>>("y");
    const QList<double> old_x{1, 2};
    const QList<double> old_y{7, 8};
    // Of these files, only the default 3D layout is accepted; every other row expects the axes set
    // below to stay as they were.
    QTest::newRow("3D default") << "table3d_default_layout_CONSTRUCTED.txt"
                                << QList<double>{800, 1200, 1600, 2000, 2400} << QList<double>{0.2, 0.4, 0.6};
    QTest::newRow("3D tag in the corner") << "table3d_airboy_layout_CONSTRUCTED.txt" << old_x << old_y;
    QTest::newRow("2D") << "table2d_default_layout_CONSTRUCTED.txt" << old_x << old_y;
    QTest::newRow("2D spreadsheet") << "table2d_issue66_spreadsheet_paste.txt" << old_x << old_y;
    QTest::newRow("1D") << "table1d_layout_CONSTRUCTED.txt" << old_x << old_y;
}

void tst_table_config_dialog::real_clipboard_texts()
{
    QFETCH(QString, file);
    QFETCH(QList<double>, x);
    QFETCH(QList<double>, y);
    // Reads the file as UTF-8 and pastes it as the clipboard text.
    QFile text(QStringLiteral(KORVANE_REALDATA_DIR "/clipboard/") + file);
    if (!text.open(QIODevice::ReadOnly))
        QSKIP("real clipboard texts not present (KORVANE_REALDATA_DIR/clipboard)");
    table_config_dialog dialog;
    dialog_view v(dialog);
    dialog.set_axes(axis("RPM", 0, {1, 2}), axis("Load", 0, {7, 8}));
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.readAll()));
    QTest::mouseClick(v.button("romraider_btn"), Qt::LeftButton);
    QCOMPARE(v.x_editor()->get_axis().values, x);
    QCOMPARE(v.y_editor()->get_axis().values, y);
}

QTEST_MAIN(tst_table_config_dialog)
#include "tst_table_config_dialog.moc"
