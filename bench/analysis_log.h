#pragma once

// The log the analysis benchmarks run over, written once per benchmark run, and the
// axes and filters they set up over it.
#include "analysis/analysis_filter.h"
#include "tables/table_axis.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <cstdio>

constexpr int analysis_log_records = 1000000;

// TIME (10 ms steps), RPM, LOAD, AFR (a smooth surface plus noise), TPS, ECT and four more
// columns, so that a record spans several cache lines as in a real log.
inline bool write_analysis_log(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator random(2024);
    QByteArray block = "TIME,RPM,LOAD,AFR,TPS,ECT,IAT,MAP,BAT,KNOCK\n";
    for (int r = 0; r < analysis_log_records; ++r)
    {
        const double rpm = 500 + random.bounded(6500.0);
        const double load = 10 + random.bounded(90.0);
        const double afr = 14.7 - load * 0.02 + rpm * 0.0001 + random.bounded(0.5);
        char line[160];
        const int size = std::snprintf(line, sizeof line, "%.2f,%.0f,%.1f,%.2f,%.0f,%.0f,%.0f,%.1f,%.2f,%d\n",
                                       r * 0.01, rpm, load, afr, random.bounded(100.0),
                                       60 + random.bounded(40.0), 20 + random.bounded(30.0), load * 1.01,
                                       13.5 + random.bounded(1.0), random.bounded(3));
        block.append(line, size);
        if (block.size() > (1 << 20))
        {
            file.write(block);
            block.clear();
        }
    }
    return file.write(block) == block.size();
}

inline table_axis even_axis(const QString& name, double first, double last, int count)
{
    table_axis axis;
    axis.name = name;
    for (int i = 0; i < count; ++i)
        axis.values.append(first + (last - first) * i / (count - 1));
    axis.guess_precision();
    return axis;
}

// A filter comparing a column with a fixed value.
inline analysis_filter static_filter(const QString& column, int op, double value)
{
    analysis_filter filter;
    filter.term1_column = column;
    filter.op = op;
    filter.term2_value = value;
    return filter;
}
