/*
 * Checks the zmdatalog loader with Qt Test. Each slot writes a small temporary log through
 * log_fixture or load_log, loads it, and compares counts, cell texts, error lists and signals with
 * the loader's expected results. Data-driven slots pair a _data method that adds named rows with a
 * body that fetches one row per run. scoped_progress swaps the global parse progress maker for one
 * scope, so a case can run code at each parse block or report a cancel. The previous maker is
 * cleared again when that scope ends.
 */
#include "datalogs/parse_progress.h"
#include "datalogs/zmdatalog.h"
#include "log_fixture.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <limits>

// Registers datalog_format with the meta-type system so QTest::addColumn and QFETCH can carry it
// as a data column.
Q_DECLARE_METATYPE(datalog_format)

namespace
{
// Changes only the header and data line numbers of a default format. In skips_lines_before_data,
// lines(2, 5) makes "t,x" the header and "5,50" the first record, so both numbers count lines from
// zero.
datalog_format lines(int header_line, int data_line)
{
    datalog_format format;
    format.header_line = header_line;
    format.data_line = data_line;
    return format;
}

// Changes only the time column name of a default format. find_lag_row passes an empty name for its
// untimed log, and that log reports a time column of -1.
datalog_format with_time(const QString& name)
{
    datalog_format format;
    format.time_column_name = name;
    return format;
}

// A parse's progress that runs `on_block` at each block and answers `cancelled`.
class scripted_progress : public parse_progress
{
public:
    // Keeps both arguments for the object's life. An empty on_block makes every block report a
    // no-op, which cancel_stops_the_load relies on.
    scripted_progress(std::function<void()> on_block, bool cancelled)
        : on_block_(std::move(on_block)), cancelled_(cancelled)
    {
    }
    // Gives the same answer at every poll, so one instance either always or never cancels.
    bool was_cancelled() override { return cancelled_; }
    // Ignores the byte count and uses each report only as a hook for running test code in the
    // middle of a parse, such as the nested load in load_inside_a_load_is_refused.
    void set_bytes_read(qint64) override
    {
        if (on_block_)
            on_block_();
    }

private:
    std::function<void()> on_block_;
    bool cancelled_;
};

// While it lives, every parse reports to a scripted_progress.
class scoped_progress
{
public:
    // The maker ignores its qint64 argument and builds a fresh scripted_progress for each parse.
    // It copies on_block and cancelled by value, but anything on_block itself captures by
    // reference must outlive this object.
    explicit scoped_progress(std::function<void()> on_block, bool cancelled = false)
    {
        set_parse_progress_maker([on_block, cancelled](qint64)
                                 { return std::make_unique<scripted_progress>(on_block, cancelled); });
    }
    // Clearing the maker on destruction stops later slots from reaching this scope's callback,
    // whose captured references would then dangle.
    ~scoped_progress() { set_parse_progress_maker({}); }
};

// Reads columns 0 through get_column_count()-1. On an unloaded log the count is -1, so the list
// comes back empty.
QStringList row_texts(const zmdatalog& log, int row)
{
    QStringList texts;
    for (int col = 0; col < log.get_column_count(); ++col)
        texts.append(log.get_cell_text(row, col));
    return texts;
}
} // namespace

class tst_zmdatalog : public QObject
{
    Q_OBJECT

private slots:
    void new_log_is_not_loaded();
    void loads_records_and_columns();
    void signals_once_after_load();
    void skips_lines_before_data();
    void widths_count_characters();
    void load_errors_data();
    void load_errors();
    void missing_file_clears_previous_load();
    void reload_replaces_fields_and_cache();
    void preview_reads_22_records();
    void column_index_rules();
    void time_column_by_name_data();
    void time_column_by_name();
    void find_lag_row_data();
    void find_lag_row();
    void copy_outlives_source();
    void common_columns();
    void cancel_stops_the_load();
    void load_inside_a_load_is_refused();
    void real_logs_data();
    void real_logs();
};

