#pragma once

#include "app/mainwindow.h"
#include "modal_script.h"
#include "temp_database.h"

#include <QSize>
#include <memory>

// The main window on screen over a temporary database, every modal it raises answered
// by `script`. A test class derives from it beside QObject, calls open_main_window()
// last in init() and close_main_window() in cleanup().
class main_window_fixture
{
protected:
    static constexpr QSize default_size{1169, 695};

    // Shows the window at `size`, or at its own size when `size` is empty.
    void open_main_window(const QSize& size = default_size);
    // A new window over the same database and script (the one before must be gone).
    void show_main_window(const QSize& size = default_size);
    // Closes the window first, so that modals raised while it goes still meet the
    // script; then checks that every modal was expected and, with `all_answered`, that
    // no answer was left unused.
    void close_main_window(bool all_answered = true);

    std::unique_ptr<temp_database> db_;
    std::unique_ptr<modal_script> script_;
    std::unique_ptr<MainWindow> window_;
};
