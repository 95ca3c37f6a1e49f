#include "datalogmodule/table_dialog.h"

#include "tablemodules/lookup_config_widget.h"
#include "tablemodules/module_table.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

table_dialog::table_dialog(const QList<zmdatalog*>& logs, const zmtable* table, const lookup_config& config)
    : lookup_settings_(config)
{
    auto* layout = new QVBoxLayout(this);
    // Never registered with the workspace: it edits the lookup table only.
    table_module_ = new module_table(logs);
    layout->addWidget(table_module_);
    if (table)
        table_module_->set_table(*table);

    lookup_editor_ = new lookup_config_widget;
    layout->addWidget(lookup_editor_);
    lookup_editor_->set_config(lookup_settings_);

    auto* buttons = new QHBoxLayout;
    ok_btn_ = new QPushButton(QStringLiteral("OK"));
    auto* cancel_btn = new QPushButton(QStringLiteral("Cancel"));
    buttons->addWidget(ok_btn_);
    buttons->addWidget(cancel_btn);
    layout->addLayout(buttons);
    resize(800, 600);

    // Return in the equation of the embedded table must run its formula only, not
    // press whichever button the dialog would make default.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    const zmtablemodel* model = table_module_->get_model();
    connect(model, &zmtablemodel::data_changed, this, &table_dialog::table_modified);
    connect(model, &zmtablemodel::geometry_changed, this, &table_dialog::table_modified);
    connect(ok_btn_, &QPushButton::clicked, this, &table_dialog::finalize);
    connect(cancel_btn, &QPushButton::clicked, this, &QDialog::reject);
    table_modified();
}

void table_dialog::table_modified()
{
    const zmtable copy = table_module_->get_table_copy();
    ok_btn_->setEnabled(copy.get_x_axis().is_valid() && copy.get_y_axis().is_valid());
    result_table_.copy_from(copy);
}

void table_dialog::finalize()
{
    lookup_settings_ = lookup_editor_->get_config();
    table_modified();
    // The model reports a lost layout on the next event-loop pass: a click arriving
    // before that must not accept a table without both axes.
    if (ok_btn_->isEnabled())
        accept();
}