// A default-constructed log reports -1 for both counts and the time column, an empty column and no
// lag row. set_format only stores a format: the separator changes, but max_line keeps its int
// maximum and nothing is loaded.
void tst_zmdatalog::new_log_is_not_loaded()
{
    zmdatalog log;
    QCOMPARE(log.get_column_count(), -1);
    QCOMPARE(log.get_row_count(), -1);
    QCOMPARE(log.get_time_column(), -1);
    QCOMPARE(log.get_format().max_line, std::numeric_limits<int>::max());
    QVERIFY(!log.is_valid());
    QCOMPARE(log.get_column_data(0), QList<double>());
    QCOMPARE(log.find_lag_row(0, 1.0), -1);

    log.set_format('\t', 2, 4, true, true, -1, "Time");
    QCOMPARE(log.get_format().max_line, std::numeric_limits<int>::max());
    QCOMPARE(log.get_format().separator, '\t');
    QCOMPARE(log.get_row_count(), -1);
}

// For a two-record flat list, the row label of index 1 is "1", and reads past the last row or
// column give empty text or 0.0. get_all_values and the y axis name stay empty.
void tst_zmdatalog::loads_records_and_columns()
{
    const auto log = load_log("a,b\n1,2\n3,4.5\n");
    QCOMPARE(log->get_errors(), QStringList());
    QCOMPARE(log->get_column_count(), 2);
    QCOMPARE(log->get_row_count(), 2);
    QCOMPARE(log->get_table_kind(), table_kind::flat_list);
    QVERIFY(log->is_valid());
    QVERIFY(!log->has_common_column_width());
    QCOMPARE(log->get_cell_text(1, 0), "3");
    QCOMPARE(log->get_cell_value(1, 1), 4.5);
    QCOMPARE(log->get_row_label(1), "1");
    QCOMPARE(log->get_column_label(1), "b");
    QCOMPARE(log->get_column_names(false), (QStringList{"a", "b"}));
    QCOMPARE(log->get_column_names(true), (QStringList{"a", "b"}));
    QCOMPARE(log->get_all_values(), QList<double>());
    QCOMPARE(log->get_y_axis_name(), QString());
    QCOMPARE(log->get_cell_text(2, 0), QString());
    QCOMPARE(log->get_cell_value(0, 2), 0.0);

    // The x axis name follows the log name set here.
    log->set_log_name("pull");
    QCOMPARE(log->get_x_axis_name(), "pull");
}

// load_file returns before geometry_changed arrives, so the spy's wait runs the event loop until
// it does. The test expects exactly one geometry_changed and no data_changed.
void tst_zmdatalog::signals_once_after_load()
{
    const log_fixture fixture("a,b\n1,2\n");
    zmdatalog log;
    QSignalSpy geometry(&log, &zmtablemodel::geometry_changed);
    QSignalSpy data(&log, &zmtablemodel::data_changed);
    QVERIFY(log.load_file(fixture.path()));
    QVERIFY(geometry.wait());
    QCOMPARE(geometry.count(), 1);
    QCOMPARE(data.count(), 0);
}

void tst_zmdatalog::skips_lines_before_data()
{
    const auto log = load_log("note\nnote\nt,x\nunits,u\n\n5,50\n6,60\n7,70\n", lines(2, 5));
    QCOMPARE(log->get_row_count(), 3);
    QCOMPARE(log->get_column_data(1), (QList<double>{50, 60, 70}));
    QCOMPARE(row_texts(*log, 0), (QStringList{"5", "50"}));
}

void tst_zmdatalog::widths_count_characters()
{
    // The first field is six bytes but one three-character string. Its expected width of 3 shows
    // that widths count decoded characters, while column 1 takes its 11 from the header "long
    // header".
    const auto log = load_log("ab,long header\n\xc3\xa4\xc3\xb6\xc3\xbc,1\nxy,2\n");
    QCOMPARE(log->get_cell_text(0, 0), QString::fromUtf8("\xc3\xa4\xc3\xb6\xc3\xbc"));
    QCOMPARE(log->get_column_width(0), 3);
    QCOMPARE(log->get_column_width(1), 11);
}

