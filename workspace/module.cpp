/*
 * Base of every workspace module. Each module gets a process-wide id, stores that id in the list
 * item it owns, and mirrors its name into that item. It also keeps a list of dependant ids, offers
 * a static modal error box, and gives default answers for kind and model.
 */
#include "workspace/module.h"

#include "seams/modal_runner.h"
#include "seams/shown_name.h"

#include <QListWidgetItem>
#include <QMessageBox>

namespace
{
// Ids are unique for the life of the process and never reused; the first is 11.
quint32 last_module_id = 10;
} // namespace

// The counter is incremented before use, so the first module gets 11.
module::module(QWidget* parent) :QWidget(parent), list_item_(new QListWidgetItem), id_(++last_module_id)
{
    list_item_->setData(Qt::UserRole, QVariant::fromValue(id_));
    // Starts the name and the item's text as "Not Configured."; this emits name_changed before
    // anything can be connected.
    set_name(QString());
}

// Deleting the item takes it out of its list.
module::~module()
{
    delete list_item_;
}

module_kind module::get_kind() const
{
    return module_kind::undetermined;
}

zmtablemodel* module::get_model() const
{
    return nullptr;
}

QString module::get_name() const
{
    return name_;
}

QIcon module::get_icon() const
{
    return list_item_->icon();
}

void module::add_dependant(quint32 id)
{
    // An id that is already in the list is ignored.
    if (!dependant_ids_.contains(id))
        dependant_ids_.append(id);
}

void module::add_dependant(const module* other)
{
    add_dependant(other->get_id());
}

void module::copy_dependants(const module* other)
{
    // Appends the other module's ids without removing duplicates.
    dependant_ids_.append(other->dependant_ids_);
}

void module::clear_dependants()
{
    dependant_ids_.clear();
}

void module::show_error(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::Ok);
    // The box runs through modal_runner, so tests can answer it with a script.
    modal_runner::exec(&box);
}

void module::set_name(const QString& name)
{
    name_ = name.isEmpty() ? QStringLiteral("Not Configured.") : name;
    // name_ keeps the full name; the list item shows its shortened form.
    list_item_->setText(shown_name(name_));
    emit name_changed(name_);
}

void module::set_icon(const QString& file_name)
{
    list_item_->setIcon(QIcon(QStringLiteral(":/graphics/cc_16/") + file_name));
}
