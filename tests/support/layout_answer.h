#pragma once

#include "modal_script.h"
#include "tablemodules/table_config_dialog.h"

// The layout dialog as a user leaves it: these axes, then OK.
inline modal_script::dialog_answer lay_out(const table_axis& x, const table_axis& y)
{
    return [x, y](QDialog* d)
    {
        auto* dialog = qobject_cast<table_config_dialog*>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->set_axes(x, y);
        dialog->accept();
        return int(QDialog::Accepted);
    };
}
