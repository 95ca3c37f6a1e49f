/*
 * Runs zmanalysis over small hand-countable logs and checks each cell's figures under binning,
 * lag, filters, several logs, bad configurations and the regression methods. It then cross-checks
 * binning of a generated log against a brute-force count. named_log loads and names each log,
 * make_analysis sets the axes, value column and method, and figures/all_figures print the cells as
 * "count sum min max" text. lag_finder is compared row by row with zmdatalog::find_lag_row,
 * including on 300,000-record logs kept in long_logs_ so that each kind of stamps is built only
 * once.
 */
#include "analysis/lag_finder.h"
#include "analysis/zmanalysis.h"
#include "analysis_fixture.h"
#include "compare_near.h"
#include "datalogs/zmdatalog.h"
#include "log_fixture.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <map>
#include <memory>

namespace
{
// Ten records whose cells are easy to count by hand. With Y breakpoints 1000|2000|3000 the
// nearest rows are 0,0,1,1,2,2,0,0,1,2; with X breakpoints 0|10|20 the nearest columns are
// 0,1,1,2,2,0,1,1,2,2. T is an uneven time stamp, F marks the odd records, G is one above
// V on the odd records and one below on the even ones.
const QByteArray ten_records = "T,X,Y,V,F,G\n"
                               "0,0,1000,1,0,0\n"
                               "0.5,5,1400,2,1,3\n"
                               "1,10,1500,3,0,2\n"
                               "3,15,2000,4,1,5\n"
                               "3.2,20,2500,5,0,4\n"
                               "5,0,3500,6,1,7\n"
                               "6,5,500,7,0,6\n"
                               "6.1,10,1000,8,1,9\n"
                               "8,15,2000,9,0,8\n"
                               "9,20,3000,10,1,11\n";

// The breakpoints that the ten_records comment counts its nearest columns and rows against.
const table_axis x_axis_0_20 = make_axis("X", {0, 10, 20});
const table_axis y_axis_1000_3000 = make_axis("Y", {1000, 2000, 3000});

// With a time column, lag is measured in that column's units; without one, it counts records, as
// the lag rows show. qFatal aborts the run, so a fixture that fails to load is never mistaken for
// a failed expectation. The log name appears in run errors such as "Could not refactor for log
// ten".
std::unique_ptr<zmdatalog> named_log(const QByteArray& text, const QString& name,
                                     const QString& time_column = {})
{
    datalog_format format;
    format.time_column_name = time_column;
    std::unique_ptr<zmdatalog> log = load_log(text, format);
    if (!log->get_errors().isEmpty())
        qFatal("fixture log does not load: %s", qPrintable(log->get_errors().join(' ')));
    log->set_log_name(name);
    return log;
}

std::unique_ptr<zmanalysis> make_analysis(const table_axis& x, const table_axis& y, int method,
                                          const QString& value_column = "V")
{
    auto analysis = std::make_unique<zmanalysis>();
    analysis->set_axes(x, y);
    analysis->set_data_column(value_column);
    analysis->set_method(method);
    return analysis;
}

// "count sum min max" of a cell, or "-" for a cell without samples.
QString figures(const zmanalysis& analysis, int col, int row)
{
    const analysis_cell cell = analysis.get_cell(col, row);
    if (cell.count == 0 && !cell.fixed && cell.sum == 0 && cell.min == 0 && cell.max == 0)
        return "-";
    return QStringLiteral("%1 %2 %3 %4").arg(cell.count).arg(cell.sum).arg(cell.min).arg(cell.max);
}

// The figures of every cell, rows joined by " | " and cells within a row by ", ".
QString all_figures(const zmanalysis& analysis)
{
    QStringList rows;
    for (int row = 0; row < analysis.get_row_count(); ++row)
    {
        QStringList cells;
        for (int col = 0; col < analysis.get_column_count(); ++col)
            cells.append(figures(analysis, col, row));
        rows.append(cells.join(", "));
    }
    return rows.join(" | ");
}
} // namespace

Q_DECLARE_METATYPE(table_axis)
Q_DECLARE_METATYPE(analysis_filter)

class tst_analysis_run : public QObject
{
    Q_OBJECT

    std::map<QString, std::unique_ptr<zmdatalog>> long_logs_; // built once per kind of stamps

private slots:
    // Turns off debug output from the regression logging category for every test.
    void initTestCase() { QLoggingCategory::setFilterRules("korvane.regression.debug=false"); }

