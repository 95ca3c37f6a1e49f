// Dynamic columns over a 1,000,000-record log: 1, 5 and 20 columns that mix column
// variables and table lookups; prints records per second of reload_dynamic_columns.
#include "datalogs/dyncol_list.h"
#include "datalogs/zmdatalog.h"
#include "tables/interpolation_choice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace
{
// Writes a synthetic CSV log to a temporary directory and loads it once into a zmdatalog. It then
// builds a column list of 1, 5 and 20 columns and runs reload_dynamic_columns three times on each,
// keeping the fastest run. The same loaded log serves every count and run. The last cell of the
// last column is printed afterwards, so the output shows the work was done.
constexpr int record_count = 1'000'000;

bool write_log(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "Time,RPM,MAP,Load,IAT\n";
    // The 40 bytes per row is only a size estimate; a longer row just makes the array grow.
    text.reserve(40 * record_count);
    for (int r = 0; r < record_count; ++r)
    {
        // Every value comes from r alone, so the file is the same on every run. For example, r =
        // 1000 gives the row 10.00,1600,140,0,10.
        text += QByteArray::number(r * 0.01, 'f', 2) + ',' + QByteArray::number(800 + (r * 7) % 6200) + ',' +
                QByteArray::number(20 + (r * 13) % 230) + ',' + QByteArray::number((r * 3) % 100) + ',' +
                QByteArray::number(10 + r % 50) + '\n';
    }
    // Returns false on a short write; the whole file goes out in one call.
    return file.write(text) == text.size();
}

// Gives count breakpoints starting at first and spaced by step; for example, 16, 500, 450 runs
// from 500 to 7250.
table_axis even_axis(const QString& name, int count, double first, double step)
{
    table_axis axis;
    axis.name = name;
    axis.precision = 0;
    for (int i = 0; i < count; ++i)
        axis.values.append(first + i * step);
    return axis;
}

// 16 x 16 over RPM and Load.
zmtable lookup_table()
{
    zmtable table;
    table.set_axes(even_axis("RPM", 16, 500, 450), even_axis("Load", 16, 0, 7),
                   interpolation_choice::clear_all, 0);
    // Each cell holds r*0.5 + c*0.25; for example, row 3, column 4 holds 2.5.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            table.set_cell_value(r * 0.5 + c * 0.25, r, c);
    return table;
}

// Even columns: two column variables; odd columns: a lookup (alternately linear and
// nearest) times a column variable.
dyncol_list make_columns(int count)
{
    const zmtable table = lookup_table();
    dyncol_list list;
    for (int k = 0; k < count; ++k)
    {
        dyncol_column column(QStringLiteral("D%1").arg(k));
        if (k % 2 == 0)
        {
            column.add_column_variable("RPM");
            column.add_column_variable("MAP");
            column.set_equation(QStringLiteral("A*B/1000+%1").arg(k));
        }
        else
        {
            // Odd columns with k % 4 == 1 (1, 5, 9, …) use linear lookup, and the others (3, 7, …)
            // use nearest.
            const lookup_mode mode = k % 4 == 1 ? lookup_mode::linear : lookup_mode::nearest;
            column.add_lookup_variable(table, lookup_config{mode, lookup_tail::flat});
            column.add_column_variable("IAT");
            column.set_equation("A*(1+B/100)");
        }
        list.append_column(column);
    }
    return list;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.csv");
    if (!write_log(path))
        return 1;
    zmdatalog log;
    if (!log.load_file(path))
    {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    std::printf("records %d\n", log.get_row_count());
    for (int count : {1, 5, 20})
    {
        // The list is built outside the timed loop, so the timer covers only the reload.
        const dyncol_list list = make_columns(count);
        double best = 1e30;
        for (int run = 0; run < 3; ++run)
        {
            QElapsedTimer timer;
            timer.start();
            log.reload_dynamic_columns(list);
            best = std::min(best, timer.nsecsElapsed() / 1e9);
        }
        // This reads the row at record_count - 1, so the loaded log must hold exactly record_count
        // rows.
        const double checksum = log.get_cell_value(record_count - 1, log.get_column_count() - 1);
        // ns per column value = best * 1e9 / (records * columns); for example, 0.2 s over 5
        // columns gives 0.2e9 / 5e6 = 40 ns.
        std::printf("%2d columns: %.3f s, %.3g records/s, %.1f ns per column value (last %g, columns %d)\n",
                    count, best, record_count / best, best * 1e9 / (double(record_count) * count), checksum,
                    log.get_column_count());
    }
    return 0;
}
