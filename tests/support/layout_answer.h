#pragma once

#include "modal_script.h"
#include "tablelayout/table_config_dialog.h"

// The layout dialog as a user leaves it: these axes, then OK (or Cancel). What it was
// opened with goes to `shown`.
inline modal_script::dialog_answer lay_out(const table_axis& x, const table_axis& y, bool accept = true,
                                           table_geometry* shown = nullptr)
{
    return [=](QDialog* d)
    {
        auto* dialog = qobject_cast<table_config_dialog*>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        if (shown)
        {
            shown->x = dialog->get_x_axis();
            shown->y = dialog->get_y_axis();
        }
        dialog->set_axes(x, y);
        if (!accept)
        {
            dialog->reject();
            return int(QDialog::Rejected);
        }
        dialog->accept();
        return int(QDialog::Accepted);
    };
}
