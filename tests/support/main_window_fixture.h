#pragma once

#include "app/mainwindow.h"
#include "modal_fixture.h"

#include <QSize>
#include <memory>

// The main window on screen over a temporary database, every modal it raises answered
// by `script_`. A test class derives from it beside QObject, calls open_main_window()
// last in init() and close_main_window() in cleanup().
class main_window_fixture : public modal_fixture
{
protected:
    static constexpr QSize default_size{1169, 695};

    // Shows the window at `size`, or at its own size when `size` is empty.
    void open_main_window(const QSize& size = default_size);
    // A new window over the same database and script (the one before must be gone).
    void show_main_window(const QSize& size = default_size);
    // Closes the window first, so that modals raised while it goes still meet the
    // script; then checks them as close_modals() does.
    void close_main_window();

    std::unique_ptr<MainWindow> window_;
};
