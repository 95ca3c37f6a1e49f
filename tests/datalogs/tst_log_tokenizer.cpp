/*
 * Tests the log tokenizer and the whole-file reader by turning log text into stored fields and
 * comparing a string rendering of them with expected text. `parse` and `parse_stream` feed bytes
 * through `tokenize_stream` into a `log_tokenizer` and one `log_storage`, which `keep_run` hands
 * to `log_fields`. `read_file` goes through `read_log` with a chosen thread count and piece size.
 * `describe` and `fingerprint` render results, and `compare_roads` checks that reading a file in
 * pieces on several threads renders exactly as reading it as one stream does. Small progress and
 * device fakes drive cancellation, read errors, pipes and allocation failure.
 */
#include "datalogs/field_number.h"
#include "datalogs/log_fields.h"
#include "datalogs/log_reader.h"
#include "datalogs/log_storage.h"
#include "datalogs/log_tokenizer.h"

#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

// Registering the options type lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(log_read_options)

namespace
{
// A progress sink for runs that must go to the end: it never cancels and drops every byte count.
class never_cancel : public parse_progress
{
public:
    bool was_cancelled() override { return false; }
    void set_bytes_read(qint64) override {}
};

// What one read yields. ok stays false until a read sets it, and columns stays -1 when no header
// was reached, which `describe` prints as "no columns".
struct parse_result
{
    bool ok = false;
    QStringList errors;
    int columns = -1;
    log_fields fields;
};

// The stored fields of one tokenizer's run, with their numbers read as the
// loader does.
void keep_run(parse_result& result, std::unique_ptr<log_storage> storage, bool boolean_translation)
{
    // `log_fields` takes a list of runs, so the single storage is wrapped in a list of one.
    std::vector<std::unique_ptr<log_storage>> runs;
    runs.push_back(std::move(storage));
    result.fields.set_runs(std::move(runs));
    // The guard keeps the division below from running on 0 or -1 columns. The row count truncates:
    // 7 fields over 3 columns give 2 rows to convert.
    if (result.ok && result.columns > 0)
        result.fields.convert(result.columns, int(result.fields.field_count() / result.columns),
                              boolean_translation);
}

// The tokenizer writes into the storage and appends to result.errors while it runs. The column
// count is read only after the stream is done.
parse_result parse_stream(QIODevice& stream, const log_read_options& options, qint64 block_size,
                          bool boolean_translation = false)
{
    parse_result result;
    auto storage = std::make_unique<log_storage>();
    log_tokenizer tokenizer(options, *storage, result.errors);
    never_cancel progress;
    // block_size is passed on to `tokenize_stream` together with the stream; the tests vary it (1,
    // 7, 4096) so that the same text is cut at different offsets.
    result.ok = tokenize_stream(stream, tokenizer, progress, result.errors, block_size);
    result.columns = tokenizer.column_count();
    keep_run(result, std::move(storage), boolean_translation);
    return result;
}

// Wraps in-memory text in a read-only QBuffer so it takes the same stream path as a device.
parse_result parse(const QByteArray& text, const log_read_options& options, qint64 block_size,
                   bool boolean_translation = false)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return parse_stream(buffer, options, block_size, boolean_translation);
}

// The whole read of a file as the loader does it; `pieces` of about
// `piece_bytes` over `threads` threads, or one stream for one thread.
parse_result read_file(const QString& path, const log_read_options& options, bool boolean_translation,
                       int threads, qint64 piece_bytes, parse_progress& progress)
{
    parse_result result;
    QFile file(path);
    // A file that cannot be opened stops the whole test binary, not just the current test.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    log_read_tuning tuning;
    tuning.threads = threads;
    // min_parallel_bytes is zeroed and chunk_bytes is set from the caller. `compare_roads` uses
    // this to get pieces as small as one byte from a short file.
    tuning.min_parallel_bytes = 0;
    tuning.chunk_bytes = piece_bytes;
    result.ok = read_log(file, file.size(), options, boolean_translation, progress, result.errors,
                         result.fields, result.columns, tuning);
    return result;
}

parse_result read_file(const QString& path, const log_read_options& options, bool boolean_translation,
                       int threads, qint64 piece_bytes)
{
    // The same read with a progress that never cancels.
    never_cancel progress;
    return read_file(path, options, boolean_translation, threads, piece_bytes, progress);
}

// Declared ahead because `compare_roads` needs it before its definition.
QString fingerprint(const parse_result& result);

// The same log read as one stream and, on several threads, in pieces of a few
// sizes (down to one byte, so that every cut falls inside quotes, escapes and
// CR LF pairs).
void compare_roads(const QByteArray& text, const log_read_options& options, bool boolean_translation = false)
{
    // The temporary directory and the file in it go away when the function returns. The file is
    // closed before it is read, so all written bytes are on disk.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    // The reference rendering comes from one thread with piece size 0.
    const QString one_stream = fingerprint(read_file(path, options, boolean_translation, 1, 0));
    for (const qint64 piece_bytes : {1, 5, 64, 1000})
    {
        const QString pieces = fingerprint(read_file(path, options, boolean_translation, 4, piece_bytes));
        // On a mismatch the message shows the piece size and the first 600 characters of each
        // rendering.
        QVERIFY2(pieces == one_stream, qPrintable(QStringLiteral("pieces of %1 bytes:\n%2\none stream:\n%3")
                                                      .arg(piece_bytes)
                                                      .arg(pieces.left(600), one_stream.left(600))));
    }
}

