#pragma once

#include "tables/table_axis.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

class axis_configurator_widget;
class column_button;
class zmdatalog;

namespace Ui
{
class table_config_dialog;
}

// Sets a table's layout: 2D or 3D, the breakpoints and the name of each axis. With
// logs, each axis is bound to a column the logs share and can be laid out from its
// values; without, the column buttons only name the axes.
//
//     table_config_dialog dialog(logs);
//     dialog.set_axes(x, y);
//     if (modal_runner::exec(&dialog) == QDialog::Accepted)
//         apply(dialog.get_x_axis(), dialog.get_y_axis()); // 2D: X has no values
class table_config_dialog : public QDialog
{
    Q_OBJECT
public:
    explicit table_config_dialog(const QList<zmdatalog*>& logs = {});
    ~table_config_dialog() override;

    // Shows both axes and names; 2D exactly when Y is valid and X is not.
    void set_axes(const table_axis& x, const table_axis& y);
    // Empty (no name, no values, precision -1) unless "3D Table" is checked.
    table_axis get_x_axis() const;
    table_axis get_y_axis() const;

public slots:
    void update_ui();

private slots:
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();
    void on_autosize_btn_clicked();
    void on_swap_btn_clicked();
    void on_xdf_btn_clicked();
    void on_romraider_btn_clicked();
    void on_database_btn_clicked();

private:
    bool has_logs() const { return !logs_.isEmpty(); }

    std::unique_ptr<Ui::table_config_dialog> ui_;
    QList<QPointer<zmdatalog>> logs_; // not owned
};

// For the callers that apply an accepted layout, whatever road its breakpoints came by
// (typed, XDF, record, paste): false, after an "Error" box that names the cell count, when
// the layout has more than `max_cells` cells; `holder` is what would hold them ("a static table").
bool layout_fits(const table_axis& x, const table_axis& y, qint64 max_cells, const QString& holder);
