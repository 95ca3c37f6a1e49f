// Analysis run speed: 1,000,000 records into a 20x20 table, by every method, with filters and lags.
#include "analysis/zmanalysis.h"
#include "analysis_log.h"
#include "datalogs/zmdatalog.h"
#include "timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
// Seven warm runs follow the first run in each measure.
constexpr int warm_runs = 7;

// The first run (which extracts the log's columns) and the median of the warm runs, in ms.
void measure(const char* label, zmanalysis& analysis, zmdatalog& log)
{
    QElapsedTimer timer;
    std::vector<double> ms;
    // run goes from 0 to warm_runs inclusive, so there are eight runs; the first is split off
    // below and the remaining seven give the median.
    for (int run = 0; run <= warm_runs; ++run)
    {
        timer.start();
        analysis.analyze({&log});
        // Nanoseconds become milliseconds: 2,500,000 ns gives 2.5.
        ms.push_back(double(timer.nsecsElapsed()) * 1e-6);
    }
    const double first = ms.front();
    ms.erase(ms.begin());
    // get_errors is read once, after the last run.
    std::printf("%-44s first %8.1f ms   warm median %8.1f ms   errors %d\n", label, first, median(ms),
                int(analysis.get_errors().size()));
}

// A benchmark case: its label is printed and also matched against the command-line argument;
// configure changes a fresh zmanalysis after its axes and data column are set.
struct scenario
{
    const char* label;
    std::function<void(zmanalysis&)> configure;
};
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Turns off that category's debug output so it does not mix with the printed timings.
    QLoggingCategory::setFilterRules(QStringLiteral("korvane.regression.debug=false"));
    // An optional argument picks the scenarios whose label holds it.
    const QString only = app.arguments().value(1);

    // The temporary directory and the log written into it are removed when dir goes out of scope
    // at the end of main.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.csv"));
    if (!write_analysis_log(path))
        return 1;

    const table_axis rpm = even_axis(QStringLiteral("RPM"), 500, 7000, 20);
    const table_axis load = even_axis(QStringLiteral("LOAD"), 10, 100, 20);
    // ECT above 70, TPS below 90 and a TPS max-change limit of 50; the third scenario and the
    // time-lag pass both use them.
    const QList<analysis_filter> three_filters{static_filter(QStringLiteral("ECT"), op_greater, 70),
                                               static_filter(QStringLiteral("TPS"), op_less, 90),
                                               static_filter(QStringLiteral("TPS"), op_max_change, 50)};
    const std::vector<scenario> scenarios{
        {"nearest binning", [](zmanalysis& a) { a.set_method(zmanalysis::cell_nearest); }},
        {"left-aligned binning", [](zmanalysis& a) { a.set_method(zmanalysis::cell_left_align); }},
        {"nearest, 3 filters, row lag 2",
         [&](zmanalysis& a)
         {
             a.set_filters(three_filters);
             a.set_lag(2);
         }},
        {"bilinear regression", [](zmanalysis& a) { a.set_method(zmanalysis::bilinear_regression); }},
        {"X linear regression", [](zmanalysis& a) { a.set_method(zmanalysis::x_linear_regression); }},
        {"Y linear regression", [](zmanalysis& a) { a.set_method(zmanalysis::y_linear_regression); }},
    };

    // The first pass has no time column and runs each scenario; the second names TIME as the time
    // column and runs only the two time-lag cases.
    for (const bool with_time : {false, true})
    {
        // The second pass is skipped unless the argument is empty or a substring of "time lag";
        // for example "lag" keeps it and "bilinear" drops it.
        if (with_time && !only.isEmpty() && !QStringLiteral("time lag").contains(only))
            continue;
        // A fresh log per pass, so that each pass's first run extracts its columns again.
        zmdatalog log;
        log.set_format(',', 0, 1, false, false, -1, with_time ? QStringLiteral("TIME") : QString());
        QElapsedTimer timer;
        timer.start();
        if (!log.load_file(path))
            return 1;
        std::printf("loaded %d records in %.0f ms%s\n", log.get_row_count(),
                    double(timer.nsecsElapsed()) * 1e-6, with_time ? ", time column TIME" : "");
        if (!with_time)
        {
            for (const scenario& s : scenarios)
            {
                // Each scenario gets its own analysis, so settings from one never carry into the
                // next; all of them share the one log.
                if (!only.isEmpty() && !QString::fromLatin1(s.label).contains(only))
                    continue;
                zmanalysis analysis;
                analysis.set_axes(rpm, load);
                analysis.set_data_column(QStringLiteral("AFR"));
                s.configure(analysis);
                measure(s.label, analysis, log);
            }
            continue;
        }
        zmanalysis analysis;
        analysis.set_axes(rpm, load);
        analysis.set_data_column(QStringLiteral("AFR"));
        analysis.set_filters(three_filters);
        // The same analysis and filters serve both signs of the lag.
        analysis.set_lag(0.25);
        measure("nearest, 3 filters, time lag 0.25 s", analysis, log);
        analysis.set_lag(-0.25);
        measure("nearest, 3 filters, time lag -0.25 s", analysis, log);
    }
    return 0;
}
