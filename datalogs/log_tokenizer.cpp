#include "datalogs/log_tokenizer.h"

#include "datalogs/log_storage.h"
#include "seams/budgets.h"

#include <QIODevice>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

log_tokenizer::log_tokenizer(const log_read_options& options, log_storage& storage, QStringList& errors)
    : options(options), storage(storage), errors(errors)
{
    for (const char c : {options.separator, '\r', '\n', '"', '\\'})
        special[uchar(c)] = true;
    start_line();
}

log_tokenizer::log_tokenizer(const log_read_options& options, log_storage& storage, QStringList& errors,
                             int columns, bool after_cr)
    : log_tokenizer(options, storage, errors)
{
    this->columns = columns;
    this->after_cr = after_cr;
    data_only = true;
    start_line();
}

const char* log_tokenizer::find_special(const char* p, const char* end) const
{
#ifdef __SSE2__
    // Sixteen bytes at a time while they last.
    const __m128i separator = _mm_set1_epi8(options.separator);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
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
    while (p != end && !special[uchar(*p)])
        ++p;
    return p;
}

Q_ALWAYS_INLINE void log_tokenizer::store_field()
{
    if (role == line_role::header)
        storage.add_header_field();
    else if (role == line_role::data)
        storage.add_field();
}

Q_ALWAYS_INLINE log_tokenizer::status log_tokenizer::data_bytes(const char* bytes, qsizetype size)
{
    line_has_bytes = true;
    if (role == line_role::skipped)
        return status::proceed;
    storage.append_pending(bytes, size);
    if (role == line_role::data && storage.pending_size() > budgets::data_field_chars)
        return fail(QStringLiteral("Max field size exceeded, probably wrong seperator or misplaced "
                                   "quotation mark "),
                    line);
    return status::proceed;
}

Q_ALWAYS_INLINE log_tokenizer::status log_tokenizer::end_field()
{
    store_field();
    ++fields_on_line;
    // A separator always opens one more field.
    if (role == line_role::header && fields_on_line >= budgets::log_columns)
        return fail(QStringLiteral("Too many columns on line "), line);
    if (role == line_role::data && columns > 0 && fields_on_line >= columns)
    {
        if (options.strict)
            return fail(QStringLiteral("Column count high on line "), line);
        state = mode::skipping;
    }
    return status::proceed;
}

log_tokenizer::status log_tokenizer::feed(const char* bytes, qsizetype size)
{
    const char* p = bytes;
    const char* const end = bytes + size;
    while (p != end)
    {
        if (state == mode::plain && !after_cr)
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
            if (*p == options.separator)
            {
                ++p;
                line_has_bytes = true;
                const status s = end_field();
                if (s != status::proceed)
                    return s;
                continue;
            }
        }
        else if (state == mode::quoted && !after_cr)
        {
            // Inside quotes only the closing quote and a CR (whose LF is dropped) are
            // special.
            const char* const run = p;
            while (p != end && *p != '"' && *p != '\r')
                ++p;
            if (p != run)
            {
                quote_just_opened = false;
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
        if (stopping_at_data && role == line_role::data && at_line_start())
        {
            consumed_bytes = p - bytes;
            return status::data_reached;
        }
    }
    return status::proceed;
}

log_tokenizer::status log_tokenizer::finish()
{
    // An open quoted section or escape would take the closing line end as data:
    // the unfinished field and the rest of its line are dropped.
    if (state == mode::quoted || state == mode::escaped)
    {
        storage.drop_pending();
        return status::finished;
    }
    if (!line_has_bytes)
        return status::finished;
    return end_line() == status::failed ? status::failed : status::finished;
}

log_tokenizer::status log_tokenizer::next_byte(char byte)
{
    if (byte == '\n' && after_cr)
    {
        after_cr = false;
        return status::proceed;
    }
    after_cr = byte == '\r';
    switch (state)
    {
    case mode::skipping:
        return byte == '\r' || byte == '\n' ? end_line() : status::proceed;
    case mode::escaped:
        state = mode::plain;
        return data_bytes(&byte, 1);
    case mode::quoted:
        if (byte == '"')
        {
            state = mode::plain;
            return quote_just_opened ? data_bytes(&byte, 1) : status::proceed;
        }
        quote_just_opened = false;
        return data_bytes(&byte, 1);
    case mode::plain:
        break;
    }
    if (byte == options.separator)
    {
        line_has_bytes = true;
        return end_field();
    }
    if (byte == '\r' || byte == '\n')
        return end_line();
    line_has_bytes = true;
    if (byte == '"')
    {
        state = mode::quoted;
        quote_just_opened = true;
        return status::proceed;
    }
    if (byte == '\\')
    {
        state = mode::escaped;
        return status::proceed;
    }
    return data_bytes(&byte, 1);
}

log_tokenizer::status log_tokenizer::end_line()
{
    if (line_has_bytes && state != mode::skipping)
    {
        // A lone field on a data line of a log with more columns is no record:
        // storing it would shift every later record by one field.
        if (role == line_role::data && fields_on_line == 0 && columns > 1)
            storage.drop_pending();
        else
            store_field();
        ++fields_on_line;
        if (role == line_role::data && columns > 0 && fields_on_line != 1 && fields_on_line != columns)
        {
            if (options.strict)
                return fail(QStringLiteral("Column count low on line "), line);
            for (; fields_on_line < columns; ++fields_on_line)
                storage.add_field();
        }
        if (line > options.max_line)
            return status::finished;
    }
    if (role == line_role::header)
    {
        if (fields_on_line == 0)
            return fail(QStringLiteral("Header is empty"));
        columns = int(fields_on_line);
    }
    ++line;
    start_line();
    return status::proceed;
}

log_tokenizer::status log_tokenizer::fail(const QString& text, qint64 at_line)
{
    failure = text;
    failed_line = at_line;
    errors.append(at_line < 0 ? text : text + QString::number(at_line));
    return status::failed;
}

void log_tokenizer::start_line()
{
    if (data_only)
        role = line_role::data;
    else if (line == options.header_line)
        role = line_role::header;
    else if (line >= options.data_line)
        role = line_role::data;
    else
        role = line_role::skipped;
    fields_on_line = 0;
    line_has_bytes = false;
    state = mode::plain;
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
    return tokenizer.finish() != log_tokenizer::status::failed;
}
