/*
 * Turns raw log bytes into stored fields with a state machine that resumes across blocks. feed
 * copies runs of plain bytes in one go via find_special and sends every other byte through
 * next_byte, which switches between plain, quoted, escaped and skipping modes. end_field and
 * end_line decide, by the line's role (skipped, header or data), what reaches the log_storage,
 * enforce or repair column counts and count lines; start_line then resets the per-line state.
 * tokenize_stream drives feed block by block and calls finish at the stream's end.
 */
#include "datalogs/log_tokenizer.h"

#include "datalogs/log_storage.h"
#include "seams/budgets.h"

#include <QIODevice>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

log_tokenizer::log_tokenizer(const log_read_options& options, log_storage& storage, QStringList& errors)
    : options_(options), storage_(storage), errors_(errors)
{
    // The table marks exactly the bytes that the vector loop in find_special tests for, so both
    // paths stop at the same byte.
    for (const char c : {options.separator, '\r', '\n', '"', '\\'})
        special_[uchar(c)] = true;
    start_line();
}

log_tokenizer::log_tokenizer(const log_read_options& options, log_storage& storage, QStringList& errors,
                             int columns, bool after_cr)
    : log_tokenizer(options, storage, errors)
{
    this->columns_ = columns;
    this->after_cr_ = after_cr;
    data_only_ = true;
    // Run again because data_only_ is set only now: the first call gave the first line a role from
    // header_line and data_line.
    start_line();
}

const char* log_tokenizer::find_special(const char* p, const char* end) const
{
#ifdef __SSE2__
    // Sixteen bytes at a time while they last.
    const __m128i separator = _mm_set1_epi8(options_.separator);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    // Each lane is compared with the five specials; movemask gives one bit per byte, so a mask of
    // 0b100000 means p + 5 is special. Fewer than 16 bytes left go to the table loop below.
    for (; end - p >= 16; p += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, separator), _mm_cmpeq_epi8(bytes, cr)),
                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, quote)),
                                      _mm_cmpeq_epi8(bytes, backslash)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
    }
#endif
    while (p != end && !special_[uchar(*p)])
        ++p;
    return p;
}

Q_ALWAYS_INLINE void log_tokenizer::store_field()
{
    if (role_ == line_role::header)
        storage_.add_header_field();
    else if (role_ == line_role::data)
        storage_.add_field();
}

Q_ALWAYS_INLINE log_tokenizer::status log_tokenizer::data_bytes(const char* bytes, qsizetype size)
{
    // Set even on skipped lines, whose bytes are not kept, so finish still closes a last line that
    // has no line end.
    line_has_bytes_ = true;
    if (role_ == line_role::skipped)
        return status::proceed;
    storage_.append_pending(bytes, size);
    // Only data fields are capped, and pending_size counts bytes of the field built so far.
    if (role_ == line_role::data && storage_.pending_size() > budgets::data_field_chars)
        return fail(QStringLiteral("Max field size exceeded, probably wrong seperator or misplaced "
                                   "quotation mark "),
                    line_);
    return status::proceed;
}

Q_ALWAYS_INLINE log_tokenizer::status log_tokenizer::end_field()
{
    store_field();
    ++fields_on_line_;
    // A separator always opens one more field.
    if (role_ == line_role::header && fields_on_line_ >= budgets::log_columns)
        return fail(QStringLiteral("Too many columns on line "), line_);
    // Lenient example with columns_ 3 and the line a,b,c,d: the separator after c stores the third
    // field, reaches the count and switches to skipping, so d is ignored and the record is a, b,
    // c.
    if (role_ == line_role::data && columns_ > 0 && fields_on_line_ >= columns_)
    {
        if (options_.strict)
            return fail(QStringLiteral("Column count high on line "), line_);
        state_ = mode::skipping;
    }
    return status::proceed;
}

log_tokenizer::status log_tokenizer::feed(const char* bytes, qsizetype size)
{
    const char* p = bytes;
    const char* const end = bytes + size;
    while (p != end)
    {
        // A CR still waiting for its LF takes the byte-by-byte route, since next_byte must drop
        // that LF.
        if (state_ == mode::plain && !after_cr_)
        {
            // The common case: a run of ordinary bytes copied in one go, then a
            // separator.
            const char* const run = p;
            p = find_special(p, end);
            if (p != run)
            {
                const status s = data_bytes(run, p - run);
                if (s != status::proceed)
                    return s;
            }
            if (p == end)
                break;
            // Any other special byte (line end, quote, backslash) falls through to next_byte
            // below.
            if (*p == options_.separator)
            {
                ++p;
                line_has_bytes_ = true;
                const status s = end_field();
                if (s != status::proceed)
                    return s;
                continue;
            }
        }
        else if (state_ == mode::quoted && !after_cr_)
        {
            // Inside quotes only the closing quote and a CR (whose LF is dropped) are
            // special.
            const char* const run = p;
            while (p != end && *p != '"' && *p != '\r')
                ++p;
            if (p != run)
            {
                // Content after the opening quote clears the flag, so the next quote closes the
                // section without being stored.
                quote_just_opened_ = false;
                const status s = data_bytes(run, p - run);
                if (s != status::proceed)
                    return s;
            }
            if (p == end)
                break;
        }
        const status s = next_byte(*p++);
        if (s != status::proceed)
            return s;
        // Every line end passes through next_byte, so each line start is seen here;
        // consumed_bytes_ is an offset within this block, and a CR that ended the line may leave
        // its LF as the next byte, which after_line_end_cr reports.
        if (stopping_at_data_ && role_ == line_role::data && at_line_start())
        {
            consumed_bytes_ = p - bytes;
            return status::data_reached;
        }
    }
    return status::proceed;
}

