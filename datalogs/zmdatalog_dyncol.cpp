#include "datalogs/zmdatalog.h"

#include <QDebug>

void zmdatalog::reload_dynamic_columns(const dyncol_list& /*list*/)
{
    dynamic_values.clear();
    dynamic_names.clear();
    dynamic_widths.clear();
    qDebug("CHANGE_DATA REACHED IN RELOAD_DYN");
    mark_geometry_changed();
}
