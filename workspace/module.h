#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QListWidgetItem;
class zmtablemodel;

// What a module offers to other modules and to the main window's commands.
enum class module_kind
{
    datalog = 0,      // its model is a zmdatalog
    table = 1,        // its model is a table model (static, calculated or analysed)
    graph = 2,        //
    undetermined = 3, // the base class's answer
};

// A tool of the workspace: a widget that the main window lists, registers under
// its id, shows in its display and deletes. The module owns its list entry.
class module : public QWidget
{
    Q_OBJECT
public:
    explicit module(QWidget* parent = nullptr);
    ~module() override;

    // A new module with the same configuration and data, or nullptr when this
    // module cannot be cloned. The clone is made from the same sources but is
    // not itself a source of this module's dependants.
    virtual module* clone() const = 0;
    virtual module_kind get_kind() const;
    // The model this module shows, owned by whoever created it; nullptr when none.
    virtual zmtablemodel* get_model() const;

    quint32 get_id() const { return id_; }
    QString get_name() const;
    QIcon get_icon() const;
    // The entry for the main window's list; it carries the id under Qt::UserRole.
    QListWidgetItem* get_list_item() const { return list_item_; }

    const QList<quint32>& get_dependants() const { return dependant_ids_; }
    void add_dependant(quint32 id);
    void add_dependant(const module* other);
    void copy_dependants(const module* other);
    void clear_dependants();

    static void show_error(const QString& text);

public slots:
    void set_name(const QString& name);
    void set_icon(const QString& file_name);

signals:
    void name_changed(const QString& name);

private:
    QString name_;
    QListWidgetItem* list_item_; // owned; shows the name cut to the layout budget
    const quint32 id_;
    QList<quint32> dependant_ids_; // ids of the modules made from this one
};