// Each row names the file text, its format, the exact error list and the counts left after the
// failed load. -1 means nothing was kept.
void tst_zmdatalog::load_errors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<datalog_format>("format");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    // Parse failures append this message after the specific one; the three "Parser found no" cases
    // do not.
    const QString general("General parser error");
    // lines(2, 2) puts header and data on the same line, which the loader refuses before reading.
    QTest::newRow("header not before data")
        << QByteArray("a\n1\n") << lines(2, 2) << QStringList{"Header must come before data.", general} << -1
        << -1;
    QTest::newRow("field too long") << QByteArray("a,b\n1,2\n" + QByteArray(1025, '9') + ",1\n")
                                    << datalog_format()
                                    << QStringList{"Max field size exceeded, probably wrong seperator or "
                                                   "misplaced quotation mark 2",
                                                   general}
                                    << -1 << -1;
    QTest::newRow("column count high") << QByteArray("a,b,c\n1,2,3\n4,5,6\n7,8,9,10\n") << datalog_format()
                                       << QStringList{"Column count high on line 3", general} << -1 << -1;
    QTest::newRow("column count low") << QByteArray("a,b,c\n1,2,3\n4,5,6\n7,8\n") << datalog_format()
                                      << QStringList{"Column count low on line 3", general} << -1 << -1;
    QTest::newRow("header empty") << QByteArray("x\n\n1\n") << lines(1, 2)
                                  << QStringList{"Header is empty", general} << -1 << -1;
    QTest::newRow("empty file") << QByteArray() << datalog_format() << QStringList{"Parser found no columns."}
                                << -1 << -1;
    // lines(3, 4) points past the end of a two-line file, which gives the same error as an empty
    // file.
    QTest::newRow("header after the end")
        << QByteArray("a\n1\n") << lines(3, 4) << QStringList{"Parser found no columns."} << -1 << -1;
    // A header alone still fails the load, yet its 2 columns and 0 rows are kept.
    QTest::newRow("header only") << QByteArray("a,b\n") << datalog_format()
                                 << QStringList{"Parser found no data."} << 2 << 0;
    // Single-field lines against a two-field header are not counted as records and are reported as
    // no data rather than as a low column count.
    QTest::newRow("single field lines only")
        << QByteArray("a,b\n1\n2\n") << datalog_format() << QStringList{"Parser found no data."} << 2 << 0;
    // A header of a million separators is refused at its 65537th field, in the
    // preview too.
    const QByteArray wide_header("x\n" + QByteArray(1000000, ',') + "\n1\n");
    datalog_format preview = lines(1, 2);
    preview.max_line = preview.data_line + 20;
    QTest::newRow("too many columns")
        << wide_header << lines(1, 2) << QStringList{"Too many columns on line 1", general} << -1 << -1;
    QTest::newRow("too many columns in the preview")
        << wide_header << preview << QStringList{"Too many columns on line 1", general} << -1 << -1;
}

// Every row must fail load_file and leave get_column_names empty, even the rows that keep a
// 2-column, 0-row geometry.
void tst_zmdatalog::load_errors()
{
    QFETCH(QByteArray, text);
    QFETCH(datalog_format, format);
    QFETCH(QStringList, errors);
    QFETCH(int, columns);
    QFETCH(int, rows);

    const log_fixture fixture(text);
    zmdatalog log;
    // Applies the row's format before loading, so its line numbers and limits take effect for this
    // load.
    apply_format(log, format);
    QVERIFY(!log.load_file(fixture.path()));
    QCOMPARE(log.get_errors(), errors);
    QCOMPARE(log.get_column_count(), columns);
    QCOMPARE(log.get_row_count(), rows);
    QCOMPARE(log.get_column_names(false), QStringList());
}

