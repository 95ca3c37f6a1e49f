#pragma once

#include "workspace/module.h"

#include <QStringList>

// The modules' names, in order.
inline QStringList names_of(const QList<module*>& modules)
{
    QStringList result;
    for (const module* m : modules)
        result.append(m->get_name());
    return result;
}
