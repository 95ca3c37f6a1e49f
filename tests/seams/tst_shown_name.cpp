/*
 * Tests shown_name, which cuts a name to budgets::layout_chars characters ending in an ellipsis,
 * and show_name_on, which puts a name on a button. The cut rows probe the boundary: a name exactly
 * at the budget stays whole, and a name one over loses its last kept character to the ellipsis.
 * The button rows require the call to finish within a second even for ten million characters and
 * the tooltip to hold the cut name. Long names must come out fitted, and short ones must appear
 * unchanged.
 */
#include "long_name.h"
#include "seams/budgets.h"
#include "seams/shown_name.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

class tst_shown_name : public QObject
{
    Q_OBJECT
private slots:
    void cuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        const int budget = budgets::layout_chars;
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short") << "RPM"
                               << "RPM";
        QTest::newRow("at the budget") << QString(budget, 'a') << QString(budget, 'a');
        QTest::newRow("one over") << QString(budget, 'a') + "b" << QString(budget - 1, 'a') + ellipsis;
        // Here budget - 2 letters are followed by a two-unit pair, so the pair would straddle the
        // last place. Both halves are dropped rather than split.
        QTest::newRow("surrogate pair at the cut")
            << QString(budget - 2, 'a') + QString::fromUtf8("\xf0\x9f\x98\x80") + "bb"
            << QString(budget - 2, 'a') + ellipsis;
        // "Engine speed" is 12 characters, so 12 + (budget - 13) x's + 1 ellipsis comes to exactly
        // the budget.
        QTest::newRow("10,000,000 characters") << "Engine speed" + QString(10'000'000, 'x')
                                               << "Engine speed" + QString(budget - 13, 'x') + ellipsis;
    }
    void cuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(shown_name(name), shown);
    }

    void fits_on_a_button_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "RPM" << false;
        QTest::newRow("a long real column name") << "Manifold Absolute Pressure (kPa)" << false;
        QTest::newRow("within the layout budget") << "Engine speed" + QString(200, 'x') << true;
        QTest::newRow("10,000,000 characters") << "Engine speed" + QString(10'000'000, 'x') << true;
    }
    void fits_on_a_button()
    {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        QPushButton button;
        QElapsedTimer timer;
        timer.start();
        show_name_on(&button, name);
        // Eliding the whole name instead of its shown part takes some 20 s for 10,000,000 characters.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(button.toolTip(), shown_name(name));
        if (elided)
            QVERIFY2(is_fitted(button, "Engine speed"), qPrintable(button.text()));
        else
            QCOMPARE(button.text(), name);
    }
};

QTEST_MAIN(tst_shown_name)
#include "tst_shown_name.moc"
