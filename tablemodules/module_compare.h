#pragma once

#include "workspace/module.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class QAbstractButton;
class zmmathtable;
class zmtablemodel;

namespace Ui
{
class module_compare;
}

// The workspace module of a calculated table: an expression over the tables of other
// modules, its sources, each looked up at the cell's breakpoints. One button per
// source names its letter and lays the table out like that source.
class module_compare : public module
{
    Q_OBJECT

public:
    // The sources must outlive the module: it is recorded as a dependant of each.
    explicit module_compare(const QList<module*>& source_modules);
    ~module_compare() override;

    module_kind get_kind() const override;
    zmtablemodel* get_model() const override;
    // Over the same sources, under the same name, with the same options, layout,
    // expression and view settings.
    module* clone() const override;

    // False with the table's errors shown under the entry.
    bool set_equation(const QString& text);

private slots:
    void on_calc_entry_editingFinished();
    void on_linear_btn_toggled(bool checked);
    void on_neighbour_btn_toggled(bool checked);
    void on_range_btn_toggled(bool checked);
    void on_layout_btn_clicked();
    void layout_button_clicked();

private:
    void add_source_button(int index);

    std::unique_ptr<Ui::module_compare> ui_; // the form
    std::unique_ptr<zmmathtable> table_;     // never replaced: the view and get_model keep it
    QStringList names_;                      // the sources' names at creation
    QHash<QAbstractButton*, int> buttons_;   // source index of each source button
    QList<QPointer<module>> sources_;        // not owned
};
