/*
 * Loads a log with the shared load options, timing the load alone, then prints row and column
 * counts, seconds, throughput against the file's size on disk, peak resident memory and a sum over
 * every cell. With --dump it then writes the column names and every record's texts as
 * tab-separated lines, escaping tabs, line breaks and backslashes.
 */
#include "load_command.h"

#include "load_options.h"

#include "datalogs/zmdatalog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace
{
// Megabytes are 10^6 bytes, for the throughput and the peak resident set alike.
constexpr double bytes_per_mb = 1e6;

// Reads VmHWM from the process status, given in kB: "VmHWM: 204800 kB" gives 204800 × 1024 / 1e6 ≈
// 209.7 MB. Returns −1 when the file cannot be opened or holds no such line.
double peak_rss_mb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1.0;
    for (const QByteArray& line : status.readAll().split('\n'))
    {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() * 1024.0 / bytes_per_mb;
    }
    return -1.0;
}

// Record by record, column by column.
double checksum(const zmdatalog& log)
{
    const int columns = log.get_column_count();
    double sum = 0.0;
    for (int row = 0; row < log.get_row_count(); ++row)
    {
        for (int col = 0; col < columns; ++col)
            sum += log.get_cell_value(row, col);
    }
    return sum;
}

QByteArray escaped(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Backslashes are doubled before the other escapes are added, so the backslashes those escapes
    // bring in are not doubled again.
    if (bytes.contains('\\'))
        bytes.replace("\\", "\\\\");
    return bytes.replace('\t', "\\t").replace('\r', "\\r").replace('\n', "\\n");
}

void write_line(const QStringList& texts)
{
    QByteArray line;
    for (const QString& text : texts)
        line += escaped(text) + '\t';
    // Drops the tab after the last field.
    line.chop(1);
    line += '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
}

void dump(const zmdatalog& log)
{
    // The first line starts with the word "names", so it cannot be mistaken for a record.
    write_line(QStringList{QStringLiteral("names")} + log.get_column_names(false));
    const int columns = log.get_column_count();
    QStringList texts;
    for (int row = 0; row < log.get_row_count(); ++row)
    {
        texts.clear();
        for (int col = 0; col < columns; ++col)
            texts.append(log.get_cell_text(row, col));
        write_line(texts);
    }
}
} // namespace

int run_load(const QStringList& args)
{
    load_request request;
    QString error;
    if (!parse_load_request(args, &request, &error))
    {
        std::fprintf(stderr, "korvane-bench load: %s\n", qPrintable(error));
        return 2;
    }
    // --dump may appear anywhere and any number of times; whatever else remains is an unknown
    // option.
    const bool with_dump = request.other_args.removeAll(QStringLiteral("--dump")) > 0;
    if (!request.other_args.isEmpty())
    {
        std::fprintf(stderr, "korvane-bench load: unknown option %s\n",
                     qPrintable(request.other_args.first()));
        return 2;
    }

    zmdatalog log;
    QElapsedTimer timer;
    timer.start();
    if (!load_requested_log(request, log))
        return 1;
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    // Throughput is based on the file's size on disk, not on the parsed data.
    const double megabytes = double(QFileInfo(request.path).size()) / bytes_per_mb;

    std::printf("rows %d\n", log.get_row_count());
    std::printf("columns %d\n", log.get_column_count());
    std::printf("seconds %.6f\n", seconds);
    std::printf("mb_per_s %.2f\n", megabytes / seconds);
    std::printf("peak_rss_mb %.1f\n", peak_rss_mb());
    std::printf("checksum %.17g\n", checksum(log));
    if (with_dump)
        dump(log);
    return 0;
}