// Spells CR, LF and TAB as backslash sequences so that expected strings stay on one line. A field
// "x", LF, "y" prints as x\ny. A backslash is left as it is.
QString visible(QString text)
{
    return text.replace('\r', QLatin1String("\\r"))
        .replace('\n', QLatin1String("\\n"))
        .replace('\t', QLatin1String("\\t"));
}

// "header|fields / record|fields / ...", the last chunk short when the fields
// do not fill it; "error: ..." or "no columns" otherwise.
QString describe(const parse_result& result)
{
    // All errors are joined with " ; ", so an expected string must list every error in order.
    if (!result.ok)
        return QStringLiteral("error: ") + result.errors.join(QLatin1String(" ; "));
    if (result.columns < 0)
        return QStringLiteral("no columns");
    QStringList header;
    for (const QString& name : result.fields.header())
        header.append(visible(name));
    QStringList parts{header.join('|')};
    // Fields hold data only; the header is kept apart. With 5 fields and 2 columns the records
    // start at 0, 2 and 4, and `std::min` cuts the last one to a single field.
    const qsizetype count = result.fields.field_count();
    for (qsizetype start = 0; start < count; start += result.columns)
    {
        QStringList record;
        for (qsizetype field = start; field < std::min<qsizetype>(count, start + result.columns); ++field)
            record.append(visible(result.fields.text(field)));
        parts.append(record.join('|'));
    }
    return parts.join(QLatin1String(" / "));
}

// Texts of everything stored, numbers (bit for bit) and widths of the records,
// and the errors.
QString fingerprint(const parse_result& result)
{
    // The fields are copied bit for bit into integers, so -0 and 0 differ and NaN compares equal
    // to itself. A plain == on doubles would do neither.
    QString print = describe(result) + QLatin1String(" #");
    for (const QList<double>& column : result.fields.column_values())
    {
        for (const double value : column)
        {
            quint64 bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            print += ' ' + QString::number(bits, 16);
        }
        print += QLatin1String(" /");
    }
    // Column widths are appended last, so a change in them alone also changes the fingerprint.
    for (const int width : result.fields.column_widths())
        print += ' ' + QString::number(width);
    return print;
}

// Values are held column first, then row.
double number_at(const parse_result& result, int row, int col)
{
    return result.fields.column_values().at(col).at(row);
}

// The option builders start from the defaults and change one or two settings.
log_read_options with_lines(int header_line, int data_line)
{
    log_read_options options;
    options.header_line = header_line;
    options.data_line = data_line;
    return options;
}

log_read_options lenient()
{
    log_read_options options;
    options.strict = false;
    return options;
}

log_read_options tabs()
{
    log_read_options options;
    options.separator = '\t';
    return options;
}

log_read_options max_line(int line, bool strict = true)
{
    log_read_options options;
    options.max_line = line;
    options.strict = strict;
    return options;
}

// Counts the cancel questions and answers yes at the given one (0 = never).
class counting_progress : public parse_progress
{
public:
    // The first call raises asked to 1, so a cancel_at of 0 never matches. Otherwise was_cancelled
    // answers true only on call number cancel_at. totals keeps every byte count in order of
    // arrival.
    explicit counting_progress(int cancel_at) : cancel_at(cancel_at) {}
    bool was_cancelled() override { return ++asked == cancel_at; }
    void set_bytes_read(qint64 total) override { totals.append(total); }

    int cancel_at;
    int asked = 0;
    QList<qint64> totals;
};

// A pipe: nothing is buffered before the first read.
class pipe_device : public QIODevice
{
public:
    explicit pipe_device(const QByteArray& data) : data_(data) {}
    // A sequential device with nothing buffered reports atEnd() as true before its first read,
    // which the pipe test relies on.
    bool isSequential() const override { return true; }

protected:
    // Hands out the front of the data and removes it, so once the data is drained each read
    // returns 0.
    qint64 readData(char* out, qint64 max_size) override
    {
        const qint64 size = std::min(max_size, qint64(data_.size()));
        std::memcpy(out, data_.constData(), size_t(size));
        data_.remove(0, size);
        return size;
    }
    // Writes are refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
};

// Fails as an allocation does once memory runs out.
class memory_gone : public parse_progress
{
public:
    bool was_cancelled() override { return false; }
    // The first progress report throws, so the failure arises inside the read itself.
    void set_bytes_read(qint64) override { throw std::bad_alloc(); }
};