// A failed open after a successful timed load resets the log to the unloaded state, including the
// time column and name lookups.
void tst_zmdatalog::missing_file_clears_previous_load()
{
    const log_fixture fixture("t,x\n1,2\n");
    zmdatalog log;
    apply_format(log, with_time("t"));
    QVERIFY(log.load_file(fixture.path()));
    QCOMPARE(log.get_time_column(), 0);

    const QString missing = fixture.path() + ".gone";
    QVERIFY(!log.load_file(missing));
    // Opens the same missing path so the expected message matches whatever text QFile gives on
    // this platform.
    QFile probe(missing);
    QVERIFY(!probe.open(QIODevice::ReadOnly));
    QCOMPARE(log.get_errors(), QStringList{probe.errorString()});
    QCOMPARE(log.get_row_count(), -1);
    QCOMPARE(log.get_column_count(), -1);
    QCOMPARE(log.get_time_column(), -1);
    QCOMPARE(log.get_column_index("t"), -1);
}

// The second load must replace the first file's fields and the cached data of column 0. Otherwise
// the old values 1 and 3 or the name "a" would still be found.
void tst_zmdatalog::reload_replaces_fields_and_cache()
{
    const log_fixture first("a,b\n1,2\n3,4\n");
    const log_fixture second("c\n7\n8\n9\n");
    zmdatalog log;
    QVERIFY(log.load_file(first.path()));
    QCOMPARE(log.get_column_data(0), (QList<double>{1, 3}));
    QVERIFY(log.load_file(second.path()));
    QCOMPARE(log.get_column_count(), 1);
    QCOMPARE(log.get_column_data(0), (QList<double>{7, 8, 9}));
    QCOMPARE(log.get_column_index("a"), -1);
    QCOMPARE(log.get_column_index("c"), 0);
}

// With max_line set to data_line + 20, the test expects 22 records, numbered 0 to 21, out of 1000.
// Record 21 holds the value 21.
void tst_zmdatalog::preview_reads_22_records()
{
    QByteArray text("h\n");
    for (int i = 0; i < 1000; ++i)
        text += QByteArray::number(i) + '\n';
    datalog_format format;
    format.max_line = format.data_line + 20;
    const auto log = load_log(text, format);
    QCOMPARE(log->get_row_count(), 22);
    QCOMPARE(log->get_cell_value(21, 0), 21.0);
}

// Lookups are case-sensitive and a duplicate name resolves to its last column: "t" gives 2, not 0.
// The empty name of the trailing column is found at index 3.
void tst_zmdatalog::column_index_rules()
{
    const auto log = load_log("t,x,t,\n1,2,3,4\n");
    QCOMPARE(log->get_column_index("t"), 2);
    QCOMPARE(log->get_column_index("x"), 1);
    QCOMPARE(log->get_column_index("T"), -1);
    QCOMPARE(log->get_column_index("y"), -1);
    QCOMPARE(log->get_column_index(""), 3);
    QCOMPARE(log->get_column_label(0), "t");
}

// Time column names match case-sensitively. An empty name selects no column even when a header
// field is empty, unlike get_column_index("").
void tst_zmdatalog::time_column_by_name_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("time_column");

    QTest::newRow("named") << QByteArray("x,Time\n1,2\n") << "Time" << 1;
    QTest::newRow("case differs") << QByteArray("x,Time\n1,2\n") << "time" << -1;
    QTest::newRow("missing") << QByteArray("x,y\n1,2\n") << "Time" << -1;
    QTest::newRow("empty name is none") << QByteArray("x,y,\n1,2,3\n") << "" << -1;
}

void tst_zmdatalog::time_column_by_name()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(int, time_column);
    QCOMPARE(load_log(text, with_time(name))->get_time_column(), time_column);
}

