/*
 * Drives the SQL console through the main window's widgets as a user would. Before each test init
 * opens a fresh main window, and the test clicks the advanced button to reach the console.
 * Statements are typed into the input and run with the query button, and the output text is then
 * read back. The tests check the tabs, how results and errors are shown, and that reopening
 * returns the same console with its window state and texts kept.
 */
#include "empty_clipboard.h"
#include "main_window_fixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

// The SQL console, opened from the main window as a user does.
class tst_advanced : public QObject, main_window_fixture
{
    Q_OBJECT

    QWidget* open_console()
    {
        QTest::mouseClick(window_->findChild<QToolButton*>("advanced_btn"), Qt::LeftButton);
        // Returns the first visible top-level widget named advanced after the click, or nullptr,
        // which the tests catch with QVERIFY.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "advanced" && w->isVisible())
                return w;
        return nullptr;
    }

    static QString run(QWidget* console, const QString& statement)
    {
        auto* in = console->findChild<QPlainTextEdit*>("sql_in");
        // keyClicks types at the cursor, so clearing keeps an earlier statement from running
        // together with the new one.
        in->clear();
        QTest::keyClicks(in, statement);
        QTest::mouseClick(console->findChild<QPushButton*>("sqlquery_btn"), Qt::LeftButton);
        // The output is read straight after the click, so the result must already be written when
        // the click returns.
        return console->findChild<QPlainTextEdit*>("sql_out")->toPlainText();
    }

private slots:
    void init() { open_main_window(QSize()); }
    void cleanup() { close_main_window(); }

    void console_opens_on_the_empty_page()
    {
        QWidget* console = open_console();
        QVERIFY(console);
        QCOMPARE(console->windowTitle(), QString("Advanced"));
        auto* tabs = console->findChild<QTabWidget*>("tabWidget");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabText(0), QString("Page"));
        QCOMPARE(tabs->tabText(1), QString("SQL"));
        QCOMPARE(tabs->tabText(2), QString("Tab 2"));
        // Clicking the centre of the second tab's rectangle switches pages as a mouse would; the
        // SQL page's widget is named tab.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QCOMPARE(tabs->currentWidget()->objectName(), QString("tab"));
    }

    void query_answers_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("exact");
        // Columns are padded to their widest text: KEY is seven wide because VERSION has seven
        // letters, and N gets one dash because 7 is one character.
        QTest::newRow("rows") << "SELECT KEY, 7 AS N FROM CONFIG WHERE KEY = 'VERSION'"
                              << "KEY     N\n------- -\nVERSION 7\n"
                              << true;
        QTest::newRow("no change") << "UPDATE CONFIG SET KEY = KEY WHERE KEY = 'NONE'"
                                   << "Empty result." << true;
        // Only a substring is matched here, since the rest of the message comes from the database
        // driver.
        QTest::newRow("driver error") << "SELEC * FROM CONFIG"
                                      << "syntax error" << false;
    }
    void query_answers()
    {
        QFETCH(QString, statement);
        QFETCH(QString, answer);
        QFETCH(bool, exact);
        QWidget* console = open_console();
        const QString out = run(console, statement);
        if (exact)
            QCOMPARE(out, answer);
        else
            QVERIFY2(out.contains(answer), qPrintable(out));
        // Checked for every row, so successful statements must show no dialog either.
        QVERIFY(script_->seen().isEmpty()); // a failed statement shows no dialog
    }

    // The button also brings back a console that the user minimized, as it was before.
    void advanced_restores_a_minimized_console_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximized") << true;
    }
    void advanced_restores_a_minimized_console()
    {
        QFETCH(bool, maximized);
        QWidget* console = open_console();
        QVERIFY(console);
        // Maximizing first checks that restoring brings back the earlier state, not a normal
        // window.
        if (maximized)
            console->showMaximized();
        console->showMinimized();
        QVERIFY(console->isMinimized());
        QCOMPARE(open_console(), console);
        QVERIFY(!console->isMinimized());
        QCOMPARE(console->isMaximized(), maximized);
        QVERIFY(console->isVisible());
    }

    void closing_keeps_the_texts()
    {
        QWidget* console = open_console();
        const QString out = run(console, "SELECT 1 AS ONE");
        console->close();
        QVERIFY(!console->isVisible());
        // Closing only hides the console; the button brings back the same object.
        QCOMPARE(open_console(), console);
        QCOMPARE(console->findChild<QPlainTextEdit*>("sql_in")->toPlainText(), QString("SELECT 1 AS ONE"));
        QCOMPARE(console->findChild<QPlainTextEdit*>("sql_out")->toPlainText(), out);
        // The header ONE is three wide, so three dashes, and the single value 1 takes no padding.
        QCOMPARE(out, QString("ONE\n---\n1\n"));
    }

    // Once the program that copied has ended, the clipboard holds nothing: a paste then
    // leaves the query as it was instead of ending the program.
    void paste_with_nothing_on_the_clipboard()
    {
        QWidget* console = open_console();
        auto* in = console->findChild<QPlainTextEdit*>("sql_in");
        in->setFocus();
        QTest::keyClicks(in, "SELECT 1");
        empty_clipboard();
        QTest::keyClick(in, Qt::Key_V, Qt::ControlModifier);
        // A middle-button paste is tried as well as Ctrl+V, and neither may change the text.
        QTest::mouseClick(in->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
        QCOMPARE(in->toPlainText(), QString("SELECT 1"));
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, and the moc include
// supplies the Q_OBJECT code for this class.
QTEST_MAIN(tst_advanced)
#include "tst_advanced.moc"