    // In 2D nearest, the records with Y 1000, 1400, 500 and 1000 fall in row 0 with V 1, 2, 7 and
    // 8, giving "4 18 1 8". Y 1500 lies half-way between breakpoints and goes to row 1, the higher
    // one. In left align (4), X 10 and Y 1500 both fall to index 0, since no breakpoint lies
    // strictly below them except the first. Cell (0,0) thus gathers V 1, 2, 3, 7 and 8, giving "5
    // 21 1 8".
    void binning_data()
    {
        QTest::addColumn<bool>("is_3d");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2D nearest") << false << 1 << "4 18 1 8 | 3 16 3 9 | 3 21 5 10";
        QTest::newRow("3D nearest") << true << 1
                                    << "1 1 1 1, 3 17 2 8, - | -, 1 3 3 3, 2 13 4 9 | 1 6 6 6, -, 2 15 5 10";
        QTest::newRow("3D left align")
            << true << 4 << "5 21 1 8, 2 13 4 9, - | -, 2 15 5 10, - | 1 6 6 6, -, -";
    }
    void binning()
    {
        QFETCH(bool, is_3d);
        QFETCH(int, method);
        QFETCH(QString, expected);
        const auto log = named_log(ten_records, "ten");
        auto analysis = make_analysis(is_3d ? x_axis_0_20 : table_axis(), y_axis_1000_3000, method);
        analysis->analyze({log.get()});
        QCOMPARE(all_figures(*analysis), expected);
        QVERIFY(analysis->get_errors().isEmpty());
    }

    void lag_data()
    {
        QTest::addColumn<QString>("time_column");
        QTest::addColumn<double>("lag");
        QTest::addColumn<QString>("expected");
        // With a lag of 2 rows, each record's row comes from its own Y and its value from the
        // record two further on. Row 0 (records 0, 1, 6, 7) takes V 3, 4, 9 and 10, giving "4 26 3
        // 10", and records 8 and 9 have no partner. With -0.5 the target index truncates toward
        // zero: record 1 goes to int(0.5) = 0 and takes V 1, while record 0 goes to int(-0.5) = 0
        // and keeps its own.
        QTest::newRow("2 rows") << "" << 2.0 << "4 26 3 10 | 2 11 5 6 | 2 15 7 8";
        QTest::newRow("-0.5 rows truncates toward 0") << "" << -0.5 << "4 15 1 7 | 3 13 2 8 | 3 18 4 9";
        // In seconds, worked from the expected figures: T 0.5 + 1 = 1.5 takes the T 3 record (V
        // 4), the first whose stamp reaches 1.5. With -1, T 6.1 - 1 = 5.1 takes the T 5 record (V
        // 6). Records whose target lies beyond the log, such as T 0 - 1, are dropped.
        QTest::newRow("1 second") << "T" << 1.0 << "4 25 3 9 | 3 20 4 10 | 2 13 6 7";
        QTest::newRow("-1 second") << "T" << -1.0 << "2 12 6 6 | 3 12 1 8 | 3 17 3 9";
        QTest::newRow("NaN drops every record") << "" << qQNaN() << "- | - | -";
        QTest::newRow("NaN on time") << "T" << qQNaN() << "- | - | -";
        QTest::newRow("beyond the log") << "T" << 1e300 << "- | - | -";
    }
    void lag()
    {
        QFETCH(QString, time_column);
        QFETCH(double, lag);
        QFETCH(QString, expected);
        const auto log = named_log(ten_records, "ten", time_column);
        auto analysis = make_analysis({}, y_axis_1000_3000, zmanalysis::cell_nearest);
        analysis->set_lag(lag);
        analysis->analyze({log.get()});
        QCOMPARE(all_figures(*analysis), expected);
    }