void tst_zmdatalog::find_lag_row_data()
{
    QTest::addColumn<bool>("timed");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("lag");
    QTest::addColumn<int>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Records 0..9; in the timed log each record's time stamp equals its index.
    QTest::newRow("rows: zero lag") << false << 5 << 0.0 << 5;
    QTest::newRow("rows: forward truncates") << false << 5 << 2.7 << 7;
    QTest::newRow("rows: back truncates toward zero") << false << 5 << -5.5 << 0;
    QTest::newRow("rows: half back from 5") << false << 5 << -0.5 << 4;
    QTest::newRow("rows: half back from 0") << false << 0 << -0.5 << 0;
    QTest::newRow("rows: before the first") << false << 1 << -2.0 << -1;
    QTest::newRow("rows: past the last") << false << 8 << 2.0 << -1;
    QTest::newRow("rows: last") << false << 8 << 1.0 << 9;
    QTest::newRow("rows: nan") << false << 3 << nan << -1;
    QTest::newRow("rows: huge") << false << 3 << 1e300 << -1;
    QTest::newRow("rows: minus infinity") << false << 3 << -inf << -1;
    QTest::newRow("rows: row outside") << false << 10 << 0.0 << -1;
    // With time stamps, the target is the start stamp plus the lag. Forward from 1 by 1.5 gives
    // 2.5 and lands on stamp 3; back from 3 by 1.5 gives 1.5 and lands on stamp 1. A target before
    // 0 or after 9 gives -1.
    QTest::newRow("time: forward") << true << 1 << 1.5 << 3;
    QTest::newRow("time: back") << true << 3 << -1.5 << 1;
    QTest::newRow("time: back past the first") << true << 1 << -1.5 << -1;
    QTest::newRow("time: forward past the last") << true << 9 << 0.5 << -1;
    QTest::newRow("time: exact stamp") << true << 2 << 3.0 << 5;
    QTest::newRow("time: zero lag") << true << 4 << 0.0 << 4;
    QTest::newRow("time: nan") << true << 4 << nan << -1;
    QTest::newRow("time: infinity") << true << 4 << inf << -1;
}

