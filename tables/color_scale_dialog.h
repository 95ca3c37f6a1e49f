#pragma once

#include "tables/color_scale.h"

#include <QDialog>
#include <QList>
#include <memory>

class color_scale_list_item;
class fitted_rows;

namespace Ui
{
class color_scale_dialog;
}

// Edits a copy of a colour scale point by point: one row of colour and value
// per point, rows added and removed through the count box, Estimate fills the
// default colours over the range of `values`, Save/Restore goes through the
// COLORSCALE table. Read get_color_scale() after the dialog was accepted.
class color_scale_dialog : public QDialog
{
    Q_OBJECT
public:
    color_scale_dialog(const color_scale& scale, const QList<double>& values, QWidget* parent = nullptr);
    ~color_scale_dialog() override;

    // The rows' points; the no-match colour is left invalid for the owner to set.
    const color_scale& get_color_scale() const { return scale_; }

private slots:
    void on_range_count_box_valueChanged(int count);
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();
    void on_database_btn_clicked();
    void on_estimate_btn_clicked();

private:
    color_scale rows_to_scale() const;
    void scale_to_rows();
    void append_row(const QColor& color, double value);
    void add_rows(int count);
    void remove_rows(int count);

    color_scale scale_;
    std::unique_ptr<Ui::color_scale_dialog> ui_;
    QList<color_scale_list_item*> rows_; // children, in point order
    QList<double> values_;
    fitted_rows* fitted_rows_; // owned by the rows' area
};