class failing_device : public QIODevice
{
public:
    // Every read returns min(max_size, read_result_). A negative value fails with an error string,
    // 0 gives nothing, and a positive value gives that many 'x' bytes. Since the position never
    // reaches 100 with 0 or a negative value, the stream never signals its end.
    explicit failing_device(qint64 read_result) : read_result_(read_result) {}
    qint64 size() const override { return 100; } // never reached: the stream is never at its end

protected:
    qint64 readData(char* data, qint64 max_size) override
    {
        if (read_result_ < 0)
            setErrorString(QStringLiteral("disk on fire"));
        if (read_result_ > 0)
            std::memset(data, 'x', std::min(max_size, read_result_));
        return std::min(max_size, read_result_);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 read_result_;
};
} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class tst_log_tokenizer : public QObject
{
    Q_OBJECT

private slots:
    void tokenize_data();
    void tokenize();
    void file_of_one_block_keeps_last_field();
    void state_crosses_block_edges();
    void random_blocks_give_the_same_log_data();
    void random_blocks_give_the_same_log();
    void field_values_data();
    void field_values();
    void fast_numbers_match_framework();
    void cancel_is_asked_before_each_block();
    void read_error_fails_once();
    void reads_a_pipe_to_its_end();
    void pieces_keep_the_first_error_data();
    void pieces_keep_the_first_error();
    void pieces_read_real_logs_data();
    void pieces_read_real_logs();
    void pieces_cancel_and_progress_grows();
    void numbers_that_cannot_be_had_are_refused();
    void running_out_of_memory_fails_the_read_data();
    void running_out_of_memory_fails_the_read();
};