log_tokenizer::status log_tokenizer::finish()
{
    // An open quoted section or escape would take the closing line end as data:
    // the unfinished field and the rest of its line are dropped.
    if (state_ == mode::quoted || state_ == mode::escaped)
    {
        storage_.drop_pending();
        return status::finished;
    }
    // A stream that ended with a line end leaves no further line to close.
    if (!line_has_bytes_)
        return status::finished;
    return end_line() == status::failed ? status::failed : status::finished;
}

log_tokenizer::status log_tokenizer::next_byte(char byte)
{
    // The LF right after any CR, in quotes too, is swallowed: a CRLF ends one line, and inside
    // quotes only its CR is stored.
    if (byte == '\n' && after_cr_)
    {
        after_cr_ = false;
        return status::proceed;
    }
    after_cr_ = byte == '\r';
    switch (state_)
    {
    case mode::skipping:
        return byte == '\r' || byte == '\n' ? end_line() : status::proceed;
    case mode::escaped:
        // An escape keeps the next byte literally, separator, quote and line end included.
        state_ = mode::plain;
        return data_bytes(&byte, 1);
    case mode::quoted:
        if (byte == '"')
        {
            state_ = mode::plain;
            // Two quotes in a row store one literal quote: a""b gives the field a"b, while "a"
            // gives a.
            return quote_just_opened_ ? data_bytes(&byte, 1) : status::proceed;
        }
        quote_just_opened_ = false;
        return data_bytes(&byte, 1);
    case mode::plain:
        break;
    }
    if (byte == options_.separator)
    {
        line_has_bytes_ = true;
        return end_field();
    }
    if (byte == '\r' || byte == '\n')
        return end_line();
    line_has_bytes_ = true;
    if (byte == '"')
    {
        state_ = mode::quoted;
        quote_just_opened_ = true;
        return status::proceed;
    }
    if (byte == '\\')
    {
        state_ = mode::escaped;
        return status::proceed;
    }
    return data_bytes(&byte, 1);
}

log_tokenizer::status log_tokenizer::end_line()
{
    // Blank lines and lines already in skipping mode store nothing more here.
    if (line_has_bytes_ && state_ != mode::skipping)
    {
        // A lone field on a data line of a log with more columns is no record:
        // storing it would shift every later record by one field.
        if (role_ == line_role::data && fields_on_line_ == 0 && columns_ > 1)
            storage_.drop_pending();
        else
            store_field();
        ++fields_on_line_;
        // Lenient short lines are padded with empty fields so records stay aligned: with columns_
        // 4 the line a,b gets two empty fields. A lone field (count 1) was dropped above and is
        // not padded.
        if (role_ == line_role::data && columns_ > 0 && fields_on_line_ != 1 && fields_on_line_ != columns_)
        {
            if (options_.strict)
                return fail(QStringLiteral("Column count low on line "), line_);
            for (; fields_on_line_ < columns_; ++fields_on_line_)
                storage_.add_field();
        }
        // Checked after the line's fields are stored and only for lines with bytes: with max_line
        // 10, the line counted 11 is stored, then finished ends the read.
        if (line_ > options_.max_line)
            return status::finished;
    }
    if (role_ == line_role::header)
    {
        if (fields_on_line_ == 0)
            return fail(QStringLiteral("Header is empty"));
        columns_ = int(fields_on_line_);
    }
    // Skipped, blank and header lines all count, so line_ is the file's line index used in error
    // texts.
    ++line_;
    start_line();
    return status::proceed;
}

log_tokenizer::status log_tokenizer::fail(const QString& text, qint64 at_line)
{
    failure_ = text;
    failed_line_ = at_line;
    errors_.append(at_line < 0 ? text : text + QString::number(at_line));
    return status::failed;
}

void log_tokenizer::start_line()
{
    // data_only_ wins over header_line and data_line, so a follow-on tokenizer treats its first
    // line as data.
    if (data_only_)
        role_ = line_role::data;
    else if (line_ == options_.header_line)
        role_ = line_role::header;
    else if (line_ >= options_.data_line)
        role_ = line_role::data;
    else
        role_ = line_role::skipped;
    fields_on_line_ = 0;
    line_has_bytes_ = false;
    state_ = mode::plain;
}

bool tokenize_stream(QIODevice& stream, log_tokenizer& tokenizer, parse_progress& progress,
                     QStringList& errors, qint64 block_size)
{
    QByteArray block(block_size, Qt::Uninitialized);
    qint64 total = 0;
    // A pipe is "at its end" whenever nothing is buffered yet: read it until it
    // gives nothing.
    while (stream.isSequential() || !stream.atEnd())
    {
        if (progress.was_cancelled())
        {
            errors.append(QStringLiteral("Operation was cancelled."));
            return false;
        }
        const qint64 size = stream.read(block.data(), block_size);
        if (size < 0)
        {
            errors.append(stream.errorString());
            return false;
        }
        if (size == 0)
            break;
        total += size;
        progress.set_bytes_read(total);
        // On finished and data_reached the rest of the stream is left unread and finish is not
        // called.
        switch (tokenizer.feed(block.constData(), size))
        {
        case log_tokenizer::status::failed:
            return false;
        case log_tokenizer::status::finished:
        case log_tokenizer::status::data_reached:
            return true;
        case log_tokenizer::status::proceed:
            break;
        }
    }
    // The stream ended by itself; finish closes a last line that lacks a line end.
    return tokenizer.finish() != log_tokenizer::status::failed;
}
