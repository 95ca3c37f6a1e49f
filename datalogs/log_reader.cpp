/*
 * Reads a log file into log_fields either as one stream or, for a large seekable file read from
 * its start, in parallel. The parallel road tokenizes the header from the stream until data begins
 * and cuts the rest at line starts. Workers then tokenize the pieces with pread, each into its own
 * storage. The pieces are checked in file order: one that ran past its cut is continued to the
 * file's end, and whatever the pieces cannot settle is read again serially. The numbers are
 * converted last, with progress split between tokenizing and conversion, and running out of memory
 * discards everything read.
 */
#include "datalogs/log_reader.h"

#include "datalogs/log_fields.h"
#include "datalogs/log_storage.h"
#include "seams/worker_threads.h"

#include <QFileDevice>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <memory>
#include <new>
#include <vector>

#include <unistd.h>

namespace
{
constexpr qint64 read_block = 256 * 1024;
constexpr int pieces_per_thread = 4;
// Until the numbers are read the progress stops short of its end.
constexpr double tokenizing_share = 0.9;

const QString cancelled_text = QStringLiteral("Operation was cancelled.");

// The shown value never falls back, also when a read in pieces is done again as one stream.
class rising_progress : public parse_progress
{
public:
    explicit rising_progress(parse_progress& shown) : shown_(shown) {}
    bool was_cancelled() override { return shown_.was_cancelled(); }
    void set_bytes_read(qint64 total) override
    {
        // Keeps the highest total seen, so a serial redo after a parallel pass does not move the
        // shown value back.
        top_ = std::max(top_, total);
        shown_.set_bytes_read(top_);
    }

private:
    parse_progress& shown_;
    qint64 top_ = 0;
};

// The serial road: one tokenizer over the whole stream.
bool read_serial(QIODevice& stream, qint64 size, const log_read_options& options, parse_progress& progress,
                 QStringList& errors, std::vector<std::unique_ptr<log_storage>>& runs, int& columns)
{
    auto storage = std::make_unique<log_storage>();
    // A parse that stops after a few lines (the load dialog's preview) grows as
    // it goes.
    if (options.max_line == INT_MAX)
        storage->reserve(size / 4, size);
    log_tokenizer tokenizer(options, *storage, errors);
    const bool ok = tokenize_stream(stream, tokenizer, progress, errors);
    columns = tokenizer.column_count();
    runs.push_back(std::move(storage));
    return ok;
}

// One piece of the data lines, [begin, end) of the file, tokenized by one
// worker.
struct piece
{
    qint64 begin = 0;
    qint64 end = 0;
    std::unique_ptr<log_storage> storage;
    QStringList errors; // the tokenizer's; the texts reported are rebuilt with
                        // absolute lines
    std::unique_ptr<log_tokenizer> tokenizer;
    enum class outcome
    {
        pending,
        clean,    // ended between lines (the last piece: ended the file)
        unclean,  // ended inside a line: the pieces after it started wrong
        failed,   // a tokenizer error
        unread,   // the file could not be read: read_error holds why
        abandoned // cancelled, or not needed after an earlier piece failed
    } result = outcome::pending;
    QString read_error;
};

class parallel_read
{
public:
    parallel_read(int fd, qint64 size, const log_read_options& options, parse_progress& progress,
                  QStringList& errors, const log_read_tuning& tuning, int threads)
        : fd_(fd), size_(size), options_(options), progress_(progress), errors_(errors), tuning_(tuning),
          threads_(threads)
    {
    }

    // True with `redo` set when the read must be done again as one stream.
    bool run(QIODevice& stream, std::vector<std::unique_ptr<log_storage>>& runs, int& columns, bool& redo);

private:
    bool read_head(QIODevice& stream, log_tokenizer& head, qint64& data_start, bool& at_data);
    std::vector<qint64> cut(qint64 data_start) const;
    qint64 next_line_start(qint64 from, qint64 limit) const;
    void tokenize(piece& part, qint64 from, bool last, int index);
    void report_progress();
    void note_failure(int index)
    {
        // Lowers first_failed_ to index atomically. A failed exchange reloads seen, and the loop
        // ends once seen is at or below index, so the smallest failing index wins whatever order
        // the workers report in.
        int seen = first_failed_;
        while (index < seen && !first_failed_.compare_exchange_weak(seen, index))
        {
        }
    }
    bool run_workers(const std::function<void(int)>& work, int count);
    QString failure_of(const piece& part, qint64 base_line) const;

