#pragma once

#include "tables/zmtablemodel.h"
#include "workspace/module.h"

#include <QStringList>
#include <memory>

// A table model with nothing in it, for modules that must have one.
class fake_model : public zmtablemodel
{
public:
    int get_column_count() const override { return 1; }
    int get_row_count() const override { return 1; }
    QString get_cell_text(int, int) const override { return {}; }
};

// A module of a chosen kind, with or without a model, that notes its deletion.
class fake_module : public module
{
public:
    fake_module(module_kind kind, std::unique_ptr<zmtablemodel> model, const QString& name,
                QStringList* deleted = nullptr)
        : kind_(kind), model_(std::move(model)), deleted_(deleted)
    {
        set_name(name);
    }
    fake_module(module_kind kind, bool with_model, const QString& name, QStringList* deleted = nullptr)
        : fake_module(kind, with_model ? std::make_unique<fake_model>() : nullptr, name, deleted)
    {
    }
    ~fake_module() override
    {
        if (deleted_)
            deleted_->append(get_name());
    }

    // Like the real modules, the copy takes over the original's dependant ids.
    module* clone() const override
    {
        if (!cloneable)
            return nullptr;
        auto* copy = new fake_module(kind_, model_ != nullptr, get_name() + " Copy", deleted_);
        copy->copy_dependants(this);
        return copy;
    }
    module_kind get_kind() const override { return kind_; }
    zmtablemodel* get_model() const override { return model_.get(); }

    bool cloneable = true;

private:
    module_kind kind_;
    std::unique_ptr<zmtablemodel> model_;
    QStringList* deleted_; // not owned
};