void tst_log_tokenizer::tokenize_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<log_read_options>("options");
    QTest::addColumn<QString>("expected");

    const log_read_options plain;
    // 1024 bytes is the largest data field accepted, as the rows for 1024 and 1025 show.
    const QByteArray max_field(1024, 'x');

    // Line ends
    QTest::newRow("lf") << QByteArray("a,b\n1,2\n3,4\n") << plain << "a|b / 1|2 / 3|4";
    QTest::newRow("crlf") << QByteArray("a,b\r\n1,2\r\n3,4\r\n") << plain << "a|b / 1|2 / 3|4";
    QTest::newRow("cr") << QByteArray("a,b\r1,2\r3,4\r") << plain << "a|b / 1|2 / 3|4";
    QTest::newRow("no last line end") << QByteArray("a,b\n1,2\n3,4") << plain << "a|b / 1|2 / 3|4";
    QTest::newRow("empty lines store nothing")
        << QByteArray("a,b\n\n1,2\r\n\r\n3,4\r\r\n\n") << plain << "a|b / 1|2 / 3|4";
    QTest::newRow("empty lines count as lines")
        << QByteArray("\n\r\na,b\r\r1,2\n") << with_lines(2, 4) << "a|b / 1|2";
    QTest::newRow("lf cr is two line ends") << QByteArray("h\n\r1\n") << with_lines(0, 2) << "h / 1";

    // The other separator is data; nothing is trimmed
    QTest::newRow("tab is data with comma") << QByteArray("a,b\n1\t2, 3 \n") << plain << "a|b / 1\\t2| 3 ";
    QTest::newRow("comma is data with tab") << QByteArray("a\tb\n1,2\t3\n") << tabs() << "a|b / 1,2|3";

    // Quotes
    QTest::newRow("quoted separator")
        << QByteArray("h1,h2,h3\na,\"b,c\",d\n") << plain << "h1|h2|h3 / a|b,c|d";
    QTest::newRow("quoted line end is data")
        << QByteArray("h1,h2\n\"x\ny\",2\n3,4\n") << plain << "h1|h2 / x\\ny|2 / 3|4";
    QTest::newRow("quoted line end is no line")
        << QByteArray("h1,h2\n\"skip\nskip\",z\n1,2\n") << with_lines(0, 2) << "h1|h2 / 1|2";
    QTest::newRow("quoted cr lf keeps cr") << QByteArray("h\n\"a\r\nb\"\n") << plain << "h / a\\rb";
    QTest::newRow("two quotes store one") << QByteArray("h\n\"\"\n") << plain << "h / \"";
    QTest::newRow("x two quotes y") << QByteArray("h\nx\"\"y\n") << plain << "h / x\"y";
    QTest::newRow("quote x quote quote y quote") << QByteArray("h\n\"x\"\"y\"\n") << plain << "h / xy";
    QTest::newRow("quoted part inside a field") << QByteArray("h\nab\"c,d\"e\n") << plain << "h / abc,de";
    QTest::newRow("quoted header") << QByteArray("\"T,ime\",\"x\"\n1,2\n") << plain << "T,ime|x / 1|2";

    // Escapes
    QTest::newRow("escaped separator") << QByteArray("a,b\n1\\,2,3\n") << plain << "a|b / 1,2|3";
    QTest::newRow("escaped quote") << QByteArray("a,b\n\\\"x,3\n") << plain << "a|b / \"x|3";
    QTest::newRow("escaped backslash") << QByteArray("a,b\n\\\\,3\n") << plain << "a|b / \\|3";
    QTest::newRow("escaped lf") << QByteArray("a,b\n1\\\n2,3\n") << plain << "a|b / 1\\n2|3";
    // A backslash before CR keeps the CR as data, and the LF after it is swallowed rather than
    // ending the line.
    QTest::newRow("escaped cr drops its lf") << QByteArray("a,b\n1\\\r\n2,3\n") << plain << "a|b / 1\\r2|3";
    QTest::newRow("backslash in quotes is data")
        << QByteArray("a,b\n\"1\\2\",3\n") << plain << "a|b / 1\\2|3";

    // Field size
    QTest::newRow("data field of 1024")
        << QByteArray("h,g\n" + max_field + ",1\n") << plain << "h|g / " + QString(max_field) + "|1";
    QTest::newRow("data field of 1025") << QByteArray("h,g\n1,2\n" + max_field + "y,1\n") << plain
                                        << "error: Max field size exceeded, probably wrong seperator or "
                                           "misplaced quotation mark 2";
    // The enclosing quote characters do not count toward the 1024 bytes.
    QTest::newRow("quotes do not count")
        << QByteArray("h\n\"" + max_field + "\"\n") << plain << "h / " + QString(max_field);
    // The limit applies to data fields only; a long header field and a long field on a skipped
    // line both pass.
    QTest::newRow("header field of 2000")
        << QByteArray(QByteArray(2000, 'n') + "\n1\n") << plain << QString(2000, 'n') + " / 1";
    QTest::newRow("skipped field of 2000")
        << QByteArray("h\n" + QByteArray(2000, 's') + "\n1\n") << with_lines(0, 2) << "h / 1";

    // Column counts
    QTest::newRow("strict high") << QByteArray("a,b,c\n1,2,3\n4,5,6\n7,8,9,10\n") << plain
                                 << "error: Column count high on line 3";
    // A trailing separator opens a third, empty field, which is one too many.
    QTest::newRow("strict trailing separator is high")
        << QByteArray("a,b\n1,2,\n") << plain << "error: Column count high on line 1";
    QTest::newRow("strict low") << QByteArray("a,b,c\n1,2,3\n4,5,6\n7,8\n") << plain
                                << "error: Column count low on line 3";
    // The last line is checked even without a line end.
    QTest::newRow("strict low last line")
        << QByteArray("a,b,c\n1,2,3\n7,8") << plain << "error: Column count low on line 2";
    // A line with a single field is skipped rather than counted as low, except in a one-column
    // log, where it is a full record.
    QTest::newRow("single field is no record")
        << QByteArray("a,b,c\n1,2,3\n7\n4,5,6\n") << plain << "a|b|c / 1|2|3 / 4|5|6";
    QTest::newRow("single field in one column log") << QByteArray("a\n1\n2\n") << plain << "a / 1 / 2";
    QTest::newRow("lenient high") << QByteArray("a,b,c\n1,2,3,4,5\n6,7,8\n") << lenient()
                                  << "a|b|c / 1|2|3 / 6|7|8";
    // Once the columns are filled, the surplus is skipped with no quote or escape handling. The
    // stray quote and backslash therefore neither open a quote nor join the next line.
    QTest::newRow("lenient surplus ignores quotes and escapes")
        << QByteArray("a,b,c\n1,2,3,\"x\\\n9,8,7\n") << lenient() << "a|b|c / 1|2|3 / 9|8|7";
    // A short line is padded with empty fields in lenient mode.
    QTest::newRow("lenient low") << QByteArray("a,b,c\n1,2\n3,4,5\n") << lenient() << "a|b|c / 1|2| / 3|4|5";
    QTest::newRow("lenient single field is no record")
        << QByteArray("a,b,c\n1\n3,4,5\n") << lenient() << "a|b|c / 3|4|5";
    // A trailing header separator adds an empty third column name, and the data then fills three
    // columns.
    QTest::newRow("trailing header separator") << QByteArray("a,b,\n1,2,3\n") << plain << "a|b| / 1|2|3";
    QTest::newRow("separators only") << QByteArray(",\n1,2\n") << plain << "| / 1|2";
    // 65535 commas make 65536 columns, which is accepted. The next row, with one more comma,
    // fails.
    QTest::newRow("header of 65536 columns")
        << QByteArray(QByteArray(65535, ',') + "\n") << plain << QString(65535, '|');
    QTest::newRow("header of 65537 columns") << QByteArray("pre\n" + QByteArray(65536, ',') + "\n")
                                             << with_lines(1, 2) << "error: Too many columns on line 1";
    // Commas on lines before the header do not count toward the column limit.
    QTest::newRow("separators before the header are not counted")
        << QByteArray(QByteArray(70000, ',') + "\nh\n1\n") << with_lines(1, 2) << "h / 1";

    // Line roles
    QTest::newRow("header empty") << QByteArray("\n1,2\n") << plain << "error: Header is empty";
    QTest::newRow("preamble and gap skipped")
        << QByteArray("junk,\"quoted\nline\"\nmore junk\nt,x\nunits,u,v,w\n1,2\n") << with_lines(2, 4)
        << "t|x / 1|2";
    QTest::newRow("header never reached") << QByteArray("x\ny\n") << with_lines(5, 6) << "no columns";
    QTest::newRow("empty file") << QByteArray() << plain << "no columns";
    QTest::newRow("header only") << QByteArray("a,b\n") << plain << "a|b";

    // Max line: the data lines up to max line + 1 are stored
    QTest::newRow("max line") << QByteArray("h\n1\n2\n3\n4\n5\n") << max_line(2) << "h / 1 / 2 / 3";
    QTest::newRow("max line passes empty lines")
        << QByteArray("h\n1\n2\n\n\n4\n5\n") << max_line(2) << "h / 1 / 2 / 4";
    QTest::newRow("max line passes skipped surplus")
        << QByteArray("a,b\n1,2\n3,4,5\n6,7\n8,9\n") << max_line(1, false) << "a|b / 1|2 / 3|4 / 6|7";

    // End of file
    QTest::newRow("unterminated quote drops the last record")
        << QByteArray("a,b\n1,2\n3,\"4\n") << plain << "a|b / 1|2 / 3";
    // A backslash as the last byte leaves its field unfinished, so the field is dropped.
    QTest::newRow("escape at the end drops the last field")
        << QByteArray("a,b\n1,2\n3,4\\") << plain << "a|b / 1|2 / 3";
    QTest::newRow("cr at the end") << QByteArray("a,b\r1,2\r") << plain << "a|b / 1|2";
}

