// 3D graph following a table: from a cell edit until the replacement series' data proxy
// holds the whole table again (its arrayReset). The graph is never shown, so no frame is
// drawn. Run under X with software GL: QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1.
#include "charts/module_grapher.h"
#include "tables/interpolation_choice.h"
#include "tables/zmtable.h"
#include "workspace/module.h"

#include <Q3DSurface>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// The table module the graph is made from.
class table_source : public module
{
public:
    explicit table_source(int size)
    {
        QList<double> breakpoints;
        for (int i = 0; i < size; ++i)
            breakpoints.append(100.0 + i * 12.5);
        table.set_axes(table_axis("x", 1, breakpoints), table_axis("y", 2, breakpoints),
                       interpolation_choice::clear_all, 0);
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c)
                table.set_cell_value((r * 7 + c * 3) % 101 * 0.5, r, c);
        set_name("T");
    }
    module* clone() const override { return nullptr; }
    module_kind get_kind() const override { return module_kind::table; }
    zmtablemodel* get_model() const override { return const_cast<zmtable*>(&table); }

    zmtable table;
};

// Waits until the graph's current series has read the whole table; false on a timeout.
bool wait_for_array_reset(module_grapher& graph)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    // Runs after the graph's own refresh, so the series it finds is the new one.
    const QMetaObject::Connection hook = QObject::connect(
        graph.get_model(), &zmtablemodel::data_changed, &loop,
        [&graph, &loop]
        {
            QObject::connect(graph.get_surface()->seriesList().at(0)->dataProxy(),
                             &QSurfaceDataProxy::arrayReset, &loop, [&loop] { loop.exit(0); });
        });
    timeout.start(60'000);
    const bool ok = loop.exec() == 0;
    QObject::disconnect(hook);
    return ok;
}

void run(int size, int edits)
{
    table_source source(size);
    source.table.do_update();
    module_grapher graph(&source);
    if (!graph.is_ready())
    {
        std::printf("%dx%d: no OpenGL context\n", size, size);
        return;
    }
    QCoreApplication::processEvents();

    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < edits; ++i)
    {
        const int r = (i * 7) % size;
        const int c = (i * 13) % size;
        timer.start();
        source.table.set_cell_value(1000.0 + i, r, c);
        if (!wait_for_array_reset(graph))
        {
            std::printf("%dx%d: timed out\n", size, size);
            return;
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        const float shown = graph.get_surface()->seriesList().at(0)->dataProxy()->itemAt(r, c)->y();
        if (shown != float(1000.0 + i))
        {
            std::printf("%dx%d: wrong height %g\n", size, size, double(shown));
            return;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%4dx%-4d %9d cells   median %9.2f ms/edit   fastest %9.2f ms/edit\n", size, size,
                size * size, ms[ms.size() / 2], ms.front());
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Sizes may be named on the command line; by default all of them.
    const QStringList sizes = app.arguments().mid(1);
    for (const auto& [size, edits] : {std::pair{20, 40}, {100, 20}, {200, 10}, {500, 6}})
        if (sizes.isEmpty() || sizes.contains(QString::number(size)))
            run(size, edits);
    return 0;
}