    const int fd_;
    const qint64 size_;
    const log_read_options options_;
    parse_progress& progress_;
    QStringList& errors_;
    const log_read_tuning tuning_;
    const int threads_;

    // Sized once before the workers start; each worker writes only the pieces it takes from
    // next_piece_.
    std::vector<piece> pieces_;
    std::atomic<int> next_piece_{0};
    // INT_MAX while no piece has failed; pieces after the earliest failure stop reading, since
    // only that failure is reported.
    std::atomic<int> first_failed_{INT_MAX};
    std::atomic<bool> cancelled_{false};
    std::atomic<qint64> bytes_done_{0};
    // The highest value shown so far, already scaled by tokenizing_share.
    qint64 shown_ = 0;
};

bool parallel_read::read_head(QIODevice& stream, log_tokenizer& head, qint64& data_start, bool& at_data)
{
    QByteArray block(read_block, Qt::Uninitialized);
    qint64 offset = 0;
    at_data = false;
    while (!stream.atEnd())
    {
        if (progress_.was_cancelled())
        {
            errors_.append(cancelled_text);
            return false;
        }
        const qint64 got = stream.read(block.data(), block.size());
        if (got < 0)
        {
            errors_.append(stream.errorString());
            return false;
        }
        if (got == 0)
            break;
        bytes_done_ += got;
        report_progress();
        switch (head.feed(block.constData(), got))
        {
        case log_tokenizer::status::failed:
            return false;
        case log_tokenizer::status::finished:
            data_start = size_; // the parse is complete: nothing is left for the pieces
            return true;
        case log_tokenizer::status::data_reached:
            // data_start is the absolute offset where the data begins. The rest of this block is
            // read again by the first piece, so it is taken back out of bytes_done_: offset
            // 262144, got 262144 and consumed 1000 give a data_start of 263144 and remove 261144
            // bytes.
            data_start = offset + head.consumed();
            bytes_done_ -= got - head.consumed();
            at_data = true;
            return true;
        case log_tokenizer::status::proceed:
            break;
        }
        offset += got;
    }
    // The stream ended without reaching data, so the head tokenizer has seen everything and finish
    // decides the result.
    data_start = size_;
    return head.finish() != log_tokenizer::status::failed;
}

qint64 parallel_read::next_line_start(qint64 from, qint64 limit) const
{
    char buffer[64 * 1024];
    for (qint64 at = from; at < limit;)
    {
        // Reads at absolute offsets without moving the stream. A failed or empty read, or no LF
        // before limit, gives -1.
        const ssize_t got = ::pread(fd_, buffer, size_t(std::min<qint64>(sizeof buffer, limit - at)), at);
        if (got <= 0)
            return -1;
        const void* found = std::memchr(buffer, '\n', size_t(got));
        if (found)
            return at + (static_cast<const char*>(found) - buffer) + 1;
        at += got;
    }
    return -1;
}

std::vector<qint64> parallel_read::cut(qint64 data_start) const
{
    const qint64 length = size_ - data_start;
    // Without a tuned size, aims at four pieces per thread and at least one byte: 400 MiB of data
    // on 8 threads gives pieces of about 12.5 MiB.
    const qint64 wanted = tuning_.chunk_bytes > 0
                              ? tuning_.chunk_bytes
                              : std::max<qint64>(1, length / (qint64(threads_) * pieces_per_thread));
    std::vector<qint64> starts{data_start};
    for (qint64 nominal = data_start + wanted; nominal < size_; nominal += wanted)
    {
        // A long line can push the last start past this nominal cut, so the cut is skipped.
        if (nominal <= starts.back())
            continue;
        // Right after an LF; the scan knows nothing of quotes: a wrong guess shows
        // as a piece before it that does not end between lines.
        const qint64 start = next_line_start(nominal - 1, size_);
        // With no LF after the cut, the rest of the file stays in the last piece.
        if (start < 0)
            break;
        // A start at the file's end would make an empty piece.
        if (start > starts.back() && start < size_)
            starts.push_back(start);
        // The next cut is measured from this start, so pieces after a long line still get about
        // wanted bytes each.
        nominal = std::max(nominal, start - 1);
    }
    return starts;
}

void parallel_read::report_progress()
{
    // Capped at the file size and scaled by 0.9: 500 of 1000 bytes show as 450.
    const qint64 done = std::min(bytes_done_.load(), size_);
    shown_ = std::max(shown_, qint64(double(done) * tokenizing_share));
    progress_.set_bytes_read(shown_);
    // The cancel is latched in cancelled_, which the workers check before each block.
    if (progress_.was_cancelled())
        cancelled_ = true;
}

void parallel_read::tokenize(piece& part, qint64 from, bool last, int index)
{
    std::unique_ptr<char[]> block(new char[size_t(read_block)]);
    for (qint64 at = from; at < part.end;)
    {
        // A piece after the earliest failure is not needed, because that earlier failure is what
        // gets reported.
        if (cancelled_ || index > first_failed_)
        {
            part.result = piece::outcome::abandoned;
            return;
        }
        const ssize_t got = ::pread(fd_, block.get(), size_t(std::min(read_block, part.end - at)), at);
        if (got <= 0)
        {
            // A zero read before the piece's end means the file ended sooner than its size.
            part.read_error = got < 0 ? qt_error_string(errno) : QStringLiteral("Unexpected end of file");
            part.result = piece::outcome::unread;
            note_failure(index);
            return;
        }
        at += got;
        bytes_done_ += got;
        const log_tokenizer::status status = part.tokenizer->feed(block.get(), got);
        if (status == log_tokenizer::status::failed)
        {
            part.result = piece::outcome::failed;
            note_failure(index);
            return;
        }
        if (status != log_tokenizer::status::proceed)
        {
            // A max line passed: only the stream road stops there.
            part.result = piece::outcome::unclean;
            return;
        }
    }
    if (last)
    {
        if (part.tokenizer->finish() == log_tokenizer::status::failed)
        {
            part.result = piece::outcome::failed;
            return;
        }
        part.result = piece::outcome::clean;
        return;
    }
    // A piece that ends inside a line, as when a cut fell within quoted text, is unclean; run
    // settles this later in file order.
    part.result = part.tokenizer->at_line_start() ? piece::outcome::clean : piece::outcome::unclean;
}

bool parallel_read::run_workers(const std::function<void(int)>& work, int count)
{
    // The poll runs report_progress, which also passes a cancel on to the workers.
    run_on_threads(count, work, [this] { report_progress(); });
    if (!cancelled_)
        return true;
    errors_.append(cancelled_text);
    return false;
}

QString parallel_read::failure_of(const piece& part, qint64 base_line) const
{
    if (part.result == piece::outcome::unread)
        return part.read_error;
    const qint64 line = part.tokenizer->failure_line();
    // failure_line counts from the piece's start. Adding the lines before the piece gives the
    // file's line, and a negative line means the text carries no line number.
    return line < 0 ? part.tokenizer->failure_text()
                    : part.tokenizer->failure_text() + QString::number(base_line + line);
}

bool parallel_read::run(QIODevice& stream, std::vector<std::unique_ptr<log_storage>>& runs, int& columns,
                        bool& redo)
{
    redo = false;
    auto head_storage = std::make_unique<log_storage>();
    log_tokenizer head(options_, *head_storage, errors_);
    // The head stops where the data begins, so the pieces start at a line boundary after the
    // header. Its storage becomes the first run, which supplies the header texts.
    head.stop_at_data();
    qint64 data_start = 0;
    bool at_data = false;
    const bool head_ok = read_head(stream, head, data_start, at_data);
    columns = head.column_count();
    runs.push_back(std::move(head_storage));
    // A failed head, or a file without data lines, ends here with redo still false.
    if (!head_ok || !at_data)
        return head_ok;

    const std::vector<qint64> starts = cut(data_start);
    pieces_.resize(starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
    {
        piece& part = pieces_[i];
        part.begin = starts[i];
        part.end = i + 1 < starts.size() ? starts[i + 1] : size_;
        part.storage = std::make_unique<log_storage>();
        part.storage->reserve((part.end - part.begin) / 4, part.end - part.begin);
        // Every tokenizer gets the head's column count. Only the first piece follows the head
        // directly, so only it learns whether the head ended on a CR at a line end.
        part.tokenizer = std::make_unique<log_tokenizer>(options_, *part.storage, part.errors, columns,
                                                         i == 0 && head.after_line_end_cr());
    }
    const int count = int(pieces_.size());
    const bool finished = run_workers(
        [this, count](int)
        {
            // Workers take pieces from a shared counter, so a faster thread picks up more pieces;
            // pieces_ is complete before the counter is first read.
            for (int index = next_piece_++; index < count; index = next_piece_++)
                tokenize(pieces_[size_t(index)], pieces_[size_t(index)].begin, index + 1 == count, index);
        },
        std::min(threads_, count));
    if (!finished)
        return false;

    // File order: the first piece that failed or did not end between lines
    // decides.
    qint64 line = options_.data_line;
    // line starts at the data line and counts absolute lines, turning each piece's relative
    // failure line into a file line.
    for (int index = 0; index < count; ++index)
    {
        piece& part = pieces_[size_t(index)];
        if (part.result == piece::outcome::unclean)
        {
            // Its last line runs on past the cut: read on from there to the end as
            // one stream; the pieces after it started inside that line and are
            // dropped.
            const qint64 from = part.end;
            // The piece now ends with the file. tokenize continues the same tokenizer from the old
            // cut with last set, so finish runs at the end.
            part.end = size_;
            if (!run_workers([this, &part, from, index](int) { tokenize(part, from, true, index); }, 1))
                return false;
            if (part.result == piece::outcome::unclean)
            {
                // Still unclean after reading to the end, so only the serial road can settle the
                // file.
                redo = true;
                return true;
            }
        }
        if (part.result != piece::outcome::clean)
        {
            errors_.append(failure_of(part, line));
            return false;
        }
        line += part.tokenizer->lines();
        runs.push_back(std::move(part.storage));
        // A piece extended to the file's end covers everything after it; the later pieces, which
        // started inside its last line, are dropped.
        if (part.end == size_)
            break;
    }
    // Line indexes past the max line end the stream road early: read it that way.
    redo = line > options_.max_line;
    return true;
}

bool read_fields(QIODevice& stream, qint64 size, const log_read_options& options, bool boolean_translation,
                 parse_progress& shown_progress, QStringList& errors, log_fields& fields, int& columns,
                 const log_read_tuning& tuning)
{
    rising_progress progress(shown_progress);
    const int threads = tuning.threads > 0 ? tuning.threads : hardware_workers();
    auto* file = qobject_cast<QFileDevice*>(&stream);
    // The parallel road needs several threads, a whole-file parse, a large enough size and a
    // seekable file with a handle, positioned at its start: the pieces use pread at absolute
    // offsets and the head reads from offset 0.
    const bool parallel = threads > 1 && options.max_line == INT_MAX && size >= tuning.min_parallel_bytes &&
                          file && !file->isSequential() && file->handle() >= 0 && file->pos() == 0;
    std::vector<std::unique_ptr<log_storage>> runs;
    bool redo = false;
    bool ok = false;
    if (parallel)
        ok = parallel_read(file->handle(), size, options, progress, errors, tuning, threads)
                 .run(stream, runs, columns, redo);
    const bool one_stream = !parallel || redo;
    if (!parallel)
        ok = read_serial(stream, size, options, progress, errors, runs, columns);
    else if (redo)
    {
        // The parallel runs are discarded and the file is read again from its start.
        runs.clear();
        ok = stream.seek(0) && read_serial(stream, size, options, progress, errors, runs, columns);
    }
    fields.set_runs(std::move(runs));
    // A failed read, or a log with no columns, keeps what was read but converts nothing.
    if (!ok || columns <= 0)
        return ok;
    // Surplus fields after the last complete record are left out: 1003 fields in 10 columns give
    // 100 records.
    const int records = int(std::min<qsizetype>(fields.field_count() / columns, INT_MAX));
    // The serial road converts without a poll, so this step cannot be cancelled.
    if (one_stream)
        return fields.convert(columns, records, boolean_translation);
    // The numbers take the progress from the tokenizers' share to its end.
    qint64 shown = qint64(double(size) * tokenizing_share);
    const bool converted =
        fields.convert(columns, records, boolean_translation,
                       [&](double done)
                       {
                           const double rest = double(size) * (1.0 - tokenizing_share);
                           // Maps the conversion's share onto the last tenth: with a size of 1000
                           // and half the records done, this shows 950. The value is held below
                           // size, so it never reads as complete from here.
                           shown = std::max(shown, qint64(double(size) * tokenizing_share + rest * done));
                           progress.set_bytes_read(std::min(shown, size - 1));
                           return !progress.was_cancelled();
                       });
    if (!converted)
        errors.append(cancelled_text);
    return converted;
}
} // namespace

bool read_log(QIODevice& stream, qint64 size, const log_read_options& options, bool boolean_translation,
              parse_progress& progress, QStringList& errors, log_fields& fields, int& columns,
              const log_read_tuning& tuning)
{
    try
    {
        return read_fields(stream, size, options, boolean_translation, progress, errors, fields, columns,
                           tuning);
    }
    catch (const std::bad_alloc&)
    {
        // Nothing half read is kept: its memory goes back at once.
        fields = log_fields();
        errors.append(out_of_memory_text());
        return false;
    }
}