void tst_log_tokenizer::tokenize()
{
    QFETCH(QByteArray, text);
    QFETCH(log_read_options, options);
    QFETCH(QString, expected);

    // The same text is read in one block, one byte at a time and in blocks of 7, then checked on
    // the threaded path; all must render alike.
    QCOMPARE(describe(parse(text, options, 4096)), expected);
    QCOMPARE(describe(parse(text, options, 1)), expected);
    QCOMPARE(describe(parse(text, options, 7)), expected);
    compare_roads(text, options);
}

void tst_log_tokenizer::file_of_one_block_keeps_last_field()
{
    // The header takes 4 bytes and each record 8, so the loop stops at 4092. One '7' plus ",99"
    // then brings the text to exactly 4096 bytes, with no final line end.
    QByteArray text("h,g\n");
    while (text.size() < 4096 - 8)
        text += "1.5,2.5\n";
    text += QByteArray(4096 - text.size() - 3, '7') + ",99";
    QCOMPARE(text.size(), 4096);

    const parse_result result = parse(text, log_read_options(), 4096);
    QVERIFY(result.ok);
    // An even count means the unterminated last record kept both of its fields, and its second
    // value must read as 99.
    QCOMPARE(result.fields.field_count() % 2, 0);
    QCOMPARE(number_at(result, int(result.fields.field_count() / 2) - 1, 1), 99.0);
}

void tst_log_tokenizer::state_crosses_block_edges()
{
    // Records "1,2" and one of the right length so that the next byte written is
    // at `position`.
    auto pad_to = [](QByteArray& text, qsizetype position)
    {
        // Adds "1,2" records until at most 1000 bytes are left, then one record of '7's sized to
        // end just before `position`. From 4 bytes toward 4092: 772 short records reach 3092, then
        // 997 '7's and ",2\n" reach 4092.
        while (position - text.size() > 1000)
            text += "1,2\n";
        text += QByteArray(position - text.size() - 3, '7') + ",2\n";
    };
    QByteArray text("h,g\n");
    pad_to(text, 4092);
    text += "3,4\r\n"; // CR at 4095, LF at 4096
    pad_to(text, 8189);
    text += "5,\"\"\n"; // the quote pair at 8191 and 8192
    pad_to(text, 12286);
    text += "6\\,7,8\n"; // the escape at 12287, the escaped separator at 12288
    pad_to(text, 16381);
    text += "\"x\"\"y\",9\n"; // the closing and opening quotes at 16383 and 16384
    // The CR is the last byte of the first 4096-byte block, so the CR LF pair is split across
    // blocks.
    QCOMPARE(text.indexOf('\r'), 4095);

    const QString records = describe(parse(text, log_read_options(), 4096));
    QVERIFY(records.contains(" / 3|4 / "));
    QVERIFY(records.contains(" / 5|\" / "));
    QVERIFY(records.contains(" / 6,7|8 / "));
    QVERIFY(records.endsWith(" / xy|9"));
    // Every data line adds one " / " and the header line adds none, so the counts differ by one;
    // the text holds no other '/'.
    QCOMPARE(records.count('/'), text.count('\n') - 1);
}

void tst_log_tokenizer::random_blocks_give_the_same_log_data()
{
    QTest::addColumn<bool>("strict");
    QTest::addColumn<char>("separator");
    QTest::newRow("lenient comma") << false << ',';
    QTest::newRow("lenient tab") << false << '\t';
    QTest::newRow("strict comma") << true << ',';
}

