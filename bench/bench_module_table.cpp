// The static table's formula over a whole large table, and the undo and redo of it,
// each with its snapshot.
#include "tablemodules/module_table.h"
#include "tables/zmtable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>

namespace
{
// Builds a 1000 x 1000 table whose cell (r, c) holds r + c and hands it to module_table. It then
// selects every cell, types N*1.05 into the formula box, and times clicks on the set, undo and
// redo buttons, found by object name. even_axis gives breakpoints from 0 to count - 1 with
// precision 0. After redo, the corner cell should read 1998 * 1.05 = 2097.9, which is printed
// beside the actual value.
table_axis even_axis(int count)
{
    table_axis axis;
    axis.precision = 0;
    for (int i = 0; i < count; ++i)
        axis.values.append(i);
    return axis;
}

void time_click(module_table& m, const char* button, const char* label)
{
    QElapsedTimer timer;
    timer.start();
    m.findChild<QAbstractButton*>(button)->click();
    std::printf("%-28s %8.3f s\n", label, double(timer.nsecsElapsed()) / 1e9);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    constexpr int side = 1000;

    zmtable source;
    source.set_axes(even_axis(side), even_axis(side), 1, 0);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            source.set_cell_value(r + c, r, c);

    module_table m;
    m.set_table(source);
    m.get_model()->select_all();
    m.findChild<QLineEdit*>("lineEdit")->setText("N*1.05");

    time_click(m, "set_btn", "SET N*1.05, 1000x1000");
    time_click(m, "undo_btn", "Undo");
    time_click(m, "redo_btn", "Redo");
    const double corner = m.get_model()->get_cell_value(side - 1, side - 1);
    std::printf("%-28s %8g (expect %g)\n", "last cell", corner, (2 * side - 2) * 1.05);
    return 0;
}
