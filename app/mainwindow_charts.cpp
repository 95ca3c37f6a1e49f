// The commands that create the 3D and 2D graphs.
#include "app/mainwindow.h"

void MainWindow::on_graph_btn_clicked() {}

void MainWindow::on_graph_2d_btn_clicked() {}
