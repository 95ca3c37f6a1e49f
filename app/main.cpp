#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    qputenv("QSG_RHI_BACKEND", "opengl");
    // Qt reads the rounding policy only before the application object exists.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    return app.exec();
}