    // The resumed search on rising stamps and the log's own walk on any stamps agree.
    void lag_finder_matches_log_data()
    {
        QTest::addColumn<QByteArray>("stamps");
        QTest::newRow("rising with ties") << QByteArray("0 0 1 1 1 2.5 4 4 7 7.5 9 12");
        QTest::newRow("falling back") << QByteArray("0 1 2 3 1 2 5 4 6 9 8 10");
        QTest::newRow("constant") << QByteArray("3 3 3 3 3 3");
        QTest::newRow("not a number among them") << QByteArray("0 1 nan 3 4 nan nan 7 8");
        QTest::newRow("infinite stamps") << QByteArray("-inf 0 1 inf 2 3 inf");
        QTest::newRow("one stamp") << QByteArray("5");
        QTest::newRow("odd count falling") << QByteArray("9 7 8 5 6 3 4 1 2");
    }
    // For every lag, from ±1e-300 to ±infinity and NaN, a fresh lag_finder is queried in rising
    // row order and must agree with the log's own find_lag_row. This holds on stamps that repeat,
    // fall back, are NaN or are infinite. The T column must be reported as the log's time column,
    // column 0.
    void lag_finder_matches_log()
    {
        QFETCH(QByteArray, stamps);
        QByteArray text = "T,V\n";
        for (const QByteArray& stamp : stamps.split(' '))
            text += stamp + ",1\n";
        const auto log = named_log(text, "stamps", "T");
        QCOMPARE(log->get_time_column(), 0);
        for (const double lag :
             {0.5, 1.0, 2.0, 3.0, 100.0, -0.5, -1.0, -2.5, -100.0, 1e-300, -1e-300, qInf(), -qInf(), qQNaN()})
        {
            lag_finder finder(*log, lag);
            for (int row = 0; row < log->get_row_count(); ++row)
                QCOMPARE(finder.find(row), log->find_lag_row(row, lag));
        }
    }

    // Targets that no record reaches must not send a walk to the end of the log for
    // every record: 300,000 records answer within seconds, not minutes.
    void lag_finder_on_long_logs_data()
    {
        QTest::addColumn<QString>("stamps");
        QTest::addColumn<double>("lag");
        QTest::addColumn<bool>("all_outside");
        QTest::newRow("rising, infinite lag") << "rising" << qInf() << true;
        QTest::newRow("rising, minus infinite lag") << "rising" << -qInf() << true;
        QTest::newRow("one stamp back, lag beyond the span") << "one back" << 1e6 << true;
        QTest::newRow("one stamp back, negative lag beyond the span") << "one back" << -1e6 << true;
        QTest::newRow("one stamp back, small lag") << "one back" << 1.5 << false;
        QTest::newRow("stamps not a number, small lag") << "nan" << 2.0 << false;
        QTest::newRow("stamps not a number, negative lag") << "nan" << -2.0 << false;
        QTest::newRow("stamps not a number, infinite lag") << "nan" << qInf() << true;
    }
    // The log for each kind of stamps is built on first use and kept in long_logs_ through the
    // reference to its map entry; later data rows of the same kind reuse it. "one back" puts the
    // stamp 0 at row 150,000. "nan" puts NaN at rows 7, 1007, 2007 and so on.
    void lag_finder_on_long_logs()
    {
        QFETCH(QString, stamps);
        QFETCH(double, lag);
        QFETCH(bool, all_outside);
        constexpr int rows = 300000;
        std::unique_ptr<zmdatalog>& log = long_logs_[stamps];
        if (!log)
        {
            QByteArray text = "T,V\n";
            text.reserve(rows * 10);
            for (int row = 0; row < rows; ++row)
            {
                if (stamps == "one back" && row == rows / 2)
                    text += "0,1\n";
                else if (stamps == "nan" && row % 1000 == 7)
                    text += "nan,1\n";
                else
                    text += QByteArray::number(row) + ",1\n";
            }
            log = named_log(text, stamps, "T");
            QCOMPARE(log->get_row_count(), rows);
        }

        // The timer is checked every 4096 rows against 10 s for the whole pass. A search that
        // walks to the end of the log for every row therefore fails early and reports the row it
        // reached.
        QElapsedTimer timer;
        timer.start();
        lag_finder finder(*log, lag);
        QList<int> found(rows);
        for (int row = 0; row < rows; ++row)
        {
            found[row] = finder.find(row);
            if (row % 4096 == 0)
                QVERIFY2(timer.elapsed() < 10000,
                         qPrintable(QString("row %1 after %2 ms").arg(row).arg(timer.elapsed())));
        }
        // Here no row finds a partner, so find must return -1 for all 300,000 rows. The sample
        // that follows takes every 30,000th row, rows 5 to 8 past it (row + 7 hits the NaN stamps)
        // and the three rows around the midpoint stamp of "one back".
        if (all_outside)
            QCOMPARE(found.count(-1), rows);
        // The log's own walk on a sample, around the odd stamps too.
        for (int row = 0; row < rows; row += rows / 10)
            for (const int near :
                 {row, row + 5, row + 6, row + 7, row + 8, rows / 2 - 1, rows / 2, rows / 2 + 1})
                QCOMPARE(found[near], log->find_lag_row(near, lag));
    }

