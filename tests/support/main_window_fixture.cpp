#include "main_window_fixture.h"

#include <QtTest>

void main_window_fixture::open_main_window(const QSize& size)
{
    db_ = std::make_unique<temp_database>();
    QVERIFY(db_->ok());
    script_ = std::make_unique<modal_script>();
    show_main_window(size);
}

void main_window_fixture::show_main_window(const QSize& size)
{
    window_ = std::make_unique<MainWindow>();
    if (!size.isEmpty())
        window_->resize(size);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void main_window_fixture::close_main_window(bool all_answered)
{
    window_.reset();
    QVERIFY2(script_->ok(), qPrintable(script_->failure()));
    if (all_answered)
        QCOMPARE(script_->pending(), 0);
    script_.reset();
    db_.reset();
}
