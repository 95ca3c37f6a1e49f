#pragma once

#include "workspace/module.h"

#include <memory>

class zmdatalog;

namespace Ui
{
class module_datalog;
}

// The workspace module of one loaded log: owns the log and shows it in a grid.
class module_datalog : public module
{
    Q_OBJECT

public:
    module_datalog(std::unique_ptr<zmdatalog> log, const QString& name);
    ~module_datalog() override;

    // A module over a copy of the log, named with " Copy" appended.
    module* clone() const override;
    module_kind get_kind() const override;
    zmtablemodel* get_model() const override;

private:
    std::unique_ptr<Ui::module_datalog> ui_;
    std::unique_ptr<zmdatalog> log_;
};
