// 2D chart over a 1,000,000-record log: building four series from empty, then pan
// and zoom replots with the whole log in view and in the 30 s default window.
// Run once with a sorted time column and once with one whose stamps step back.
#include "charts/module_grapher2d.h"
#include "datalogmodule/module_datalog.h"
#include "datalogs/zmdatalog.h"
#include "timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// Generates two synthetic CSV logs, one whose time column steps back, and runs the same chart
// measurement on each. run loads a log, moves it into a module_datalog and builds a
// module_grapher2d over it. It times from_record with four series, then times pan and zoom replots
// through report, which hands a fixed frame count to report_frames. Each timed run starts from the
// x range the run before it left, so the 30 s window runs come first and the whole-log runs follow
// a setRange to the last key.
constexpr int record_count = 1'000'000;
// This is the number of frames each report call times.
constexpr int frames = 60;

// Time in 10 ms steps; with `jitter` every tenth stamp lies 25 ms early.
bool write_log(const QString& path, bool jitter)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "Time,RPM,MAP,Lambda,Boost\n";
    text.reserve(qsizetype(record_count) * 40);
    for (int r = 0; r < record_count; ++r)
    {
        // With jitter, every stamp with r % 10 == 9 lies 25 ms early. For example, r = 9 gives
        // 0.065, which is before r = 8's 0.080.
        const double t = r * 0.01 - (jitter && r % 10 == 9 ? 0.025 : 0.0);
        // RPM spans 800 to 6799, Lambda spans 0.8 to 1.199 and Boost spans -0.5 to 1.499; MAP
        // follows a slow sine around 30.
        text += QByteArray::number(t, 'f', 3) + ',' + QByteArray::number(800 + (r * 7) % 6000) + ',' +
                QByteArray::number(30 + std::sin(r * 0.001) * 70, 'f', 2) + ',' +
                QByteArray::number(0.8 + (r % 400) * 0.001, 'f', 3) + ',' +
                QByteArray::number(-0.5 + (r % 2000) * 0.001, 'f', 3) + '\n';
    }
    return file.write(text) == text.size();
}

double ms_since(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

template <typename F> void report(const char* label, F&& frame)
{
    report_frames(label, frames, std::forward<F>(frame));
}

// Builds a GRAPH2D record with COUNT set to 4 and one GRAPH<i> sub-record per column. Each
// sub-record has the same range and colour, and only its LABEL differs.
settings_record four_series()
{
    settings_record record;
    record.tag = "GRAPH2D";
    const QStringList columns{"RPM", "MAP", "Lambda", "Boost"};
    record.set_value("COUNT", int(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
    {
        settings_record series;
        series.set_value("N", i);
        series.set_value("LABEL", columns[i]);
        series.set_value("RANGE_LOWER", -10.0);
        series.set_value("RANGE_HIGHER", 7000.0);
        series.set_value("COLOR", QColor(Qt::darkRed));
        record.set_record("GRAPH" + QString::number(i), series);
    }
    return record;
}

int run(const QString& path, const char* title)
{
    // The log is moved into module_datalog below, so it must not be touched after that.
    auto log = std::make_unique<zmdatalog>();
    log->set_format(',', 0, 1, false, false, -1, QStringLiteral("Time"));
    if (!log->load_file(path))
    {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(log->get_errors().join("; ")));
        return 1;
    }
    std::printf("%s: %d records\n", title, log->get_row_count());
    module_datalog source(std::move(log), QStringLiteral("bench"));
    module_grapher2d chart(&source);
    // Showing the chart and draining events first keeps the first layout and paint out of the
    // build timing.
    chart.resize(1400, 800);
    chart.show();
    QCoreApplication::processEvents();
    QCustomPlot* plot = chart.get_plot();

    // From empty: the X values and every series loaded, one replot.
    QElapsedTimer timer;
    timer.start();
    chart.from_record(four_series());
    std::printf("%-32s %7.1f ms\n", "build 4 series", ms_since(timer));

    // constEnd()[-1] needs series 0 to be non-empty, which holds only if from_record loaded data.
    const double end = plot->graph(0)->data()->constEnd()[-1].key;
    const auto pan = [plot](int i)
    {
        // Steps alternate between +1 and -1, so the range comes back every two frames; for
        // example, [0,30] goes to [1,31] and back to [0,30].
        plot->xAxis->moveRange(i % 2 ? -1.0 : 1.0);
        plot->replot();
    };
    const auto zoom = [plot](int i)
    {
        // The factors 0.85 and 1/0.85 alternate, so each pair of frames restores the span.
        plot->xAxis->scaleRange(i % 2 ? 1.0 / 0.85 : 0.85);
        plot->replot();
    };
    plot->xAxis->setRange(0, 30);
    report("pan, 30 s window",
           [&](int i)
           {
               // Each frame jumps 100 s; over 60 frames this reaches 5900 to 5930 s, which is
               // inside the 10000 s log.
               plot->xAxis->setRange(i * 100.0, i * 100.0 + 30);
               plot->replot();
           });
    report("zoom, 30 s window", zoom);
    plot->xAxis->setRange(0, end);
    report("pan, whole log", pan);
    report("zoom, whole log", zoom);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString sorted = dir.filePath("sorted.csv");
    const QString unsorted = dir.filePath("unsorted.csv");
    if (!dir.isValid() || !write_log(sorted, false) || !write_log(unsorted, true))
    {
        std::fprintf(stderr, "cannot write the logs\n");
        return 1;
    }
    // || stops early, so if the sorted run fails, the result is 1 and the unsorted run is skipped.
    return run(sorted, "sorted time column") || run(unsorted, "time column stepping back");
}
