#pragma once

#include <QList>

class MainWindow;
class module;

// Selects modules in the main window's list as a user does: a click on the first,
// Ctrl+click on the others. An empty list leaves nothing selected.
void select_modules(MainWindow& window, const QList<module*>& modules);