void tst_log_tokenizer::random_blocks_give_the_same_log()
{
    QFETCH(bool, strict);
    QFETCH(char, separator);

    // Mostly short numeric fields, with every byte that changes the state mixed
    // in, so that quotes, escapes and CR LF pairs fall on block edges at every
    // offset.
    const QByteArray common("0123456789.-");
    const QByteArray rare("\"\\\r\n\r\n,\t aON");
    // A fixed seed makes every run produce the same texts.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 40; ++round)
    {
        QByteArray text;
        const int size = random.bounded(1, 12000);
        while (text.size() < size)
        {
            // About 70% digits or sign and point, 15% separator, 7% LF and 8% of the rarer bytes
            // that change the tokenizer state.
            const quint32 pick = random.bounded(100);
            if (pick < 70)
                text += common.at(random.bounded(int(common.size())));
            else if (pick < 85)
                text += separator;
            else if (pick < 92)
                text += '\n';
            else
                text += rare.at(random.bounded(int(rare.size())));
        }
        log_read_options options;
        options.strict = strict;
        options.separator = separator;
        options.header_line = random.bounded(3);
        options.data_line = options.header_line + 1 + random.bounded(2);
        const bool translate = random.bounded(2) == 1;

        const QString whole = fingerprint(parse(text, options, 4096, translate));
        QCOMPARE(fingerprint(parse(text, options, 1, translate)), whole);
        QCOMPARE(fingerprint(parse(text, options, 7, translate)), whole);
        // 4095 moves every block edge one byte before the 4096 cut.
        QCOMPARE(fingerprint(parse(text, options, 4095, translate)), whole);
        compare_roads(text, options, translate);
        // One failing round is enough; stopping keeps the output from filling with repeats of it.
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_log_tokenizer::field_values_data()
{
    // Each field is read as the first column of a one-record log, and its number is compared with
    // the expected one. Text that is not a number gives 0, and with translation on, the words
    // shown give 1 or 0.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("translate");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal") << QByteArray("12.5") << true << 12.5;
    QTest::newRow("negative exponent") << QByteArray("-1.25e-3") << false << -0.00125;
    QTest::newRow("plus sign") << QByteArray("+7") << false << 7.0;
    QTest::newRow("blanks around") << QByteArray(" 7 ") << false << 7.0;
    // The escape makes the field read "1,5", which is not a number.
    QTest::newRow("decimal comma is no number") << QByteArray("1\\,5") << false << 0.0;
    QTest::newRow("hex is no number") << QByteArray("0x10") << false << 0.0;
    QTest::newRow("clock text") << QByteArray("05:14:12.051") << true << 0.0;
    QTest::newRow("on") << QByteArray("on") << true << 1.0;
    QTest::newRow("Yes") << QByteArray("Yes") << true << 1.0;
    QTest::newRow("TRUE") << QByteArray("TRUE") << true << 1.0;
    QTest::newRow("running") << QByteArray("running") << true << 1.0;
    QTest::newRow("FALSE") << QByteArray("FALSE") << true << 0.0;
    QTest::newRow("off") << QByteArray("off") << true << 0.0;
    QTest::newRow("empty") << QByteArray("") << true << 0.0;
    QTest::newRow("word with blank") << QByteArray("on ") << true << 0.0;
    QTest::newRow("longer word") << QByteArray("online") << true << 0.0;
    QTest::newRow("on untranslated") << QByteArray("on") << false << 0.0;
    // The tokenizer removes the quotes, so the word is read as ok.
    QTest::newRow("quoted word") << QByteArray("\"ok\"") << true << 1.0;
}

void tst_log_tokenizer::field_values()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, translate);
    QFETCH(double, expected);

    const parse_result result = parse("h,g\n" + field + ",1\n", log_read_options(), 4096, translate);
    QVERIFY(result.ok);
    QCOMPARE(result.fields.field_count(), 2);
    QCOMPARE(number_at(result, 0, 0), expected);
}

