// Lookup speed of the table model base and of the axis breakpoint search.
#include "tables/zmtablemodel.h"
#include "timing.h"

#include <QRandomGenerator>

#include <vector>

namespace
{
// A 3D table over two axes, answering breakpoints and cells directly as a stored table does.
class grid_model : public zmtablemodel
{
public:
    table_axis x;
    table_axis y;
    // Cell (row, col) is at row × column count + col; the 32 × 32 grid holds 1024 cells.
    std::vector<double> cells; // row-major

    table_kind get_table_kind() const override { return table_kind::table_3d; }
    int get_column_count() const override { return x.get_count(); }
    int get_row_count() const override { return y.get_count(); }
    double get_x_value(int col) const override { return x.value_at(col); }
    double get_y_value(int row) const override { return y.value_at(row); }
    QString get_cell_text(int row, int col) const override
    {
        return QString::number(get_cell_value(row, col));
    }
    double get_cell_value(int row, int col) const override
    {
        // Outside the grid the lookup gets 0.0 rather than an out-of-range read; inside, row 2,
        // col 5 is index 2 × 32 + 5 = 69.
        return is_inside(row, col) ? cells[size_t(row) * size_t(x.get_count()) + size_t(col)] : 0.0;
    }
};

// Breakpoints 0, step, 2·step, …, (count − 1)·step, shown with no decimals.
table_axis even_axis(int count, double step)
{
    table_axis axis;
    axis.precision = 0;
    for (int i = 0; i < count; ++i)
        axis.values.append(i * step);
    return axis;
}
} // namespace

int main()
{
    constexpr long calls = 1000000;
    QRandomGenerator random(12345);

    grid_model model;
    model.x = even_axis(32, 250); // 0 .. 7750
    model.y = even_axis(32, 10);  // 0 .. 310
    for (int i = 0; i < 32 * 32; ++i)
        model.cells.push_back(random.bounded(100.0));

    // Points reach a little past both ends so the clamp is exercised too.
    std::vector<std::pair<double, double>> points(4096);
    // x falls in [−250, 8000) and y in [−10, 320), so each reaches past both ends of its axis by
    // 250 and 10, one step on the low side.
    for (auto& [px, py] : points)
        px = random.bounded(8250.0) - 250, py = random.bounded(330.0) - 10;

    const lookup_config linear_flat{lookup_mode::linear, lookup_tail::flat};
    // Every result is added in and the total is printed, so each lookup has a visible effect.
    double sink = 0;
    long i = 0;
    time_ns_per_call("lookup_value 32x32 linear flat", calls,
                     [&]
                     {
                         // i keeps counting through the million calls; masking with 4095 cycles it
                         // over the 4096 points, which works because the count is a power of two.
                         const auto& [px, py] = points[size_t(i++) & 4095];
                         sink += model.lookup_value(linear_flat, px, py);
                     });

    const table_axis breakpoints = even_axis(64, 1);
    std::vector<double> values(4096);
    // Values fall in [−1, 65) against breakpoints 0 .. 63, so some lie below the first breakpoint
    // and some past the last.
    for (double& v : values)
        v = random.bounded(66.0) - 1;
    // Reset so that each timed loop starts from the same values.
    i = 0;
    time_ns_per_call(
        "find_index 64 breakpoints, lower", calls,
        [&] { sink += breakpoints.find_index(values[size_t(i++) & 4095], axis_search_mode::lower); });
    i = 0;
    time_ns_per_call(
        "find_index 64 breakpoints, nearest", calls,
        [&] { sink += breakpoints.find_index(values[size_t(i++) & 4095], axis_search_mode::nearest); });

    std::printf("checksum %.17g\n", sink);
    return 0;
}
