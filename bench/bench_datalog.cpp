// Log loading speed, stage by stage: reading, the bare state machine, number parsing,
// tokenizing into the field store, and the whole load_file with its progress dialog
// (the difference between the last two is the per-block event processing).
// Usage: bench_datalog [FILE]  (without FILE a 200,000 x 30 numeric log is generated)
#include "datalogs/field_number.h"
#include "datalogs/log_storage.h"
#include "datalogs/log_tokenizer.h"
#include "datalogmodule/parse_progress_dialog.h"
#include "datalogs/zmdatalog.h"
#include "timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>
#include <malloc.h>
#include <memory>
#include <vector>

namespace
{
class never_cancel : public parse_progress
{
public:
    bool was_cancelled() override { return false; }
    void set_bytes_read(qint64) override {}
};

QString generate_log(const QString& path, int rows, int columns)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QRandomGenerator random(5);
    QByteArray line;
    for (int col = 0; col < columns; ++col)
        line += "ch" + QByteArray::number(col) + (col + 1 < columns ? "," : "\n");
    file.write(line);
    for (int row = 0; row < rows; ++row)
    {
        line.clear();
        for (int col = 0; col < columns; ++col)
        {
            const bool small = col % 3 == 0;
            const double value =
                small ? random.generateDouble() * 200.0 - 100.0 : random.generateDouble() * 5000.0;
            line += QByteArray::number(value, 'f', small ? 3 : 2) + (col + 1 < columns ? ',' : '\n');
        }
        file.write(line);
    }
    return path;
}

void report(const char* label, qint64 bytes, qint64 ns)
{
    std::printf("%-44s %8.3f s %9.1f MB/s\n", label, double(ns) * 1e-9,
                double(bytes) / 1e6 / (double(ns) * 1e-9));
}

qint64 time_tokenizer(const QString& path, const log_read_options& options, log_storage& storage)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QStringList errors;
    log_tokenizer tokenizer(options, storage, errors);
    never_cancel progress;
    QElapsedTimer timer;
    timer.start();
    if (!tokenize_stream(file, tokenizer, progress, errors))
        std::printf("tokenizer failed: %s\n", qPrintable(errors.join("; ")));
    return timer.nsecsElapsed();
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program does: each load shows its progress dialog.
    parse_progress_dialog::install();
    // Freed memory stays with the process, so that a second run can reuse touched pages.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    QTemporaryDir dir;
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : generate_log(dir.filePath("bench.csv"), 200000, 30);
    const qint64 size = QFile(path).size();
    std::printf("file %s, %.1f MB\n", qPrintable(path), double(size) / 1e6);

    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        char block[4096];
        QElapsedTimer timer;
        timer.start();
        while (file.read(block, sizeof block) > 0)
        {
        }
        report("read in 4096-byte blocks", size, timer.nsecsElapsed());
    }
    {
        log_read_options nothing_stored;
        nothing_stored.header_line = std::numeric_limits<int>::max() - 1;
        nothing_stored.data_line = std::numeric_limits<int>::max();
        log_storage storage;
        report("state machine, every line skipped", size, time_tokenizer(path, nothing_stored, storage));
    }
    qsizetype stored_fields = 0;
    {
        log_storage storage;
        storage.reserve(size / 4, size);
        report("tokenize into the field store", size, time_tokenizer(path, log_read_options(), storage));
        stored_fields = storage.field_count();
    }
    {
        // Writing as many fresh bytes as the store above holds, one byte per page: the part
        // of the first run that is the price of first-touch page faults alone.
        // A number and an end offset per field, and the field bytes (the file less its separators).
        const qsizetype touched = stored_fields * 12 + size - stored_fields;
        std::unique_ptr<char[]> fresh(new char[size_t(touched)]);
        QElapsedTimer timer;
        timer.start();
        for (qsizetype at = 0; at < touched; at += 4096)
            fresh[size_t(at)] = 1;
        report("first touch of the store's memory alone", size, timer.nsecsElapsed());
    }
    {
        // The same again in memory that the first run touched.
        log_storage storage;
        storage.reserve(size / 4, size);
        report("tokenize again, memory reused", size, time_tokenizer(path, log_read_options(), storage));

        std::vector<QByteArray> texts;
        const qsizetype count = std::min<qsizetype>(storage.field_count(), 3000000);
        texts.reserve(size_t(count));
        for (qsizetype i = 0; i < count; ++i)
            texts.push_back(storage.text(i).toUtf8());
        qsizetype next = 0;
        double sum = 0.0;
        time_ns_per_call("field_number (fast path)", count,
                         [&]
                         {
                             const QByteArray& text = texts[size_t(next++)];
                             sum += field_number(text.constData(), text.size(), false);
                         });
        next = 0;
        time_ns_per_call("QByteArray::toDouble", count, [&] { sum += texts[size_t(next++)].toDouble(); });
        std::printf("(sum %g)\n", sum);
    }

    {
        // What the dialog costs once it is up (after 650 ms): one event pass per block.
        parse_progress_dialog progress(size);
        QMetaObject::invokeMethod(&progress.dialog(), "forceShow");
        QElapsedTimer timer;
        timer.start();
        for (qint64 total = 4096; total < size; total += 4096)
            progress.set_bytes_read(total);
        report("progress dialog shown, one update per block", size, timer.nsecsElapsed());
    }

    zmdatalog log;
    QElapsedTimer timer;
    timer.start();
    if (!log.load_file(path))
        std::printf("load failed: %s\n", qPrintable(log.get_errors().join("; ")));
    report("load_file with progress dialog, memory reused", size, timer.nsecsElapsed());

    const int rows = log.get_row_count();
    const int columns = log.get_column_count();
    int row = 0;
    double sum = 0.0;
    time_ns_per_call("get_cell_value", 10000000,
                     [&]
                     {
                         sum += log.get_cell_value(row, row % columns);
                         row = row + 1 == rows ? 0 : row + 1;
                     });
    row = 0;
    time_ns_per_call("get_cell_text", 1000000,
                     [&]
                     {
                         sum += log.get_cell_text(row, row % columns).size();
                         row = row + 1 == rows ? 0 : row + 1;
                     });
    timer.restart();
    for (int col = 0; col < columns; ++col)
        sum += log.get_column_data(col).value(0);
    std::printf("%-44s %8.3f s\n", "get_column_data, every column once", double(timer.nsecsElapsed()) * 1e-9);
    std::printf("(sum %g)\n", sum);
    return 0;
}