    // F = 1 keeps records 1, 3, 5, 7 and 9, so row 0 takes V 2 and 8, giving "2 10 2 8". V > G
    // keeps only the even records, where G is V - 1. Y decreasing holds only for record 6 (3500 to
    // 500), and record 0, with nothing before it, is dropped. With three filters and a lag of 1,
    // records 3, 5 and 7 pass. Their values come from the next records: V 5 in row 1, V 7 in row 2
    // and V 9 in row 0.
    void filters_data()
    {
        QTest::addColumn<QList<analysis_filter>>("filters");
        QTest::addColumn<double>("lag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("F = 1") << QList<analysis_filter>{make_filter("F", op_equal, 1)} << 0.0
                               << "2 10 2 8 | 1 4 4 4 | 2 16 6 10";
        analysis_filter v_above_g = make_filter("V", op_greater, 0);
        v_above_g.term2_static = false;
        v_above_g.term2_column = "G";
        QTest::newRow("V > column G")
            << QList<analysis_filter>{v_above_g} << 0.0 << "2 8 1 7 | 2 12 3 9 | 1 5 5 5";
        QTest::newRow("Y decreasing drops row 0")
            << QList<analysis_filter>{make_filter("Y", op_decreasing, 0)} << 0.0 << "1 7 7 7 | - | -";
        QTest::newRow("three filters and a row lag")
            << QList<analysis_filter>{make_filter("F", op_equal, 1), make_filter("V", op_greater_equal, 4),
                                      make_filter("T", op_less_equal, 8)}
            << 1.0 << "1 9 9 9 | 1 5 5 5 | 1 7 7 7";
        // The ERR operator passes no record, so every row stays empty.
        QTest::newRow("ERR takes no rows")
            << QList<analysis_filter>{make_filter("F", op_err, 1)} << 0.0 << "- | - | -";
        analysis_filter static_with_missing_column = make_filter("F", op_equal, 1);
        static_with_missing_column.term2_column = "NOT THERE";
        // With a static term 2, the named but missing term2_column is not looked up, and the
        // figures equal those of the F = 1 row.
        QTest::newRow("static term 2 ignores its column")
            << QList<analysis_filter>{static_with_missing_column} << 0.0 << "2 10 2 8 | 1 4 4 4 | 2 16 6 10";
    }
    void filters()
    {
        QFETCH(QList<analysis_filter>, filters);
        QFETCH(double, lag);
        QFETCH(QString, expected);
        const auto log = named_log(ten_records, "ten");
        auto analysis = make_analysis({}, y_axis_1000_3000, zmanalysis::cell_nearest);
        analysis->set_filters(filters);
        analysis->set_lag(lag);
        analysis->analyze({log.get()});
        QCOMPARE(all_figures(*analysis), expected);
        QVERIFY(analysis->get_errors().isEmpty());
    }

    // The second copy adds to the first: cell (1,0) reads "3 17 2 8" from one log and "6 34 2 8"
    // from both, with min and max unchanged.
    void several_logs_accumulate_binning()
    {
        const auto first = named_log(ten_records, "first");
        const auto second = named_log(ten_records, "second");
        auto analysis = make_analysis(x_axis_0_20, y_axis_1000_3000, zmanalysis::cell_nearest);
        analysis->analyze({first.get(), second.get()});
        QCOMPARE(figures(*analysis, 1, 0), QString("6 34 2 8"));
        QCOMPARE(figures(*analysis, 2, 2), QString("4 30 5 10"));
    }

    // The log without the filter's column F is skipped with an error naming it. The next log still
    // fills the cells as in the F = 1 filter row.
    void missing_column_skips_that_log()
    {
        const auto without_f = named_log("X,Y,V\n0,1000,100\n", "lacks F");
        const auto with_f = named_log(ten_records, "ten");
        auto analysis = make_analysis({}, y_axis_1000_3000, zmanalysis::cell_nearest);
        analysis->set_filters({make_filter("F", op_equal, 1)});
        analysis->analyze({without_f.get(), with_f.get()});
        QCOMPARE(analysis->get_errors(), QStringList{"Could not refactor for log lacks F"});
        QCOMPARE(all_figures(*analysis), QString("2 10 2 8 | 1 4 4 4 | 2 16 6 10"));
    }

    void missing_axis_or_value_column_data()
    {
        QTest::addColumn<QString>("value_column");
        QTest::addColumn<QString>("y_name");
        QTest::newRow("value column") << "NOPE"
                                      << "Y";
        QTest::newRow("Y column") << "V"
                                  << "NOPE";
    }
    // Passing the same log twice gives two errors, because each log in the list is checked and
    // reported on its own.
    void missing_axis_or_value_column()
    {
        QFETCH(QString, value_column);
        QFETCH(QString, y_name);
        const auto log = named_log(ten_records, "ten");
        table_axis y = y_axis_1000_3000;
        y.name = y_name;
        auto analysis = make_analysis(x_axis_0_20, y, zmanalysis::cell_nearest, value_column);
        analysis->analyze({log.get(), log.get()});
        QCOMPARE(analysis->get_errors(),
                 QStringList({"Could not refactor for log ten", "Could not refactor for log ten"}));
    }

    void invalid_2d_method_ends_the_run_data()
    {
        QTest::addColumn<int>("method");
        for (const int method : {0, 2, 4, 5, 6, -1})
            QTest::addRow("method %d", method) << method;
    }
    // For a 2D table, methods 0, 2, 4, 5, 6 and -1 end the whole run. The first log still reports
    // its missing columns, and the mode error follows. The third log is then not reached, since it
    // adds no second refactor error. No cell is filled, and calculate does not run, so calc stays
    // 0 where N+1 would give 1.
    void invalid_2d_method_ends_the_run()
    {
        QFETCH(int, method);
        const auto lacking = named_log("A,B\n1,2\n", "lacking");
        const auto log = named_log(ten_records, "ten");
        auto analysis = make_analysis({}, y_axis_1000_3000, method);
        QVERIFY(analysis->set_equation("N+1"));
        analysis->analyze({lacking.get(), log.get(), lacking.get()});
        QCOMPARE(analysis->get_errors(),
                 QStringList({"Could not refactor for log lacking", "Invalid analysis mode for 2d table."}));
        for (int row = 0; row < 3; ++row)
            QCOMPARE(analysis->get_cell(0, row).calc, 0.0); // calculate did not run
        QCOMPARE(all_figures(*analysis), QString("- | - | -"));
    }

    // Right alignment reports its message once per log and leaves the cells empty. The run still
    // reaches calculate, so the empty cell (2,2) gets calc 1 from N+1 with N at 0.
    void right_alignment_message_per_log()
    {
        const auto first = named_log(ten_records, "first");
        const auto second = named_log(ten_records, "second");
        auto analysis = make_analysis(x_axis_0_20, y_axis_1000_3000, zmanalysis::right_align);
        QVERIFY(analysis->set_equation("N+1"));
        analysis->analyze({first.get(), second.get()});
        const QString message = "Right alignment is not yet implemented because I have not had time.";
        QCOMPARE(analysis->get_errors(), QStringList({message, message}));
        QCOMPARE(analysis->get_cell(2, 2).count, 0);
        QCOMPARE(analysis->get_cell(2, 2).calc, 1.0); // calculate ran
    }

    // In a 3D table, methods 6, -1 and 99 leave every cell empty without any error, unlike the 2D
    // case.
    void unknown_3d_method_fills_nothing()
    {
        const auto log = named_log(ten_records, "ten");
        for (const int method : {6, -1, 99})
        {
            auto analysis = make_analysis(x_axis_0_20, y_axis_1000_3000, method);
            analysis->analyze({log.get()});
            QVERIFY(analysis->get_errors().isEmpty());
            QCOMPARE(all_figures(*analysis), QString("-, -, - | -, -, - | -, -, -"));
        }
    }

    void run_stops_without_names_or_configuration_data()
    {
        QTest::addColumn<QString>("value_column");
        QTest::addColumn<table_axis>("x");
        QTest::addColumn<table_axis>("y");
        table_axis unnamed_y = y_axis_1000_3000;
        unnamed_y.name.clear();
        table_axis unnamed_x = x_axis_0_20;
        unnamed_x.name.clear();
        QTest::newRow("no value column") << "" << x_axis_0_20 << y_axis_1000_3000;
        QTest::newRow("no Y name") << "V" << table_axis() << unnamed_y;
        QTest::newRow("no X name") << "V" << unnamed_x << y_axis_1000_3000;
        QTest::newRow("Y name without breakpoints") << "V" << table_axis() << make_axis("Y", {});
        QTest::newRow("Y not increasing") << "V" << table_axis() << make_axis("Y", {2000, 1000, 3000});
        table_axis unset_precision = x_axis_0_20;
        unset_precision.precision = -1;
        QTest::newRow("X without precision") << "V" << unset_precision << y_axis_1000_3000;
    }
    // Each data row lacks something a run needs. The run ends without an error, and no cell has
    // figures. calc stays 0 although N+1 would give 1, which shows that calculate never ran.
    void run_stops_without_names_or_configuration()
    {
        QFETCH(QString, value_column);
        QFETCH(table_axis, x);
        QFETCH(table_axis, y);
        const auto log = named_log(ten_records, "ten");
        auto analysis = make_analysis(x, y, zmanalysis::cell_nearest, value_column);
        analysis->set_equation("N+1");
        analysis->analyze({log.get()});
        QVERIFY(analysis->get_errors().isEmpty());
        for (int col = 0; col < analysis->get_column_count(); ++col)
            for (int row = 0; row < analysis->get_row_count(); ++row)
                QCOMPARE(figures(*analysis, col, row), QString("-"));
        QCOMPARE(analysis->get_cell(0, 0).calc, 0.0);
    }

    // The first wait takes the geometry_changed left over from set-up. After the spy is cleared,
    // analyze must give exactly one geometry_changed and no data_changed.
    void run_signals_geometry_once()
    {
        const auto log = named_log(ten_records, "ten");
        auto analysis = make_analysis(x_axis_0_20, y_axis_1000_3000, zmanalysis::cell_nearest);
        QSignalSpy geometry(analysis.get(), &zmtablemodel::geometry_changed);
        QSignalSpy data(analysis.get(), &zmtablemodel::data_changed);
        QVERIFY(geometry.wait());
        geometry.clear();
        analysis->analyze({log.get()});
        QVERIFY(geometry.wait());
        QCOMPARE(geometry.count(), 1);
        QCOMPARE(data.count(), 0);
    }

    // Samples along Y on the line z = 2y + 1 with the deviations (1, -1, 0, 0, -1, 1), which
    // leave the fit exact and give each segment the residual sum 4.
    void y_regression_2d()
    {
        // A row's sum is the fitted line's value at its breakpoint: 2·0+1 = 1, 2·10+1 = 21 and
        // 2·20+1 = 41. Min and max span the samples of the adjoining segments; row 2, for example,
        // runs from 26 (y 12 and 13) to 36 (y 17). Regression cells are marked fixed.
        const auto log = named_log(y_line_log({0, 12}), "line");
        auto analysis = make_analysis({}, make_axis("Y", {0, 10, 20}), zmanalysis::y_linear_regression);
        analysis->analyze({log.get()});
        QVERIFY(analysis->get_errors().isEmpty());
        // row 0: segment 0; row 1: both segments (21 from each); row 2: segment 1 alone.
        QCOMPARE(all_figures(*analysis), QString("6 1 2 12 | 6 21 2 36 | 6 41 26 36"));
        QVERIFY(analysis->get_cell(0, 0).fixed);
    }

    void strict_range_drops_samples_beyond_the_edges()
    {
        // On the line at y = 20 (kept) and far off it at y = 20.5 (beyond the last breakpoint).
        const QByteArray text = y_line_log({0, 12}) + "20,41\n20.5,1000\n";
        // The sample at y 20 lies on the line, so the strict fit keeps 41 and row 2 counts 7 with
        // max 41. Without strict range, the sample at 20.5 joins as an eighth and, lying far off
        // the line, moves the fitted value away from 41.
        const auto log = named_log(text, "line");
        auto strict = make_analysis({}, make_axis("Y", {0, 10, 20}), zmanalysis::y_linear_regression);
        strict->set_strict_range(true);
        strict->analyze({log.get()});
        QCOMPARE(figures(*strict, 0, 2), QString("7 41 26 41"));
        auto loose = make_analysis({}, make_axis("Y", {0, 10, 20}), zmanalysis::y_linear_regression);
        loose->analyze({log.get()});
        QCOMPARE(loose->get_cell(0, 2).count, 8);
        QVERIFY(loose->get_cell(0, 2).sum != 41);

        // Binning ignores strict range: the far sample lands in the last row.
        auto binning = make_analysis({}, make_axis("Y", {0, 10, 20}), zmanalysis::cell_nearest);
        binning->set_strict_range(true);
        binning->analyze({log.get()});
        QCOMPARE(binning->get_cell(0, 2).max, 1000.0);
    }

    // A plane z = x + 2y sampled on the rows y = 0 and y = 10 at x = 0..4 and 6..10: the row
    // lines fit exactly, the column lines through two clusters with residual sum 20 each.
    void regression_3d_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("minimum_count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bilinear") << 0 << 0 << "20 1 0 24, 20 9 0 30 | 20 21 0 30, 20 29 6 30";
        QTest::newRow("X linear, exact fit is count 0")
            << 2 << 0 << "0 0 0 10, 0 10 0 10 | 0 20 20 30, 0 30 20 30";
        QTest::newRow("Y linear") << 3 << 0 << "20 2 0 24, 20 8 6 30 | 20 22 0 24, 20 28 6 30";
    }
    void regression_3d()
    {
        QFETCH(int, method);
        QFETCH(int, minimum_count);
        QFETCH(QString, expected);
        const auto log = named_log(plane_log({0, 10}), "plane");
        // With X linear, the row lines fit the plane exactly. Each sum is then the plane's value
        // at its corner (0, 10, 20, 30), and each count is 0, which the default minimum count
        // treats as empty. The other two methods give cell (0,0) a count of 20, so it shows.
        auto analysis = make_analysis(make_axis("X", {0, 10}), make_axis("Y", {0, 10}), method);
        analysis->set_minimum_count(minimum_count);
        analysis->analyze({log.get()});
        QCOMPARE(all_figures(*analysis), expected);
        // With the default minimum count a cell whose count is 0 is empty.
        QCOMPARE(analysis->is_cell_empty(0, 0), method == zmanalysis::x_linear_regression);
    }