// Builds ten records with t = i and v = 10·i. The time name "t" or "" picks timed or row-based lag
// lookup.
void tst_zmdatalog::find_lag_row()
{
    QFETCH(bool, timed);
    QFETCH(int, row);
    QFETCH(double, lag);
    QFETCH(int, expected);

    QByteArray text("t,v\n");
    for (int i = 0; i < 10; ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(i * 10) + '\n';
    const auto log = load_log(text, with_time(timed ? "t" : ""));
    QCOMPARE(log->get_time_column(), timed ? 0 : -1);
    QCOMPARE(log->find_lag_row(row, lag), expected);
}

void tst_zmdatalog::copy_outlives_source()
{
    auto source = load_log("t,x\n0,10\n1,20\n2,30\n", with_time("t"));
    source->set_log_name("pull");
    QCOMPARE(source->get_column_data(1), (QList<double>{10, 20, 30}));
    auto copy = std::make_unique<zmdatalog>(*source);
    // A copy of a never-loaded temporary stays unloaded.
    auto never_loaded = std::make_unique<zmdatalog>(zmdatalog());
    source.reset();

    QCOMPARE(copy->get_log_name(), "pull");
    QCOMPARE(copy->get_time_column(), 0);
    QCOMPARE(copy->get_column_count(), 2);
    QCOMPARE(copy->get_row_count(), 3);
    QCOMPARE(copy->get_errors(), QStringList());
    QCOMPARE(row_texts(*copy, 2), (QStringList{"2", "30"}));
    QCOMPARE(copy->get_column_data(1), (QList<double>{10, 20, 30}));
    QCOMPARE(copy->get_column_index("x"), 1);
    QCOMPARE(copy->get_column_width(1), 2);
    QCOMPARE(copy->find_lag_row(0, 1.5), 2);
    QCOMPARE(never_loaded->get_row_count(), -1);
    QCOMPARE(never_loaded->get_column_count(), -1);
}

// Results follow the first log's column order and list a name repeated in that log once. A single
// log returns all its names, and no logs return an empty list.
void tst_zmdatalog::common_columns()
{
    const auto abc = load_log("a,b,c\n1,2,3\n");
    const auto ca = load_log("c,a\n1,2\n");
    const auto dup = load_log("a,a,c\n1,2,3\n");
    QCOMPARE(get_common_columns({abc.get(), ca.get()}), (QStringList{"a", "c"}));
    QCOMPARE(get_common_columns({ca.get(), abc.get()}), (QStringList{"c", "a"}));
    QCOMPARE(get_common_columns({abc.get()}), (QStringList{"a", "b", "c"}));
    QCOMPARE(get_common_columns({dup.get(), abc.get()}), (QStringList{"a", "c"}));
    QCOMPARE(get_common_columns({}), QStringList());
}

// The callback runs at every block of the outer parse. Because of the ||, once one nested load is
// refused no further load is tried. The outer load must then finish with the first file's contents
// and no errors.
void tst_zmdatalog::load_inside_a_load_is_refused()
{
    const log_fixture first("a,b\n1,2\n3,4\n");
    const log_fixture other("c\n7\n");
    zmdatalog log;
    bool refused = false;
    // The program's progress dialog lets events run during a parse; this one runs
    // the second load there.
    const scoped_progress progress([&] { refused = refused || !log.load_file(other.path()); });
    QVERIFY(log.load_file(first.path()));
    QVERIFY(refused);
    QCOMPARE(log.get_errors(), QStringList());
    QCOMPARE(log.get_column_names(false), (QStringList{"a", "b"}));
    QCOMPARE(row_texts(log, 0), (QStringList{"1", "2"}));
    QCOMPARE(row_texts(log, 1), (QStringList{"3", "4"}));
}

// A progress that always reports a cancel makes the load fail with the cancel message plus the
// general error, and leaves both counts at -1.
void tst_zmdatalog::cancel_stops_the_load()
{
    const log_fixture file("a,b,c\n1,2,3\n");
    zmdatalog log;
    const scoped_progress progress({}, true);
    QVERIFY(!log.load_file(file.path()));
    QCOMPARE(log.get_errors(), (QStringList{"Operation was cancelled.", "General parser error"}));
    QCOMPARE(log.get_row_count(), -1);
    QCOMPARE(log.get_column_count(), -1);
}

void tst_zmdatalog::real_logs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<datalog_format>("format");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first_name");
    QTest::addColumn<QString>("time_name");
    QTest::addColumn<QString>("first_text");

    datalog_format msl = lines(3, 5);
    msl.separator = '\t';
    msl.boolean_translation = true;
    QTest::newRow("speeduino") << "speeduino_ts_2026-06-27_15.56.58.head.msl" << msl << 57 << 12 << "Time"
                               << "Time"
                               << "0.000";
    QTest::newRow("mhd") << "mhd_n55_pull.head.csv" << lines(4, 5) << 32 << 13 << "Time"
                         << "Time"
                         << "539.607";
    QTest::newRow("zeitronix") << "zeitronix_zt2_open_loop_v2.head.csv" << lines(3, 4) << 7 << 25 << "Time"
                               << "Time"
                               << "05:14:12.051";
}

// Loads each sample log with its row's format and the time column named by time_name. Each load
// must put that column first.
void tst_zmdatalog::real_logs()
{
    const QString dir = QStringLiteral(KORVANE_REALDATA_DIR "/logs");
    QFETCH(QString, file);
    QFETCH(datalog_format, format);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QString, first_name);
    QFETCH(QString, time_name);
    QFETCH(QString, first_text);
    // The samples are optional, so the case is skipped rather than failed when a file is absent.
    if (!QFileInfo::exists(dir + '/' + file))
        QSKIP("the real-world sample logs are not present");

    zmdatalog log;
    format.time_column_name = time_name;
    apply_format(log, format);
    // On failure, prints the loader's errors one per line.
    QVERIFY2(log.load_file(dir + '/' + file), qPrintable(log.get_errors().join('\n')));
    QCOMPARE(log.get_column_count(), columns);
    QCOMPARE(log.get_row_count(), rows);
    QCOMPARE(log.get_column_label(0), first_name);
    QCOMPARE(log.get_time_column(), 0);
    QCOMPARE(log.get_cell_text(0, 0), first_text);
    // Each width covers at least the header label's length.
    for (int col = 0; col < columns; ++col)
        QVERIFY(log.get_column_width(col) >= log.get_column_label(col).size());
}

QTEST_GUILESS_MAIN(tst_zmdatalog)
#include "tst_zmdatalog.moc"
