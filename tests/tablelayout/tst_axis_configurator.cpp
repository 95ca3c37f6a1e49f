/*
 * Tests the axis editor by driving its precision box and text edit, found by object name, and
 * checking the status label, the warning_logo label, the changed signal and the returned
 * table_axis. Data rows cover parsing of typed text, and other tests cover how precision follows
 * the text or the box, how set_axis, set_values and autofill rewrite the text, folding of long
 * text into rows, and the step choice of autofill_values.
 */
#include "seams/budgets.h"
#include "tablelayout/axis_configurator_widget.h"
#include "tablelayout/axis_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <limits>

Q_DECLARE_METATYPE(QList<double>)

class tst_axis_configurator : public QObject
{
    Q_OBJECT

private slots:
    void typed_text_data();
    void typed_text();
    void precision_box_holds_at_99();
    void user_precision_kept_until_next_edit();
    void set_axis_shows_lines_and_precision();
    void set_values_and_autofill_replace_text();
    void fold_axis_text_data();
    void fold_axis_text();
    void long_lists_arrive_in_rows_data();
    void long_lists_arrive_in_rows();

    void autofill_values_data();
    void autofill_values();
};

namespace
{
// The label's text carries the verdict, such as "OK" or "Input is not sequential.".
QString status_of(const axis_configurator_widget& w)
{
    return w.findChild<QLabel*>("warning_label")->text();
}

// isHidden tracks the label's own hide state, so the check does not depend on the window being on
// screen; typed_text expects it shown exactly when the status is OK.
bool check_shown(const axis_configurator_widget& w)
{
    return !w.findChild<QLabel*>("warning_logo")->isHidden();
}

// Select-all first so the keys replace the old text, as a user retyping the axis would.
void type_into(axis_configurator_widget& w, const QString& text)
{
    auto* edit = w.findChild<QPlainTextEdit*>("layout_arbitrary_edit");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
} // namespace

// Each row gives the text, the expected status, the values get_axis returns and its precision, the
// most decimals among the tokens: "1.25 2.5 3" gives 2, "-3.5 -3 0.125" gives 3.
void tst_axis_configurator::typed_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("precision");

    const QString ok = QStringLiteral("OK");
    const QString not_number = QStringLiteral("Non-numerical input.");
    const QString not_sequential = QStringLiteral("Input is not sequential.");
    const QString empty = QStringLiteral("Input empty or invalid.");

    QTest::newRow("mixed separators")
        << "0, 500 | 1000\n1500" << ok << QList<double>{0, 500, 1000, 1500} << 0;
    QTest::newRow("decimals") << "1.25 2.5 3" << ok << QList<double>{1.25, 2.5, 3} << 2;
    QTest::newRow("comma separates") << "1,5" << ok << QList<double>{1, 5} << 0;
    QTest::newRow("tabs and negatives") << "-3.5\t-3\t0.125" << ok << QList<double>{-3.5, -3, 0.125} << 3;
    QTest::newRow("single value") << "5" << ok << QList<double>{5} << 0;
    // Any non-number empties the values, while the out-of-order rows below still return what they
    // parsed.
    QTest::newRow("word") << "1 2 x" << not_number << QList<double>{} << 0;
    QTest::newRow("decimals of words") << "abc.def" << not_number << QList<double>{} << 3;
    QTest::newRow("nan") << "1 nan 3" << not_number << QList<double>{} << 0;
    QTest::newRow("inf") << "1 2 inf" << not_number << QList<double>{} << 0;
    QTest::newRow("minus inf") << "-inf 0" << not_number << QList<double>{} << 0;
    // The comma splits, so "1,5" is 1 and 5, and 1.5 after 5 breaks the ascending order.
    QTest::newRow("decimal comma is two numbers")
        << "1,5 1.5" << not_sequential << QList<double>{1, 5, 1.5} << 1;
    QTest::newRow("descending") << "3 2 1" << not_sequential << QList<double>{3, 2, 1} << 0;
    QTest::newRow("repeat") << "1 1 2" << not_sequential << QList<double>{1, 1, 2} << 0;
    QTest::newRow("blanks and commas") << " ,, \n , " << empty << QList<double>{} << 0;
    QTest::newRow("nothing") << "" << empty << QList<double>{} << 0;
    // An axis past the budget would save as a layout that never reads back.
    QString many;
    // The loop runs from 0 to the budget inclusive, writing one line more than an axis holds.
    for (qsizetype i = 0; i <= budgets::axis_text_breakpoints; ++i)
        many += QString::number(i) + QLatin1Char('\n');
    QTest::newRow("more breakpoints than an axis holds")
        << many << QStringLiteral("Too many breakpoints: an axis holds at most 1000000.") << QList<double>{}
        << 0;
}

