// Compare table over four 100 x 100 static tables (bilinear, null filter on, A-B+C*D/2):
// every cell read as the view reads it (emptiness, then value), and one repaint of a
// 1000 x 700 grid view over it; ms per pass.
#include "tables/zmmathtable.h"
#include "tables/zmtable.h"
#include "tables/zmtablewidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// Rows and columns of every source and of the compare grid.
constexpr int size = 100;
// Timed runs per report; after sorting, the median is the element at passes / 2, which is index
// 25.
constexpr int passes = 50;

// Breakpoints 0, step, 2 step, ...: the sources differ in step, so the compare's
// points fall between their breakpoints.
table_axis even_axis(double step)
{
    QList<double> values;
    for (int i = 0; i < size; ++i)
        values.append(i * step);
    return table_axis(QString(), 1, values);
}

// Cell values are (r*31 + c*17 + seed) % 97 halved, so they run from 0 to 48; for example, seed 0,
// r 1, c 2 gives 65 * 0.5 = 32.5.
std::unique_ptr<zmtable> make_source(int seed, double step)
{
    auto table = std::make_unique<zmtable>();
    table->set_axes(even_axis(step), even_axis(step), 1, 0);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            table->set_cell_value((r * 31 + c * 17 + seed) % 97 * 0.5, r, c);
    return table;
}

template <typename F> void report(const char* label, F&& pass)
{
    std::vector<double> ms(passes);
    QElapsedTimer timer;
    for (int i = 0; i < passes; ++i)
    {
        timer.start();
        pass();
        ms[i] = double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s median %7.2f ms   fastest %7.2f ms\n", label, ms[passes / 2], ms.front());
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<zmtable>> sources;
    QList<zmtablemodel*> models;
    for (int i = 0; i < 4; ++i)
    {
        // Steps of 1.00, 1.01, 1.02 and 1.03 give each source different breakpoints.
        sources.push_back(make_source(i, 1.0 + i * 0.01));
        models.append(sources.back().get());
    }
    zmmathtable compare(models);
    // The compare grid steps by 0.99, below every source step, so its points fall between the
    // sources' breakpoints.
    compare.set_geometry(table_geometry{QString(), -1, even_axis(0.99), even_axis(0.99)});
    // A rejected expression ends the run, with its errors printed to stderr.
    if (!compare.set_expression("A-B+C*D/2"))
    {
        std::fprintf(stderr, "expression: %s\n", qPrintable(compare.get_errors().join("; ")));
        return 1;
    }

    // Accumulates every value read and is printed as a checksum at the end.
    double sum = 0;
    // Reads cells as the view does: a cell found empty is never asked for its value.
    report("every cell, empty test + value",
           [&]
           {
               for (int r = 0; r < size; ++r)
                   for (int c = 0; c < size; ++c)
                       if (!compare.is_cell_empty(r, c))
                           sum += compare.get_cell_value(r, c);
           });
    report("every cell, value only",
           [&]
           {
               for (int r = 0; r < size; ++r)
                   for (int c = 0; c < size; ++c)
                       sum += compare.get_cell_value(r, c);
           });

    zmtablewidget view;
    view.resize(1000, 700);
    view.show();
    view.set_model(&compare);
    QImage frame(1000, 700, QImage::Format_ARGB32_Premultiplied);
    // render draws the view into the offscreen frame on each pass, timing a full repaint without
    // the screen.
    report("repaint 1000 x 700 view", [&] { view.render(&frame); });
    std::printf("checksum %.17g\n", sum);
    return 0;
}
