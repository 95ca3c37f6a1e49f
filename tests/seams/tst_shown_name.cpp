#include "seams/budgets.h"
#include "seams/shown_name.h"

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
        QTest::newRow("surrogate pair at the cut")
            << QString(budget - 2, 'a') + QString::fromUtf8("\xf0\x9f\x98\x80") + "bb"
            << QString(budget - 2, 'a') + ellipsis;
        QTest::newRow("10,000,000 characters") << "Engine speed" + QString(10'000'000, 'x')
                                               << "Engine speed" + QString(budget - 13, 'x') + ellipsis;
    }
    void cuts()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(shown_name(name), shown);
    }
};

QTEST_GUILESS_MAIN(tst_shown_name)
#include "tst_shown_name.moc"
