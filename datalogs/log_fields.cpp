/*
 * Holds a loaded log's fields as the tokenizers' runs joined end to end by a running index, and
 * turns them into per-column numbers and text widths. set_runs must come first: it fills
 * run_first_, which text and convert_rows search to map a global field index to a run and a local
 * index. convert allocates untouched column memory and splits the records into contiguous row
 * ranges, one per thread. Each range converts its fields with field_number and tracks its own
 * widths, which are merged under a mutex at the end. A stop from the poll discards every result.
 */
#include "datalogs/log_fields.h"

#include "datalogs/field_number.h"
#include "seams/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

namespace
{
// Fewer fields than this per thread are converted on the calling thread.
constexpr qsizetype min_fields_per_thread = 256 * 1024;
// Workers look for a stop between steps of this many records.
constexpr qsizetype rows_per_step = 16 * 1024;

// Counts UTF-16 units; an all-ASCII text is one unit per byte and skips the decode.
int text_length(const char* bytes, qsizetype size)
{
    const bool ascii = std::none_of(bytes, bytes + size, [](char c) { return uchar(c) >= 0x80; });
    return int(ascii ? size : QString::fromUtf8(bytes, size).size());
}
} // namespace

// Zero or negative sizes give an empty list. The doubles are left uninitialised, so each page is
// first written by the worker that owns those rows.
QList<double> unwritten_numbers(qsizetype size)
{
    if (size <= 0)
        return {};
    const auto [header, data] = QTypedArrayData<double>::allocate(size);
    // A list over no memory that claims `size` numbers would copy through null on
    // its first write.
    if (!header)
        throw std::bad_alloc();
    return QList<double>(QArrayDataPointer<double>(header, data, size));
}

void log_fields::set_runs(std::vector<std::unique_ptr<log_storage>> parts)
{
    // run_first_ is a prefix sum of field counts: runs of 1000, 1500 and 800 fields give 0, 1000,
    // 2500 and a total_fields_ of 3300.
    runs_ = std::move(parts);
    run_first_.clear();
    total_fields_ = 0;
    header_texts_ = runs_.empty() ? QStringList() : runs_.front()->header();
    for (const auto& run : runs_)
    {
        run_first_.push_back(total_fields_);
        total_fields_ += run->field_count();
    }
}

QString log_fields::text(qsizetype field) const
{
    // Runs are few (a handful per thread): the search is a few steps whatever the
    // log's size.
    const auto after = std::upper_bound(run_first_.begin(), run_first_.end(), field);
    // upper_bound finds the first run starting after the field, and the run before it holds the
    // field. For field 1200 with starts 0, 1000, 2500 that is run 1, local field 200. A run with
    // no fields shares its start with the next run and is passed over.
    const size_t run = size_t(after - run_first_.begin()) - 1;
    return runs_[run]->text(field - run_first_[run]);
}

bool log_fields::convert(int columns, int records, bool boolean_translation,
                         const std::function<bool(double done)>& poll)
{
    numbers_.clear();
    for (int col = 0; col < columns; ++col)
        numbers_.append(unwritten_numbers(records));
    widths_ = QList<int>(columns, 0);
    // Each worker writes only its own rows through these: no list detaches or
    // grows meanwhile.
    std::vector<double*> out;
    for (QList<double>& column : numbers_)
        out.push_back(column.data());

    const qsizetype fields = qsizetype(records) * columns;
    // One thread per 256K fields, at least one and at most the hardware's workers: 2,000,000
    // fields on 16 workers give 7 threads.
    const int count = int(std::clamp<qsizetype>(fields / min_fields_per_thread, 1, hardware_workers()));
    std::atomic<qsizetype> rows_done{0};
    std::atomic<bool> stop{false};
    std::mutex merge;
    auto work = [&](int index)
    {
        // Integer division splits the records evenly: 10 records over 3 workers give rows 0-3, 3-6
        // and 6-10.
        const qsizetype begin = qsizetype(records) * index / count;
        const qsizetype end = qsizetype(records) * (index + 1) / count;
        QList<int> range_widths(columns, 0);
        for (qsizetype row = begin; row < end && !stop; row += rows_per_step)
        {
            const qsizetype step_end = std::min(end, row + rows_per_step);
            convert_rows(out, row, step_end, boolean_translation, range_widths);
            rows_done += step_end - row;
        }
        const std::lock_guard<std::mutex> lock(merge);
        for (int col = 0; col < columns; ++col)
            widths_[col] = std::max(widths_[col], range_widths[col]);
    };
    // A single range runs here without ever calling poll, so it cannot be stopped.
    if (count == 1)
        work(0);
    else
        run_on_threads(count, work,
                       [&]
                       {
                           if (poll && !poll(double(rows_done) / double(records)))
                               stop = true;
                       });
    if (stop)
    {
        numbers_.clear();
        widths_.clear();
        return false;
    }
    // Header texts count toward the widths only after the data is done, and only for columns the
    // header has.
    for (int col = 0; col < columns && col < header_texts_.size(); ++col)
        widths_[col] = std::max(widths_[col], int(header_texts_.at(col).size()));
    return true;
}

void log_fields::convert_rows(const std::vector<double*>& out, qsizetype first_row, qsizetype end_row,
                              bool boolean_translation, QList<int>& range_widths) const
{
    const int columns = int(out.size());
    qsizetype field = first_row * columns;
    const qsizetype end_field = end_row * columns;
    // The range starts at field first_row*columns. The search finds the run holding that field,
    // and the loop walks into later runs when the rows cross a run's end.
    size_t run =
        size_t(std::upper_bound(run_first_.begin(), run_first_.end(), field) - run_first_.begin()) - 1;
    while (field < end_field)
    {
        const log_storage& storage = *runs_[run];
        const qsizetype local_first = field - run_first_[run];
        // Stops at this run's last field or at the range's end, whichever comes first.
        const qsizetype local_end = std::min(storage.field_count(), end_field - run_first_[run]);
        const char* const arena = storage.arena_data();
        qsizetype start = local_first < local_end ? storage.field_start(local_first) : 0;
        qsizetype row = field / columns;
        int col = int(field % columns);
        for (qsizetype local = local_first; local < local_end; ++local)
        {
            const qsizetype end = storage.field_end(local);
            const char* const bytes = arena + start;
            const qsizetype size = end - start;
            out[size_t(col)][row] = field_number(bytes, size, boolean_translation);
            // A text never has more UTF-16 units than bytes: only a longer one needs
            // measuring.
            if (size > range_widths[col])
                range_widths[col] = std::max(range_widths[col], text_length(bytes, size));
            // Each next field is taken to start where this one ended, so field_start is looked up
            // only once per run.
            start = end;
            if (++col == columns)
            {
                col = 0;
                ++row;
            }
        }
        // Continues at the next run's first field.
        field = run_first_[run] + local_end;
        ++run;
    }
}
