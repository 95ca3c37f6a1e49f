// The command that creates an analysis of the selected logs.
#include "app/mainwindow.h"

void MainWindow::on_analysis_btn_clicked() {}