void tst_log_tokenizer::fast_numbers_match_framework()
{
    auto framework = [](const QByteArray& text)
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? value : 0.0;
    };
    // Compares bit patterns, so -0 differs from 0, and treats any two NaNs as equal.
    auto same = [](double a, double b)
    { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); };

    // Edge cases: bare signs and points, empty exponents, overflow and underflow, subnormals,
    // values either side of the smallest normal and largest finite double, inf and nan spellings,
    // and blanks.
    QList<QByteArray> samples{"0",
                              "-0",
                              "007",
                              "1.",
                              ".5",
                              "+.5",
                              "-.5e1",
                              "1e",
                              "1e+",
                              "e5",
                              ".",
                              "-",
                              "+",
                              "+-1",
                              "--1",
                              "1..2",
                              "1e5.5",
                              "1e400",
                              "-1e400",
                              "1e-400",
                              "4.9e-324",
                              "1e-310",
                              "2.2250738585072011e-308",
                              "2.2250738585072014e-308",
                              "1.7976931348623157e308",
                              "1.7976931348623159e308",
                              "inf",
                              "-inf",
                              "nan",
                              "NaN",
                              " 1",
                              "1 ",
                              "\t1",
                              "1e-5",
                              "00.000e-00",
                              "123456789012345678901234567890",
                              "0.1000000000000000055511151231257827"};
    QRandomGenerator random(7);
    // Digits 0 to 8 appear twice in the alphabet, so random strings lean toward digits.
    const QByteArray alphabet("0123456789012345678.eE+- ");
    for (int i = 0; i < 100000; ++i)
    {
        QByteArray text;
        for (int n = random.bounded(1, 14); n > 0; --n)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        samples.append(text);
    }
    const char* const formats[] = {"%.17g", "%g", "%.3f", "%.10e", "%.1f"};
    for (int i = 0; i < 100000; ++i)
    {
        const quint64 bits = random.generate64();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        // Odd rounds use raw random bits, so any double including NaN and infinity can occur. Even
        // rounds use a scaled uniform value minus 1000.
        if (i % 2 == 0)
            value = random.generateDouble() * std::pow(10.0, random.bounded(-8, 12)) - 1000.0;
        samples.append(QString::asprintf(formats[i % 5], value).toLatin1());
    }

    int fast = 0;
    for (const QByteArray& text : samples)
    {
        double value = 0.0;
        // plain_decimal_number may decline a text; when it accepts one, its value must match the
        // reference.
        if (plain_decimal_number(text.constData(), text.size(), &value))
        {
            ++fast;
            QVERIFY2(same(value, framework(text)), text.constData());
        }
        QVERIFY2(same(field_number(text.constData(), text.size(), false), framework(text)), text.constData());
    }
    // The fast path must accept more than half of the samples.
    QVERIFY2(fast > samples.size() / 2, "the fast path must carry plain decimals");
}

void tst_log_tokenizer::cancel_is_asked_before_each_block()
{
    const QByteArray text("h\n1\n2\n3\n");
    log_storage storage;
    QStringList errors;
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    log_tokenizer tokenizer(log_read_options(), storage, errors);
    counting_progress run_through(0);
    // 8 bytes in blocks of 3 arrive as 3, 3 and 2, so there are three questions and totals of 3, 6
    // and 8.
    QVERIFY(tokenize_stream(buffer, tokenizer, run_through, errors, 3));
    QCOMPARE(run_through.asked, 3);
    QCOMPARE(run_through.totals, (QList<qint64>{3, 6, 8}));

    for (int cancel_at = 1; cancel_at <= 3; ++cancel_at)
    {
        log_storage cancelled_storage;
        QStringList cancelled_errors;
        // Rewinding lets the same buffer serve each cancelled run.
        buffer.seek(0);
        log_tokenizer cancelled(log_read_options(), cancelled_storage, cancelled_errors);
        counting_progress progress(cancel_at);
        QVERIFY(!tokenize_stream(buffer, cancelled, progress, cancelled_errors, 3));
        QCOMPARE(cancelled_errors, QStringList{"Operation was cancelled."});
        // A yes on question k comes before block k is read, so only k - 1 totals were reported.
        QCOMPARE(progress.totals.size(), cancel_at - 1);
    }
}

void tst_log_tokenizer::read_error_fails_once()
{
    log_storage storage;
    QStringList errors;
    failing_device broken(-1);
    broken.open(QIODevice::ReadOnly);
    log_tokenizer tokenizer(log_read_options(), storage, errors);
    counting_progress progress(0);
    // A failed read ends the run with the device's error string as the single error.
    QVERIFY(!tokenize_stream(broken, tokenizer, progress, errors));
    QCOMPARE(errors, QStringList{"disk on fire"});

    // A stream that says it is not at its end but gives nothing must not spin.
    failing_device empty(0);
    empty.open(QIODevice::ReadOnly);
    QStringList empty_errors;
    log_tokenizer empty_tokenizer(log_read_options(), storage, empty_errors);
    // Reads that return nothing must end the run without error. With nothing read, no header was
    // reached and the column count stays -1.
    QVERIFY(tokenize_stream(empty, empty_tokenizer, progress, empty_errors));
    QCOMPARE(empty_tokenizer.column_count(), -1);
}

void tst_log_tokenizer::reads_a_pipe_to_its_end()
{
    pipe_device pipe(QByteArray("a,b\n1,2\n3,4\n"));
    pipe.open(QIODevice::ReadOnly);
    // The pipe reports its end before any read, yet the parse must still read every byte.
    QVERIFY(pipe.atEnd());
    QCOMPARE(describe(parse_stream(pipe, log_read_options(), 5)), "a|b / 1|2 / 3|4");
}

