#pragma once

#include <QApplication>
#include <QWidget>

// The first top-level window of type T on screen, or null when none is.
template <class T> T* shown_window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(w); window && window->isVisible())
            return window;
    return nullptr;
}