    // An end segment of two samples only 0.01 apart is a line: it counts in the row line's
    // average error, which keeps the threshold low enough to leave segment 0 untrusted.
    void regression_close_samples_count_in_the_average()
    {
        const auto log = named_log("X,Y,V\n1000,0,1001.58\n1001,0,1000.42\n1002,0,1002.42\n1003,0,1007.58\n"
                                   "1004,0,1008\n1005,0,1010\n1010,0,1021\n1011,0,1021\n1012,0,1023\n"
                                   "1013,0,1027\n1014,0,1028\n1015,0,1030\n1022,0,1044\n1022.01,0,1050\n",
                                   "close");
        auto analysis = make_analysis(make_axis("X", {1000, 1010, 1020, 1030}), make_axis("Y", {0, 100}),
                                      zmanalysis::x_linear_regression);
        // Row 0 reads 1020 at X 1010, within 1e-9, while the cells at X 1000, 1020 and 1030 stay
        // empty.
        analysis->analyze({log.get()});
        QVERIFY(analysis->is_cell_empty(0, 0));
        QVERIFY(!analysis->is_cell_empty(0, 1));
        COMPARE_NEAR(analysis->get_cell_value(0, 1), 1020, 1e-9);
        QVERIFY(analysis->is_cell_empty(0, 2));
        QVERIFY(analysis->is_cell_empty(0, 3));
    }

