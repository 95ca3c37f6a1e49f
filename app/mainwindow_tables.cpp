// The commands that create static and compare tables.
#include "app/mainwindow.h"

void MainWindow::on_table_btn_clicked() {}

void MainWindow::on_compare_btn_clicked() {}
