/*
 * Selects modules in the main window's list by real mouse clicks on their rows, after clearing the
 * selection.
 */
#include "module_selection.h"

#include "app/mainwindow.h"

#include <QListWidget>
#include <QTest>

void select_modules(MainWindow& window, const QList<module*>& modules)
{
    QListWidget* list = window.findChild<QListWidget*>(QStringLiteral("list"));
    list->clearSelection();
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    for (module* m : modules)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(m->get_list_item()).center());
        // From the second click on, Ctrl adds to the selection.
        modifiers = Qt::ControlModifier;
    }
}