    // The fit pools samples from all logs before solving. The y 0 and y 10 rows in separate logs
    // give the same cells as one log holding both, and the two halves of the y line give the same
    // cells as the whole line.
    void regression_fits_all_logs_together()
    {
        const auto rows_0 = named_log(plane_log({0}), "y0");
        const auto rows_10 = named_log(plane_log({10}), "y10");
        const auto both = named_log(plane_log({0, 10}), "both");
        auto split =
            make_analysis(make_axis("X", {0, 10}), make_axis("Y", {0, 10}), zmanalysis::bilinear_regression);
        split->analyze({rows_0.get(), rows_10.get()});
        auto whole =
            make_analysis(make_axis("X", {0, 10}), make_axis("Y", {0, 10}), zmanalysis::bilinear_regression);
        whole->analyze({both.get()});
        QCOMPARE(all_figures(*split), all_figures(*whole));
        QCOMPARE(figures(*split, 0, 0), QString("20 1 0 24"));

        auto split_1d = make_analysis({}, make_axis("Y", {0, 10, 20}), zmanalysis::y_linear_regression);
        const auto low = named_log(y_line_log({0}), "low");
        const auto high = named_log(y_line_log({12}), "high");
        split_1d->analyze({low.get(), high.get()});
        QCOMPARE(all_figures(*split_1d), QString("6 1 2 12 | 6 21 2 36 | 6 41 26 36"));
    }

