#include "main_window_fixture.h"

#include <QtTest>

void main_window_fixture::open_main_window(const QSize& size)
{
    db = std::make_unique<temp_database>();
    QVERIFY(db->ok());
    script = std::make_unique<modal_script>();
    show_main_window(size);
}

void main_window_fixture::show_main_window(const QSize& size)
{
    window = std::make_unique<MainWindow>();
    if (!size.isEmpty())
        window->resize(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void main_window_fixture::close_main_window(bool all_answered)
{
    window.reset();
    QVERIFY2(script->ok(), qPrintable(script->failure()));
    if (all_answered)
        QCOMPARE(script->pending(), 0);
    script.reset();
    db.reset();
}