void tst_log_tokenizer::pieces_keep_the_first_error_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("first_error");

    QByteArray records("t,x,y\n");
    for (int i = 0; i < 300; ++i)
        records += QByteArray::number(i) + ",1.5,-2\n";
    QByteArray late = records;
    late += "1,2,3,4\n" + records.mid(6) + "1,2\n"; // high on line 301, low on line 602
    QByteArray quoted = records;
    quoted += "\"long\n" + QByteArray(1000, 'q') + "\nquote\",2,3\n" + records.mid(6) + "7,8\n";
    QByteArray escaped = records;
    escaped += "a\\\nb,2,3\n" + records.mid(6) + "1,2,3,4\n";

    QTest::newRow("strict: the earlier of two errors") << late << true << "Column count high on line 301";
    QTest::newRow("lenient: no error") << late << false << QString();
    QTest::newRow("quoted line ends across pieces, error after them")
        << quoted << true << "Column count low on line 602";
    QTest::newRow("escaped line end, error after it") << escaped << true << "Column count high on line 602";
    // An unterminated quote at the end drops the record without an error.
    QTest::newRow("ends inside a quote") << QByteArray(records + "1,\"2\n3,4\n5,6") << true << QString();
    QTest::newRow("cr lf and cr line ends")
        << QByteArray(records).replace("\n", "\r\n") + QByteArray(records.mid(6)).replace("\n", "\r") << true
        << QString();
}

void tst_log_tokenizer::pieces_keep_the_first_error()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, strict);
    QFETCH(QString, first_error);

    log_read_options options;
    options.strict = strict;
    const parse_result one_stream = parse(text, options, 4096);
    // With no errors, value(0) gives an empty QString, which matches the QString() rows.
    QCOMPARE(one_stream.errors.value(0), first_error);
    compare_roads(text, options);
}

void tst_log_tokenizer::pieces_read_real_logs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<log_read_options>("options");

    log_read_options msl = with_lines(3, 5);
    msl.separator = '\t';
    QTest::newRow("speeduino") << "speeduino_ts_2026-06-27_15.56.58.head.msl" << msl;
    QTest::newRow("mhd") << "mhd_n55_pull.head.csv" << with_lines(4, 5);
    QTest::newRow("zeitronix") << "zeitronix_zt2_open_loop_v2.head.csv" << with_lines(3, 4);
}

void tst_log_tokenizer::pieces_read_real_logs()
{
    QFETCH(QString, file);
    QFETCH(log_read_options, options);
    const QString path = QStringLiteral(KORVANE_REALDATA_DIR "/logs/") + file;
    // The sample logs sit in a directory set at build time, and the test is skipped when they are
    // absent.
    if (!QFileInfo::exists(path))
        QSKIP("the real-world sample logs are not present");

    for (const bool strict : {true, false})
    {
        options.strict = strict;
        const QString one_stream = fingerprint(read_file(path, options, true, 1, 0));
        // More than ten records, so the comparison covers real content.
        QVERIFY(one_stream.count(" / ") > 10);
        for (const qint64 piece_bytes : {1, 100, 1000})
            QCOMPARE(fingerprint(read_file(path, options, true, 3, piece_bytes)), one_stream);
    }
}

void tst_log_tokenizer::pieces_cancel_and_progress_grows()
{
    QByteArray text("a,b\n");
    // About 2 MiB of records, so four threads get many 4096-byte pieces.
    while (text.size() < 2 * 1024 * 1024)
        text += "1234.5,-17\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    // Asked before the first block and after it, before the pieces start.
    for (int cancel_at = 0; cancel_at <= 2; ++cancel_at)
    {
        counting_progress progress(cancel_at);
        const parse_result result = read_file(path, log_read_options(), false, 4, 4096, progress);
        // Only a yes to the very first question leaves no byte count; every other run reports at
        // least one.
        QVERIFY(!progress.totals.isEmpty() || cancel_at == 1);
        QVERIFY(std::is_sorted(progress.totals.begin(), progress.totals.end()));
        QVERIFY(progress.totals.isEmpty() || progress.totals.last() <= text.size());
        if (cancel_at == 0)
        {
            QVERIFY(result.ok);
            // Each line after the header is a record of two fields.
            QCOMPARE(int(result.fields.field_count()), (text.count('\n') - 1) * 2);
            continue;
        }
        QVERIFY(!result.ok);
        QCOMPARE(result.errors, QStringList{"Operation was cancelled."});
    }
}

void tst_log_tokenizer::numbers_that_cannot_be_had_are_refused()
{
    // Beyond what the allocator takes: a list over no memory would copy through
    // null on its first write.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, unwritten_numbers(std::numeric_limits<qsizetype>::max() / 4));
    QCOMPARE(unwritten_numbers(3).size(), 3);
}

void tst_log_tokenizer::running_out_of_memory_fails_the_read_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one stream") << 1;
    QTest::newRow("pieces") << 4;
}

void tst_log_tokenizer::running_out_of_memory_fails_the_read()
{
    QFETCH(int, threads);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a,b\n1,2\n3,4\n");
    file.close();

    // The throw comes from the first progress report; the read must turn it into a single "Out of
    // memory" error and leave no fields or column values, with one thread and with pieces alike.
    memory_gone progress;
    const parse_result result = read_file(path, log_read_options(), false, threads, 4, progress);
    QVERIFY(!result.ok);
    QCOMPARE(result.errors, QStringList{"Out of memory"});
    QCOMPARE(result.fields.field_count(), 0);
    QVERIFY(result.fields.column_values().isEmpty());
}

// Builds a main that runs the tests without a GUI application. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_log_tokenizer)
#include "tst_log_tokenizer.moc"