    // A single X breakpoint leaves the bilinear fit nothing to span: no cell is filled and no
    // error is reported.
    void regression_needs_two_breakpoints()
    {
        const auto log = named_log(plane_log({0, 10}), "plane");
        auto analysis =
            make_analysis(make_axis("X", {0}), make_axis("Y", {0, 10}), zmanalysis::bilinear_regression);
        analysis->analyze({log.get()});
        QVERIFY(analysis->get_errors().isEmpty());
        QCOMPARE(all_figures(*analysis), QString("- | -"));
    }

    // Binning of a larger generated log against a brute-force computation.
    void binning_cross_check_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("nearest") << 1;
        QTest::newRow("left align") << 4;
    }
    void binning_cross_check()
    {
        QFETCH(int, method);
        const QList<double> xs{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        const QList<double> ys{0, 5, 12, 30, 31, 60, 100};
        // Seeding with the method makes each data row repeatable. X and Y are halves from -5 to
        // 110, reaching past both ends of the breakpoints, and V is in quarters from 0 to 249.75.
        QRandomGenerator random(method);
        const int records = 5000;
        QList<double> x(records), y(records), v(records);
        QByteArray text = "X,Y,V\n";
        for (int r = 0; r < records; ++r)
        {
            // Whole and half numbers hit breakpoints and half-way points often.
            x[r] = random.bounded(-10, 221) * 0.5;
            y[r] = random.bounded(-10, 221) * 0.5;
            v[r] = random.bounded(0, 1000) * 0.25;
            text += QByteArray::number(x[r]) + ',' + QByteArray::number(y[r]) + ',' +
                    QByteArray::number(v[r]) + '\n';
        }
        const auto log = named_log(text, "random");
        auto analysis = make_analysis(make_axis("X", xs), make_axis("Y", ys), method);
        analysis->set_filters({make_filter("V", op_greater, 20)});
        analysis->set_lag(1);
        analysis->analyze({log.get()});

        // Left align picks the last breakpoint strictly below the value, or index 0 when none is.
        // Nearest keeps the later of equally near breakpoints through <=, so y 2.5, midway between
        // 0 and 5, goes to 5. Values beyond either end land in the end cells.
        const auto expected_index = [method](const QList<double>& b, double value)
        {
            if (method == zmanalysis::cell_left_align)
            {
                int found = 0;
                for (int i = 1; i < b.size(); ++i)
                    if (b[i] < value)
                        found = i;
                return found;
            }
            int best = 0;
            for (int i = 1; i < b.size(); ++i)
                if (qAbs(b[i] - value) <= qAbs(b[best] - value))
                    best = i;
            return best;
        };
        // The cells are laid out column by column as col * ys.size() + row. The filter V > 20 is
        // tested on record r and the sample is taken from r + 1, matching a lag of 1 row. The last
        // record has no successor, so it is left out.
        QList<analysis_cell> expected(xs.size() * ys.size());
        for (int r = 0; r + 1 < records; ++r)
        {
            if (!(v[r] > 20))
                continue;
            expected[expected_index(xs, x[r]) * ys.size() + expected_index(ys, y[r])].add_sample(v[r + 1]);
        }
        for (int col = 0; col < xs.size(); ++col)
        {
            for (int row = 0; row < ys.size(); ++row)
            {
                const analysis_cell want = expected[col * ys.size() + row];
                const analysis_cell got = analysis->get_cell(col, row);
                QCOMPARE(got.count, want.count);
                QCOMPARE(got.sum, want.sum);
                QCOMPARE(got.min, want.min);
                QCOMPARE(got.max, want.max);
            }
        }
    }

private:
    // Columns Y,V: six samples per start on z = 2y + 1 plus the deviations (1, -1, 0, 0, -1, 1).
    static QByteArray y_line_log(const QList<int>& starts)
    {
        // The deviations square-sum to 1+1+0+0+1+1 = 4 per start. Start 0 gives y 0 to 5 with V 2,
        // 2, 5, 7, 8 and 12.
        const int e[6] = {1, -1, 0, 0, -1, 1};
        QByteArray text = "Y,V\n";
        for (const int start : starts)
            for (int k = 0; k < 6; ++k)
                text += QByteArray::number(start + k) + ',' + QByteArray::number(2 * (start + k) + 1 + e[k]) +
                        '\n';
        return text;
    }

    // Columns X,Y,V: z = x + 2y at x = 0..4 and 6..10 on each given y.
    static QByteArray plane_log(const QList<int>& rows)
    {
        // x skips 5, so each y row has two clusters of five samples, 0 to 4 and 6 to 10.
        QByteArray text = "X,Y,V\n";
        for (const int y : rows)
            for (const int x : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10})
                text += QByteArray::number(x) + ',' + QByteArray::number(y) + ',' +
                        QByteArray::number(x + 2 * y) + '\n';
        return text;
    }
};

QTEST_GUILESS_MAIN(tst_analysis_run)
#include "tst_analysis_run.moc"
