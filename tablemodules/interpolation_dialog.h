#pragma once

#include "tables/interpolation_choice.h"

#include <QDialog>
#include <memory>

namespace Ui
{
class interpolation_dialog;
}

// Asks what becomes of a table's cells when its layout changes. The answer is
// read after an accepted run; each field follows the checked button of its group.
class interpolation_dialog : public QDialog
{
    Q_OBJECT

public:
    explicit interpolation_dialog(QWidget* parent = nullptr);
    ~interpolation_dialog() override;

    // For tables whose cells cannot be interpolated: warns and leaves clearing or
    // overwriting as the only choices.
    void disable_interpolation();

    qint32 method() const { return choice_.method; }
    qint32 algorithm() const { return choice_.algorithm; }
    qint32 tail() const { return choice_.tail; }
    const interpolation_choice& get_choice() const { return choice_; }

private slots:
    void on_interpolate_btn_toggled(bool checked);
    void on_clear_btn_toggled(bool checked);
    void on_clear_mismatch_btn_toggled(bool checked);
    void on_overwrite_btn_toggled(bool checked);
    void on_algo_bilinear_btn_toggled(bool checked);
    void on_algo_bicubic_btn_toggled(bool checked);
    void on_neighbour_btn_toggled(bool checked);
    void on_continue_2_toggled(bool checked);
    void on_zero_btn_toggled(bool checked);
    void on_accept_btn_clicked();
    void on_cancel_btn_clicked();

private:
    interpolation_choice choice_;
    std::unique_ptr<Ui::interpolation_dialog> ui_;
};
