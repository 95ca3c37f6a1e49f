#pragma once

#include <QListWidget>
#include <QStringList>

// The texts of the list's rows that are not hidden, top to bottom.
inline QStringList shown_rows(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            rows << list->item(i)->text();
    return rows;
}
