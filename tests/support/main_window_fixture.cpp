/*
 * Opens, reopens and closes the main window over the modal script and temporary database.
 */
#include "main_window_fixture.h"

#include <QtTest>

void main_window_fixture::open_main_window(const QSize& size)
{
    open_modals();
    // A failed check in open_modals leaves no window to show.
    if (QTest::currentTestFailed())
        return;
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

void main_window_fixture::close_main_window()
{
    window_.reset();
    close_modals();
}