void tst_axis_configurator::typed_text()
{
    QFETCH(QString, text);
    QFETCH(QString, status);
    QFETCH(QList<double>, values);
    QFETCH(int, precision);

    axis_configurator_widget w;
    w.show();
    QSignalSpy changed(&w, &axis_configurator_widget::changed);
    // The box is set to 7 before the text arrives; the expected precisions show the text's
    // decimals replace it.
    w.findChild<QSpinBox*>("precision_box")->setValue(7);
    w.findChild<QPlainTextEdit*>("layout_arbitrary_edit")->setPlainText(text);

    QCOMPARE(status_of(w), status);
    QCOMPARE(check_shown(w), status == QLatin1String("OK"));
    const table_axis axis = w.get_axis();
    QCOMPARE(axis.values, values);
    QCOMPARE(axis.precision, precision);
    QVERIFY(axis.name.isEmpty());
    QCOMPARE(w.is_axis_valid(), status == QLatin1String("OK"));
    QVERIFY(changed.count() >= 1);
}

void tst_axis_configurator::precision_box_holds_at_99()
{
    axis_configurator_widget w;
    // 150 decimals would need precision 150; the box stops at 99 and the status stays OK.
    w.set_values({QStringLiteral("0.") + QString(150, QLatin1Char('1'))});
    QCOMPARE(w.get_axis().precision, 99);
    QCOMPARE(status_of(w), QStringLiteral("OK"));
}

void tst_axis_configurator::user_precision_kept_until_next_edit()
{
    axis_configurator_widget w;
    w.show();
    type_into(w, QStringLiteral("1 2 3"));
    QCOMPARE(w.get_axis().precision, 0);

    auto* box = w.findChild<QSpinBox*>("precision_box");
    QSignalSpy changed(&w, &axis_configurator_widget::changed);
    // A hand edit of the box emits changed exactly once and overrides the text's precision until
    // the next text edit, which recomputes it, to 1 for "1 2.5".
    box->setValue(4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(w.get_axis().precision, 4);

    type_into(w, QStringLiteral("1 2.5"));
    QCOMPARE(w.get_axis().precision, 1);
}

void tst_axis_configurator::set_axis_shows_lines_and_precision()
{
    axis_configurator_widget w;
    QSignalSpy changed(&w, &axis_configurator_widget::changed);
    // set_axis writes one value per line and keeps the axis precision, but the name "RPM" does not
    // come back from get_axis.
    w.set_axis(table_axis(QStringLiteral("RPM"), 1, {500, 1000}));
    auto* edit = w.findChild<QPlainTextEdit*>("layout_arbitrary_edit");
    QCOMPARE(edit->toPlainText(), QStringLiteral("500\n1000"));
    QCOMPARE(w.get_axis().precision, 1);
    QVERIFY(w.get_axis().name.isEmpty());
    QCOMPARE(status_of(w), QStringLiteral("OK"));
    QVERIFY(changed.count() >= 2);

    // six significant digits, and an unset precision shows as the box's minimum
    w.set_axis(table_axis(QString(), -1, {0.125, 1234567, 1e-7}));
    QCOMPARE(edit->toPlainText(), QStringLiteral("0.125\n1234567\n1e-07"));
    QCOMPARE(w.get_axis().precision, 0);

    // A default table_axis clears the text, which reads as empty input and makes the axis invalid.
    w.set_axis(table_axis());
    QCOMPARE(edit->toPlainText(), QString());
    QCOMPARE(status_of(w), QStringLiteral("Input empty or invalid."));
    QVERIFY(!w.is_axis_valid());
}

void tst_axis_configurator::set_values_and_autofill_replace_text()
{
    axis_configurator_widget w;
    QSignalSpy changed(&w, &axis_configurator_widget::changed);
    // Empty strings are skipped: three strings give two values, and "2000.5" sets precision 1.
    w.set_values({QString(), QStringLiteral("1000"), QStringLiteral("2000.5")});
    QCOMPARE(w.get_axis().values, (QList<double>{1000, 2000.5}));
    QCOMPARE(w.get_axis().precision, 1);
    QVERIFY(changed.count() >= 2);

    changed.clear();
    // With 17 as the third argument the range 12.3 to 47.9 comes out in steps of 5, starting at 10
    // below the minimum and ending at 45, the last multiple not past 47.9.
    w.autofill(12.3, 47.9, 17);
    QCOMPARE(w.get_axis().values, (QList<double>{10, 15, 20, 25, 30, 35, 40, 45}));
    QCOMPARE(w.get_axis().precision, 0);
    QVERIFY(changed.count() >= 1);

    // When no step fits, autofill leaves the text empty and the axis invalid.
    w.autofill(0, 2000000, 17);
    QCOMPARE(w.findChild<QPlainTextEdit*>("layout_arbitrary_edit")->toPlainText(), QString());
    QVERIFY(!w.is_axis_valid());
}

void tst_axis_configurator::fold_axis_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QString at_limit;
    for (int i = 0; i < 10000; ++i)
        at_limit += "1\n";
    QString past_limit;
    QString past_limit_folded;
    // Odd lines end in CR LF, even lines in LF; folding turns each break character into a blank
    // except after every thousandth number, so "1\r\n2\n" folds to "1  2 " and "1000\n" stays.
    for (int i = 1; i <= 10001; ++i)
    {
        past_limit += QString::number(i) + (i % 2 ? "\r\n" : "\n");
        past_limit_folded += QString::number(i) + (i % 1000 == 0 ? "\n" : (i % 2 ? "  " : " "));
    }
    QTest::newRow("short") << "1\n2\r\n3"
                           << "1\n2\r\n3";
    QTest::newRow("10,000 lines stay") << at_limit << at_limit;
    QTest::newRow("more in rows of 1,000, CR LF one line break") << past_limit << past_limit_folded;
}

