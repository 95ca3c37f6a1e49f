/*
 * Shows one log that this module owns in a grid. The constructor binds the renderer to the log,
 * the destructor unbinds it, and clone builds a new module over a copy of the log.
 */
#include "datalogmodule/module_datalog.h"

#include "datalogs/zmdatalog.h"
#include "ui_module_datalog.h"

module_datalog::module_datalog(std::unique_ptr<zmdatalog> log, const QString& name)
    : ui_(std::make_unique<Ui::module_datalog>()), log_(std::move(log))
{
    ui_->setupUi(this);
    ui_->renderer->set_model(this->log_.get());
    set_name(name);
    set_icon(QStringLiteral("document_icon&16.png"));
}

module_datalog::~module_datalog()
{
    // The view lets go of the log before the log goes.
    ui_->renderer->set_model(nullptr);
}

module* module_datalog::clone() const
{
    // The clone owns a zmdatalog built by copy construction from this one, so the two modules
    // never hold the same log object.
    return new module_datalog(std::make_unique<zmdatalog>(*log_), get_name() + QStringLiteral(" Copy"));
}

module_kind module_datalog::get_kind() const
{
    return module_kind::datalog;
}

zmtablemodel* module_datalog::get_model() const
{
    return log_.get();
}
