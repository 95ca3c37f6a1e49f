// The commands that load logs and edit their dynamic columns.
#include "app/mainwindow.h"

void MainWindow::on_datalog_btn_clicked() {}

void MainWindow::on_dynamic_col_btn_clicked() {}