void tst_axis_configurator::fold_axis_text()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(::fold_axis_text(text), folded);
    QCOMPARE(axis_text_tokens(::fold_axis_text(text)), axis_text_tokens(text));
}

void tst_axis_configurator::long_lists_arrive_in_rows_data()
{
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("status");
    const int budget = int(budgets::axis_text_breakpoints);
    QTest::newRow("pasted, the budget") << true << budget << "OK";
    QTest::newRow("pasted, one past the budget")
        << true << budget + 1 << "Too many breakpoints: an axis holds at most 1000000.";
    QTest::newRow("shown axis of the budget") << false << budget << "OK";
}

// A column of a million breakpoints, pasted or shown, arrives in rows of breakpoints: one
// text line each, it froze the editor for ten seconds.
void tst_axis_configurator::long_lists_arrive_in_rows()
{
    QFETCH(bool, pasted);
    QFETCH(int, count);
    QFETCH(QString, status);
    QList<double> values;
    QString column;
    for (int i = 0; i < count; ++i)
    {
        values << i;
        column += QString::number(i) + '\n';
    }
    axis_configurator_widget w;
    w.show();
    // Wait for the window so the Ctrl+V shortcut lands on a widget that is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* edit = w.findChild<QPlainTextEdit*>("layout_arbitrary_edit");
    if (pasted)
    {
        // Pasting goes through the real clipboard and Ctrl+V, the path a user takes.
        QGuiApplication::clipboard()->setText(column);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    else
        w.set_axis(table_axis(QString(), 0, values));
    QCOMPARE(status_of(w), status);
    // At most 1,001 blocks means the text arrived folded into rows, not one block for each of a
    // million lines.
    QVERIFY2(edit->blockCount() <= 1001, qPrintable(QString::number(edit->blockCount())));
    if (status == QLatin1String("OK"))
        QCOMPARE(w.get_axis().values, values);
}

void tst_axis_configurator::autofill_values_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QStringList>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QStringList tens;
    for (int v = 0; v <= 100; v += 10)
        tens << QString::number(v);
    QStringList by_half;
    // i * 0.5 for i from -7 to 3 gives -3.5 to 1.5: both ends of -3.2..1.7 round down to a
    // multiple of the step.
    for (int i = -7; i <= 3; ++i)
        by_half << QString::number(i * 0.5);
    QStringList tenths;
    // 0 to 1.7 by 0.1 is 18 values, the most any row may return.
    for (int i = 0; i <= 17; ++i)
        tenths << QString::number(i / 10.0);
    QStringList boost;
    // -0.5 to 0.2 by 0.05; the row checks that the value at zero prints as plain "0".
    for (int i = -10; i <= 4; ++i)
        boost << QString::number(i * 5 / 100.0);

    QTest::newRow("0..100 by 10") << 0.0 << 100.0 << tens;
    QTest::newRow("12.3..47.9 by 5") << 12.3 << 47.9
                                     << QStringList{"10", "15", "20", "25", "30", "35", "40", "45"};
    QTest::newRow("-3.2..1.7 by 0.5") << -3.2 << 1.7 << by_half;
    QTest::newRow("all negative ends below 0")
        << -50.0 << -10.0 << QStringList{"-50", "-45", "-40", "-35", "-30", "-25", "-20", "-15", "-10"};
    QTest::newRow("5..5") << 5.0 << 5.0 << QStringList{"5"};
    QTest::newRow("no step large enough") << 0.0 << 2000000.0 << QStringList{};
    QTest::newRow("0.7..0.7 lands on the multiple") << 0.7 << 0.7 << QStringList{"0.7"};
    QTest::newRow("0..1.7 includes the end") << 0.0 << 1.7 << tenths;
    QTest::newRow("boost column passes a plain 0") << -0.479 << 0.2 << boost;
    // A step of 0.05 needs eight significant digits here, so the texts carry more than
    // QString::number's default six.
    QTest::newRow("digits past the sixth stay apart")
        << 123456.75 << 123457.0
        << QStringList{"123456.75", "123456.8", "123456.85", "123456.9", "123456.95", "123457"};
    QTest::newRow("step below the magnitude's spacing") << 1e15 << 1e15 << QStringList{"1e+15"};
    QTest::newRow("nan") << nan << 1.0 << QStringList{};
    QTest::newRow("infinite") << 0.0 << inf << QStringList{};
    QTest::newRow("reversed") << 5.0 << 1.0 << QStringList{};
}

void tst_axis_configurator::autofill_values()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QStringList, expected);
    const QStringList got = ::autofill_values(min, max, 17);
    QCOMPARE(got, expected);
    // Every row keeps to 18 values or fewer for the 17 passed in.
    QVERIFY(got.size() <= 18);
}

QTEST_MAIN(tst_axis_configurator)
#include "tst_axis_configurator.moc"
