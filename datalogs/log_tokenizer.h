#pragma once

#include "datalogs/parse_progress.h"

#include <QStringList>

#include <array>

class QIODevice;
class log_storage;

// How a log file is split into lines and fields.
struct log_read_options
{
    char separator = ',';
    int header_line = 0;
    int data_line = 1;
    bool strict = true;
    int max_line = 2147483647;
};

// The log's byte-level state machine. Blocks of any size can be fed in turn:
// every piece of state (quoted section, pending escape, a CR waiting for its
// LF, the field being built, the line and field counters) carries over, so
// block edges never change the result. Stores the header and data fields into a
// log_storage and appends its error texts to the given list.
class log_tokenizer
{
public:
    enum class status
    {
        proceed,     // feed more
        finished,    // the max line was passed: the parse is complete
        failed,      // an error text was appended
        data_reached // stop_at_data: the first data line starts after consumed()
                     // bytes
    };

    log_tokenizer(const log_read_options& options, log_storage& storage, QStringList& errors);
    // A tokenizer that goes on where another one reached the data (see
    // stop_at_data), or where a line of data lines ends: every line is a data
    // line of `columns` fields, and lines count from 0 here. `after_cr`: the byte
    // before was a CR that ended a line.
    log_tokenizer(const log_read_options& options, log_storage& storage, QStringList& errors, int columns,
                  bool after_cr);

    status feed(const char* bytes, qsizetype size);
    // The end of the stream: ends a last line that has no line end of its own.
    status finish();
    // The header's field count; -1 until the header line has ended.
    int column_count() const { return columns_; }

    // Makes feed() stop as soon as the first data line starts.
    void stop_at_data() { stopping_at_data_ = true; }
    // The bytes that the last feed() took before it returned data_reached.
    qsizetype consumed() const { return consumed_bytes_; }
    bool after_line_end_cr() const { return after_cr_; }
    // Line ends counted so far.
    qint64 lines() const { return line_; }
    // True between lines: nothing of a line taken yet and no quote or escape
    // open.
    bool at_line_start() const { return state_ == mode::plain && !line_has_bytes_ && fields_on_line_ == 0; }
    // The last failure: its text without the line, and the line (-1 when it names
    // none).
    QString failure_text() const { return failure_; }
    qint64 failure_line() const { return failed_line_; }

private:
    enum class line_role
    {
        skipped,
        header,
        data
    };
    enum class mode
    {
        plain,
        quoted,
        escaped,
        skipping // lenient: the surplus fields of a data line are ignored up to its
                 // end
    };

    // The first byte from p on that is not plain data in an unquoted section.
    const char* find_special(const char* p, const char* end) const;
    status next_byte(char byte);
    status data_bytes(const char* bytes, qsizetype size);
    status end_field();
    status end_line();
    status fail(const QString& text, qint64 at_line = -1);
    void store_field();
    void start_line();

    const log_read_options options_;
    log_storage& storage_; // not owned
    QStringList& errors_;  // not owned
    std::array<bool, 256> special_{};

    qint64 line_ = 0;
    line_role role_ = line_role::skipped;
    qint64 fields_on_line_ = 0;
    int columns_ = -1;
    bool line_has_bytes_ = false;
    mode state_ = mode::plain;
    bool quote_just_opened_ = false;
    bool after_cr_ = false;
    bool data_only_ = false; // every line is a data line
    bool stopping_at_data_ = false;
    qsizetype consumed_bytes_ = 0;
    QString failure_;
    qint64 failed_line_ = -1;
};

// Reads the stream to its end in blocks of `block_size` bytes, asking
// `progress` for a cancel before each block, and feeds the tokenizer. False
// when the parse failed, was cancelled ("Operation was cancelled.") or the
// stream could not be read (its error text).
bool tokenize_stream(QIODevice& stream, log_tokenizer& tokenizer, parse_progress& progress,
                     QStringList& errors, qint64 block_size = 4096);
