#include "datalogs/zmdatalog.h"

#include "datalogs/dyncol_list.h"

#include <QDebug>

void zmdatalog::reload_dynamic_columns(const dyncol_list& list)
{
    if (get_row_count() < 0)
        return; // not loaded
    dynamic_values.clear();
    dynamic_names.clear();
    dynamic_widths.clear();
    list.apply(*this,
               [this](const QString& name)
               {
                   dynamic_names.append(name);
                   dynamic_widths.append(int(name.size()));
                   dynamic_values.append(unwritten_numbers(get_row_count()));
                   return dynamic_values.last().data();
               });
    qDebug("CHANGE_DATA REACHED IN RELOAD_DYN");
    mark_geometry_changed();
}
