/*
 * Tests dynamic columns. A dyncol_column holds lettered variables, either log columns or 2D table
 * lookups, and an equation over those letters; with no equation its variables are summed. A
 * dyncol_list holds columns and is written to and read from a settings_record, with caps on column
 * count and on total lookup cells. zmdatalog::reload_dynamic_columns evaluates a list over every
 * record and appends the valid columns after the logged ones. The tests also cover per-log value
 * budgets, columns that read earlier dynamic columns, multithreaded computation matching
 * per-record evaluate, and signals.
 */
#include "datalogs/dyncol_list.h"
#include "datalogs/zmdatalog.h"
#include "largest_records.h"
#include "log_fixture.h"
#include "seams/budgets.h"
#include "store/settings_record.h"
#include "tables/interpolation_choice.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Records: RPM, MAP, Load
const QByteArray engine_log = "RPM,MAP,Load\n20,10,5\n4,100,6\n-10,50,20\n";

// X (RPM) 0, 10; Y (Load) 0, 10; rows 0 10 / 20 30.
zmtable lookup_table()
{
    table_axis x;
    x.name = "RPM";
    x.precision = 0;
    x.values = {0, 10};
    table_axis y = x;
    y.name = "Load";
    zmtable t;
    // set_cell_value takes the value, then the row (Load), then the column (RPM). For example 10
    // goes to Load 0, RPM 10.
    t.set_axes(x, y, interpolation_choice::clear_all, 0);
    t.set_cell_value(0, 0, 0);
    t.set_cell_value(10, 0, 1);
    t.set_cell_value(20, 1, 0);
    t.set_cell_value(30, 1, 1);
    return t;
}

dyncol_column column_of(const QString& name, const QStringList& sources, const QString& equation)
{
    dyncol_column column(name);
    for (const QString& source : sources)
        column.add_column_variable(source);
    column.set_equation(equation);
    return column;
}

// Encodes under the DYNCOL tag and decodes back, as storage does. The Q_ASSERT on the decode
// result is checked only in debug builds.
dyncol_list round_trip(const dyncol_list& list)
{
    settings_record decoded;
    const bool ok = decode_record(decoded, encode_record(list.to_record(), "DYNCOL"), "DYNCOL");
    Q_ASSERT(ok);
    dyncol_list restored;
    restored.from_record(decoded);
    return restored;
}

QList<double> column_values(const zmdatalog& log, const QString& name)
{
    return log.get_column_data(log.get_column_index(name));
}

// A lookup variable over RPM and Load whose table record holds `values` cells.
settings_record lookup_record(int columns, int rows, qsizetype values)
{
    const auto axis = [](const QString& name, int count)
    {
        table_axis a;
        a.name = name;
        a.precision = 0;
        for (int i = 0; i < count; ++i)
            a.values.append(i);
        return a;
    };
    settings_record table;
    table.set_value("2D", false);
    table.set_value("XAXIS", axis("RPM", columns).to_text());
    table.set_value("YAXIS", axis("Load", rows).to_text());
    table.set_value("DAT", QVariantList(values, 1.0));
    settings_record variable;
    variable.set_value("TYPE", "L");
    variable.set_record("TBL", table);
    variable.set_value("SOURCES", QStringList{"RPM", "Load"});
    return variable;
}

// One variable of the given TYPE code reading a single source column.
settings_record variable_record(const QString& type, const QString& source)
{
    settings_record record;
    record.set_value("TYPE", type);
    record.set_value("SOURCES", QStringList{source});
    return record;
}

// Lets a zero-delay timer fire and its queued delivery run.
void drain_events()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool same(double a, double b)
{
    // NaN compares equal to NaN here, which == alone never does, so null lookups and invalid
    // results can be compared.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}
} // namespace

class tst_dyncol : public QObject
{
    Q_OBJECT

private slots:
    void letters()
    {
        // Indexes 0..22 give A..W and 23..45 give a..w, 46 letters in all. Anything outside that
        // range gives an empty string.
        QCOMPARE(get_variable_letter(0), QStringLiteral("A"));
        QCOMPARE(get_variable_letter(22), QStringLiteral("W"));
        QCOMPARE(get_variable_letter(23), QStringLiteral("a"));
        QCOMPARE(get_variable_letter(45), QStringLiteral("w"));
        QCOMPARE(get_variable_letter(46), QString());
        QCOMPARE(get_variable_letter(-1), QString());
    }

    void evaluate_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("equation");
        // For record 0: 20*10/2 = 100; an empty equation sums 20+10+5 = 35; ^ is a power, so 2^3+1
        // = 9; MAP 10 > Load 5 gives sqrt(100) = 10.
        QTest::addColumn<double>("expected"); // for the record RPM 20, MAP 10, Load 5

        QTest::newRow("product over two") << QStringList{"RPM", "MAP"} << "A*B/2" << 100.0;
        QTest::newRow("empty equation sums") << QStringList{"RPM", "MAP", "Load"} << "" << 35.0;
        QTest::newRow("constants only") << QStringList{} << "2^3+1" << 9.0;
        QTest::newRow("function and condition")
            << QStringList{"MAP", "Load"} << "A>B ? sqrt(A*10) : 0" << 10.0;
        QTest::newRow("same column twice") << QStringList{"RPM", "RPM"} << "A-B" << 0.0;
    }

    void evaluate()
    {
        QFETCH(QStringList, sources);
        QFETCH(QString, equation);
        QFETCH(double, expected);

        const auto log = load_log(engine_log);
        const dyncol_column column = column_of("C", sources, equation);
        QCOMPARE(column.get_error(), QString());
        QVERIFY(column.check_sources(*log));
        QCOMPARE(column.evaluate(*log, 0), expected);
    }

    void bad_equation_keeps_column_out_until_fixed()
    {
        const auto log = load_log(engine_log);
        dyncol_list list;
        // Bad uses C with only two variables (A and B), so it carries an error, fails
        // check_sources, evaluates to NaN and is left out of the log.
        list.append_column(column_of("Bad", {"RPM", "MAP"}, "A+B+C"));
        list.append_column(column_of("Good", {"RPM"}, "A*2"));
        dyncol_column* bad = list.get_column(0);
        QVERIFY(!bad->get_error().isEmpty());
        QVERIFY(!bad->check_sources(*log));
        QVERIFY(std::isnan(bad->evaluate(*log, 0)));

        log->reload_dynamic_columns(list);
        QCOMPARE(log->get_column_names(false), (QStringList{"RPM", "MAP", "Load", "Good"}));

        // The third variable supplies C. Bad becomes RPM+MAP+Load (35, 110, 60) and takes its list
        // place before Good (twice RPM: 40, 8, -20).
        bad->add_column_variable("Load");
        QCOMPARE(bad->get_error(), QString());
        log->reload_dynamic_columns(list);
        QCOMPARE(log->get_column_names(false), (QStringList{"RPM", "MAP", "Load", "Bad", "Good"}));
        QCOMPARE(column_values(*log, "Bad"), (QList<double>{35, 110, 60}));
        QCOMPARE(column_values(*log, "Good"), (QList<double>{40, 8, -20}));
    }

    void column_without_variables_or_equation_is_left_out()
    {
        const auto log = load_log(engine_log);
        // With no variables and no equation there is nothing to compute, unlike the constants-only
        // equation above, which passes.
        QVERIFY(!dyncol_column("Empty").check_sources(*log));
    }

    void removing_a_variable_renames_the_later_letters()
    {
        const auto log = load_log(engine_log);
        dyncol_column column = column_of("C", {"RPM", "MAP"}, "A");
        QCOMPARE(column.evaluate(*log, 0), 20.0);
        // Removing variable 0 shifts MAP to letter A, so "A" now gives 10, and B no longer exists.
        column.remove_variable(0);
        QCOMPARE(column.get_variables().size(), 1);
        QCOMPARE(column.get_variables().at(0).get_display_text(), QStringLiteral("MAP"));
        QCOMPARE(column.evaluate(*log, 0), 10.0);
        column.set_equation("A+B");
        QVERIFY(!column.get_error().isEmpty());

        // An index outside the variables is ignored by both remove_variable and
        // replace_column_variable.
        column.remove_variable(5); // outside: nothing changes
        column.replace_column_variable(3, "Load");
        QCOMPARE(column.get_variables().size(), 1);
        column.replace_column_variable(0, "Load");
        column.set_equation("A");
        QCOMPARE(column.evaluate(*log, 0), 5.0);
    }

    void forty_seventh_variable_has_no_letter()
    {
        dyncol_column column("Many");
        for (int i = 0; i < 46; ++i)
            column.add_column_variable("RPM");
        QCOMPARE(column.get_error(), QString());
        // The 47th variable has no letter, so the column reports an error; "nvalid" matches either
        // case of the first letter.
        column.add_column_variable("RPM");
        QVERIFY2(column.get_error().contains("nvalid"), qPrintable(column.get_error()));
        column.remove_variable(46);
        QCOMPARE(column.get_error(), QString());
    }

    void lookups_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tail");
        // Linear at (5,5) is the middle of all four cells, 15. At (20,5) continue extends the
        // Load-5 row (10 at RPM 0, 20 at RPM 10) to 30, flat holds 20 and null gives NaN. At
        // (4,6), 4 + 0.6*20 = 16. Nearest picks (10,10) = 30 for the first two and (0,10) = 20 for
        // the third.
        QTest::addColumn<QList<double>>("expected"); // for (RPM, Load) = (5, 5), (20, 5), (4, 6)

        QTest::newRow("linear continue") << 1 << 0 << QList<double>{15, 30, 16};
        QTest::newRow("linear flat") << 1 << 1 << QList<double>{15, 20, 16};
        QTest::newRow("linear null") << 1 << 2 << QList<double>{15, qQNaN(), 16};
        QTest::newRow("nearest flat") << 0 << 1 << QList<double>{30, 30, 20};
        QTest::newRow("nearest null") << 0 << 2 << QList<double>{30, qQNaN(), 20};
    }

    void lookups()
    {
        QFETCH(int, mode);
        QFETCH(int, tail);
        QFETCH(QList<double>, expected);

        const auto log = load_log("RPM,Load\n5,5\n20,5\n4,6\n");
        dyncol_column column("L");
        column.add_lookup_variable(lookup_table(), lookup_config{lookup_mode(mode), lookup_tail(tail)});
        // A lookup variable takes its sources from the table's axis names, X first.
        QCOMPARE(column.get_variables().at(0).get_sources(), (QStringList{"RPM", "Load"}));
        QVERIFY(column.check_sources(*log));
        for (int r = 0; r < 3; ++r)
            QVERIFY2(same(column.evaluate(*log, r), expected[r]), qPrintable(QString::number(r)));
    }

    void display_texts()
    {
        zmtable table;
        table_axis x;
        x.name = "RPM";
        x.values = {1, 2, 3, 4, 5, 6, 7, 8};
        table_axis y;
        y.name = "Load";
        y.values = {1, 2, 3, 4, 5, 6};
        table.set_axes(x, y, interpolation_choice::clear_all, 0);
        dyncol_column column("C");
        column.add_column_variable("MAP");
        column.add_lookup_variable(table, lookup_config{});
        QCOMPARE(column.get_variables().at(0).get_display_text(), QStringLiteral("MAP"));
        // A lookup shows columns x rows followed by both axis names.
        QCOMPARE(column.get_variables().at(1).get_display_text(), QStringLiteral("8x6 vs RPM vs Load"));

        settings_record two_sources;
        two_sources.set_value("TYPE", "D");
        two_sources.set_value("SOURCES", QStringList{"RPM", "MAP"});
        dyncol_variable variable;
        // A "D" record with two sources still reads, but it displays ERR.
        QVERIFY(variable.from_record(two_sources));
        QCOMPARE(variable.get_display_text(), QStringLiteral("ERR"));
    }

    void dyncol_record_round_trips()
    {
        const auto log = load_log("RPM,Load,MAP\n5,5,1\n20,5,2\n4,6,3\n");
        dyncol_list list;
        // An empty equation sums its variables, so record 1 gives 4 + 2 = 22 (RPM + MAP), checked
        // after the round trip.
        dyncol_column sum = column_of("Sum", {"RPM", "MAP"}, "");
        list.append_column(sum);
        dyncol_column mixed = column_of("Mixed", {"MAP"}, "A*B");
        mixed.add_lookup_variable(lookup_table(),
                                  lookup_config{lookup_mode::nearest, lookup_tail::null_value});
        list.append_column(mixed);

        const dyncol_list restored = round_trip(list);
        QCOMPARE(restored.get_count(), 2);
        const dyncol_column* r_sum = restored.get_column(0);
        const dyncol_column* r_mixed = restored.get_column(1);
        QCOMPARE(r_sum->get_name(), QStringLiteral("Sum"));
        QCOMPARE(r_sum->get_equation(), QString());
        QCOMPARE(r_mixed->get_equation(), QStringLiteral("A*B"));
        const dyncol_variable& lookup = r_mixed->get_variables().at(1);
        QCOMPARE(lookup.get_type(), int(dyncol_variable::table_lookup));
        QVERIFY(lookup.get_lookup_config() == (lookup_config{lookup_mode::nearest, lookup_tail::null_value}));
        QVERIFY(lookup.get_table().has_same_geometry(lookup_table()));
        QCOMPARE(lookup.get_table().get_x_axis_name(), QStringLiteral("RPM"));
        for (int r = 0; r < 3; ++r)
        {
            // Restored columns must give the same value on every record as the originals, NaN
            // included.
            QVERIFY(same(r_sum->evaluate(*log, r), sum.evaluate(*log, r)));
            QVERIFY(same(r_mixed->evaluate(*log, r), mixed.evaluate(*log, r)));
        }
        QCOMPARE(r_sum->evaluate(*log, 1), 22.0);
    }

    void damaged_records_data()
    {
        QTest::addColumn<QString>("case_name");
        QTest::newRow("unknown variable type") << "type";
        QTest::newRow("huge counts") << "huge";
        QTest::newRow("lookup table that does not import") << "table";
    }

    void damaged_records()
    {
        QFETCH(QString, case_name);
        const auto log = load_log(engine_log);
        const settings_record good_variable = variable_record("D", "MAP");
        settings_record column;
        column.set_value("NAME", "C");
        column.set_value("EQUATION", "A");
        settings_record list;
        // In every case the damaged part is skipped, and the one column keeps only the good MAP
        // variable, which becomes A and gives 10 at record 0.
        if (case_name == "type")
        {
            column.set_value("N_VARS", qint64(2));
            column.set_record("@VAR0", variable_record("X", "RPM"));
            column.set_record("@VAR1", good_variable);
            list.set_value("N", qint64(1));
        }
        else if (case_name == "table")
        {
            column.set_value("N_VARS", qint64(2));
            // A 2×2 table needs four cells, so five cells stop the table from importing.
            column.set_record("@VAR0", lookup_record(2, 2, 5)); // one value too many
            column.set_record("@VAR1", good_variable);
            list.set_value("N", qint64(1));
        }
        else
        {
            // as if typed into the SQL console: the loops stop at the first missing
            // key
            column.set_value("N_VARS", qint64(2'000'000'000));
            column.set_record("@VAR0", good_variable);
            list.set_value("N", qint64(2'000'000'000));
        }
        list.set_record("@COL0", column);

        dyncol_list restored;
        QVERIFY(restored.from_record(list));
        QCOMPARE(restored.get_count(), 1);
        const dyncol_column* c = restored.get_column(0);
        QCOMPARE(c->get_variables().size(), 1);
        QCOMPARE(c->get_variables().at(0).get_sources(), QStringList{"MAP"});
        QCOMPARE(c->evaluate(*log, 0), 10.0);
    }

    // DYNCOL is read for every loaded log: the lookup tables of one record share one cell
    // budget, and a table that does not import still spent the cells it allocated.
    void lookup_tables_share_one_cell_budget()
    {
        settings_record first;
        first.set_value("NAME", "First");
        first.set_value("N_VARS", qint64(2));
        // The test expects both of First's tables dropped and Second's 2×2 table kept, per the
        // shared budget described above.
        first.set_record("@VAR0", lookup_record(3000, 3000, 0));       // 9,000,000 cells, dropped
        first.set_record("@VAR1", lookup_record(1000, 1001, 1001000)); // beyond what is left
        settings_record second;
        second.set_value("NAME", "Second");
        second.set_value("N_VARS", qint64(2));
        second.set_record("@VAR0", lookup_record(2, 2, 4));
        second.set_record("@VAR1", variable_record("D", "MAP"));
        settings_record list;
        list.set_value("N", qint64(2));
        list.set_record("@COL0", first);
        list.set_record("@COL1", second);

        dyncol_list restored;
        QVERIFY(restored.from_record(list));
        QCOMPARE(restored.get_count(), 2);
        QVERIFY(restored.get_column(0)->get_variables().isEmpty());
        const QList<dyncol_variable>& kept = restored.get_column(1)->get_variables();
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.at(0).get_table().get_column_count(), 2);
        QCOMPARE(kept.at(1).get_sources(), QStringList{"MAP"});

        // A fresh record starts with the whole budget again.
        dyncol_list again;
        // Reading the same record into a new list keeps Second's two variables again, so the
        // budget does not carry over between calls.
        QVERIFY(again.from_record(list));
        QCOMPARE(again.get_column(1)->get_variables().size(), 2);
    }

    // The largest list the dialogs let a user build is stored and read back whole.
    void largest_list_reads_back_whole()
    {
        zmtable lookup;
        // 1000 × 1000 cells fill budgets::table_cells exactly, as the comparison below shows, and
        // cell (999, 999) marks the far corner.
        QVERIFY(lookup.set_axes(table_axis("RPM", 0, counting(1000)), table_axis("Load", 0, counting(1000)),
                                interpolation_choice::clear_all, 0));
        lookup.set_cell_value(7.5, 999, 999);
        dyncol_list list;
        dyncol_column first("Lookup");
        first.add_lookup_variable(lookup, lookup_config());
        list.append_column(first);
        for (int i = 1; i < budgets::dyncol_columns; ++i)
            list.append_column(column_of(QString::number(i), {"RPM", "MAP", "Load"}, "A*B+C"));
        // An empty refusal means the list may be stored.
        QCOMPARE(list.storing_refusal(), QString());

        const dyncol_list restored = round_trip(list);
        QVERIFY(!restored.was_cut());
        QCOMPARE(restored.get_count(), budgets::dyncol_columns);
        const zmtable& read = restored.get_column(0)->get_variables().at(0).get_table();
        QCOMPARE(read.get_row_count() * read.get_column_count(), budgets::table_cells);
        QCOMPARE(read.get_cell_value(999, 999), 7.5);
        QCOMPARE(restored.get_column(budgets::dyncol_columns - 1)->get_variables().size(), 3);

        // One cell more than the list reads back is refused before it is stored.
        first.add_lookup_variable(lookup_table(), lookup_config());
        *list.get_column(0) = first;
        QCOMPARE(list.storing_refusal(),
                 QString("The lookup tables hold 1000004 cells; the dynamic columns hold at most 1000000."));
    }

    void missing_keys_read_as_defaults()
    {
        settings_record empty_list;
        empty_list.set_value("N", qint64(0));
        dyncol_list list;
        list.append_column(dyncol_column("old"));
        // N = 0 replaces the list's earlier column with nothing.
        QVERIFY(list.from_record(empty_list));
        QCOMPARE(list.get_count(), 0);

        const auto log = load_log(engine_log);
        const settings_record variable = variable_record("D", "RPM");
        settings_record column;
        column.set_value("NAME", "NoEquation");
        column.set_value("N_VARS", qint64(2));
        column.set_record("@VAR0", variable);
        column.set_record("@VAR1", variable);
        dyncol_column c;
        // A missing EQUATION key reads as empty, so the two RPM variables are summed: 20 + 20 =
        // 40.
        c.from_record(column);
        QCOMPARE(c.get_equation(), QString());
        QCOMPARE(c.evaluate(*log, 0), 40.0);
    }

    void copies_own_their_slots()
    {
        const auto log = load_log(engine_log);
        auto original = std::make_unique<dyncol_column>(column_of("C", {"RPM", "MAP"}, "A-B"));
        original->add_lookup_variable(lookup_table(), lookup_config{lookup_mode::linear, lookup_tail::flat});
        original->set_equation("A-B+C");
        const dyncol_column copy(*original);
        dyncol_column assigned("other");
        assigned = *original;
        dyncol_list list;
        list.append_column(*original);
        const dyncol_list list_copy = list;
        // The copy, the assignment and the copied list must all still evaluate after the original
        // is destroyed.
        original.reset();

        // 20 - 10 + the lookup at (20, 5), held at the X edge: 20
        QCOMPARE(copy.evaluate(*log, 0), 30.0);
        QCOMPARE(assigned.evaluate(*log, 0), 30.0);
        QCOMPARE(list_copy.get_column(0)->evaluate(*log, 0), 30.0);

        dyncol_column moved(std::move(assigned));
        QCOMPARE(moved.evaluate(*log, 1), copy.evaluate(*log, 1));
    }

    // Each column Ci is RPM + i, added after the three logged columns for 103 in all.
    void hundred_columns_each_evaluate()
    {
        const auto log = load_log(engine_log);
        dyncol_list list;
        for (int i = 0; i < 100; ++i)
            list.append_column(
                column_of(QStringLiteral("C%1").arg(i), {"RPM"}, QStringLiteral("A+%1").arg(i)));
        log->reload_dynamic_columns(list);
        QCOMPARE(log->get_column_count(), 103);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(column_values(*log, QStringLiteral("C%1").arg(i)),
                     (QList<double>{20.0 + i, 4.0 + i, -10.0 + i}));
    }

    void columns_read_earlier_dynamic_columns()
    {
        const auto log = load_log(engine_log);
        dyncol_list list;
        list.append_column(column_of("Boost", {"MAP"}, "A-100"));
        list.append_column(column_of("Twice", {"Boost"}, "A*2"));
        log->reload_dynamic_columns(list);
        // Boost is MAP - 100 (-90, 0, -50), and Twice reads Boost to give -180, 0, -100.
        QCOMPARE(column_values(*log, "Twice"), (QList<double>{-180, 0, -100}));

        dyncol_list forward;
        // Early reads Late, which comes after it, so Early is left out while Late is kept.
        forward.append_column(column_of("Early", {"Late"}, "A"));
        forward.append_column(column_of("Late", {"RPM"}, "A"));
        log->reload_dynamic_columns(forward);
        QCOMPARE(log->get_column_names(false), (QStringList{"RPM", "MAP", "Load", "Late"}));
    }

    void large_logs_give_the_values_of_one_record_at_a_time()
    {
        // Enough records to be computed in ranges on several threads.
        QByteArray text("RPM,MAP,Load\n");
        for (int i = 0; i < 100000; ++i)
            text += QByteArray::number(i % 97 * 0.25) + ',' + QByteArray::number(i % 13 * 20) + ',' +
                    QByteArray::number(i % 11) + '\n';
        const auto log = load_log(text);
        QCOMPARE(log->get_row_count(), 100000);
        dyncol_list list;
        list.append_column(column_of("Boost", {"MAP"}, "A-100"));
        list.append_column(column_of("Twice", {"Boost"}, "A*2"));
        list.append_column(column_of("Dup", {"RPM"}, "A*2"));
        // Two columns named Dup, the second reading "Dup"; the check below only requires the log
        // to match evaluate, whichever Dup it reads.
        list.append_column(column_of("Dup", {"Dup", "Load"}, "A+B"));
        // Boost is often negative, so Root yields NaN, which same() accepts.
        list.append_column(column_of("Root", {"Boost"}, "sqrt(A)"));
        dyncol_column table_column("Cell");
        table_column.add_lookup_variable(lookup_table(),
                                         lookup_config{lookup_mode::linear, lookup_tail::flat});
        list.append_column(table_column);
        log->reload_dynamic_columns(list);
        QCOMPARE(log->get_column_count(), 9);
        for (int i = 0; i < list.get_count(); ++i)
        {
            // Dynamic column i sits at index 3 + i, after RPM, MAP and Load.
            const QList<double> values = log->get_column_data(3 + i);
            QCOMPARE(values.size(), 100000);
            for (int r = 0; r < 100000; ++r)
            {
                if (!same(values.at(r), list.get_column(i)->evaluate(*log, r)))
                    QFAIL(qPrintable(QStringLiteral("column %1, record %2").arg(i).arg(r)));
            }
        }
    }

    void source_missing_in_one_of_two_logs()
    {
        const auto with_egt = load_log("RPM,EGT\n1,700\n2,800\n");
        const auto without = load_log("RPM\n1\n2\n");
        dyncol_list list;
        list.append_column(column_of("Hot", {"EGT"}, "A>750"));
        list.append_column(column_of("Rev", {"RPM"}, "A*1000"));
        with_egt->reload_dynamic_columns(list);
        without->reload_dynamic_columns(list);
        // Hot is left out only in the log without EGT; Rev is computed in both. Hot is 700 > 750 =
        // 0 and 800 > 750 = 1.
        QCOMPARE(with_egt->get_column_names(false), (QStringList{"RPM", "EGT", "Hot", "Rev"}));
        QCOMPARE(without->get_column_names(false), (QStringList{"RPM", "Rev"}));
        QCOMPARE(column_values(*without, "Rev"), (QList<double>{1000, 2000}));
        QCOMPARE(column_values(*with_egt, "Hot"), (QList<double>{0, 1}));
    }

    void reload_signals_geometry_once()
    {
        const auto log = load_log(engine_log);
        QSignalSpy geometry(log.get(), &zmtablemodel::geometry_changed);
        QSignalSpy data(log.get(), &zmtablemodel::data_changed);
        // The load's own geometry change arrives later, so QTRY waits for it.
        QTRY_COMPARE(geometry.count(), 1); // the load's own
        dyncol_list list;
        list.append_column(column_of("A2", {"RPM"}, "A*2"));
        list.append_column(column_of("B2", {"MAP"}, "A*2"));
        log->reload_dynamic_columns(list);
        // reload emits nothing at once; exactly one deferred geometry change follows, and draining
        // events shows no second one and no data change.
        QCOMPARE(geometry.count(), 1);
        QTRY_COMPARE(geometry.count(), 2);
        drain_events();
        QCOMPARE(geometry.count(), 2);
        QCOMPARE(data.count(), 0);

        // An empty list removes the dynamic columns, leaving the three logged ones.
        log->reload_dynamic_columns(dyncol_list());
        QCOMPARE(log->get_column_count(), 3);
    }

    void dynamic_values_share_one_budget_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("dropped");

        // Three records a column; Gone lacks its source and takes nothing, Late reads B.
        QTest::newRow("all fit") << qint64(12) << QStringList{"A", "B", "Late", "D"} << QStringList{};
        QTest::newRow("one short") << qint64(11) << QStringList{"A", "B", "Late"} << QStringList{"D"};
        QTest::newRow("a source dropped") << qint64(5) << QStringList{"A"} << QStringList{"B", "D"};
        QTest::newRow("none fit") << qint64(2) << QStringList{} << QStringList{"A", "B", "D"};
    }

    void dynamic_values_share_one_budget()
    {
        QFETCH(qint64, budget);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, dropped);

        const auto log = load_log(engine_log);
        dyncol_list list;
        list.append_column(column_of("A", {"RPM"}, "A*2"));
        list.append_column(column_of("Gone", {"EGT"}, "A"));
        list.append_column(column_of("B", {"MAP"}, "A+1"));
        list.append_column(column_of("Late", {"B"}, "A*10"));
        list.append_column(column_of("D", {}, "7"));
        log->reload_dynamic_columns(list, budget);
        QCOMPARE(log->get_column_names(false), QStringList({"RPM", "MAP", "Load"}) + kept);
        if (kept.contains("Late"))
            QCOMPARE(column_values(*log, "Late"), (QList<double>{110, 1010, 510}));
        QCOMPARE(column_values(*log, "RPM"), (QList<double>{20, 4, -10}));
        QCOMPARE(log->get_dropped_dynamic_columns(), dropped);
        const QStringList errors =
            dropped.isEmpty()
                ? QStringList()
                : QStringList{
                      QStringLiteral("Dynamic columns over %1 values in one log dropped as damaged: %2.")
                          .arg(budget)
                          .arg(dropped.size())};
        QCOMPARE(log->get_errors(), errors);

        // A pass says only what it left out itself.
        log->reload_dynamic_columns(list);
        QCOMPARE(log->get_column_count(), 7);
        QCOMPARE(log->get_errors(), QStringList());
        QCOMPARE(log->get_dropped_dynamic_columns(), QStringList());
    }

    // DYNCOL is read for every loaded log: a record of many columns costs a parser each.
    void columns_past_the_cap_are_dropped_data()
    {
        QTest::addColumn<int>("stored");
        QTest::newRow("at the cap") << budgets::dyncol_columns;
        QTest::newRow("one more") << budgets::dyncol_columns + 1;
    }

    void columns_past_the_cap_are_dropped()
    {
        QFETCH(int, stored);
        settings_record record;
        record.set_value("N", qint64(stored));
        for (int i = 0; i < stored; ++i)
        {
            settings_record column;
            column.set_value("NAME", QStringLiteral("C%1").arg(i));
            column.set_value("EQUATION", "1");
            record.set_record(QStringLiteral("@COL%1").arg(i), column);
        }
        dyncol_list list;
        QVERIFY(list.from_record(record));
        // from_record keeps at most budgets::dyncol_columns columns, the first ones in order.
        const int kept = std::min(stored, budgets::dyncol_columns);
        QCOMPARE(list.get_count(), kept);
        QCOMPARE(list.get_column(kept - 1)->get_name(), QStringLiteral("C%1").arg(kept - 1));

        const auto log = load_log(engine_log);
        log->reload_dynamic_columns(list);
        QCOMPARE(log->get_column_count(), 3 + kept);
        const QStringList errors =
            stored == kept
                ? QStringList()
                : QStringList{QStringLiteral("Dynamic columns after the first %1 dropped as damaged.")
                                  .arg(budgets::dyncol_columns)};
        // The cut is reported in the log's errors only after reload, and only when columns were
        // dropped.
        QCOMPARE(log->get_errors(), errors);
    }

    void a_pass_without_memory_computes_nothing()
    {
        const auto log = load_log(engine_log);
        dyncol_list list;
        list.append_column(column_of("A", {"RPM"}, "A*2"));
        list.append_column(column_of("B", {"MAP"}, "A*2"));
        QList<double> first(3, -1.0);
        // The callback gives the output buffer for each column name; B's request is sized so that
        // allocation is refused.
        const bool computed =
            list.apply(*log,
                       [&](const QString& name)
                       {
                           // Refused as any size is once memory runs out.
                           return name == "A"
                                      ? first.data()
                                      : unwritten_numbers(std::numeric_limits<qsizetype>::max() / 4).data();
                       });
        QVERIFY(!computed);
        // apply reports failure, and A's buffer still holds -1, so no column was written before
        // every buffer was obtained.
        QCOMPARE(first, QList<double>(3, -1.0));
    }

    void reload_on_a_log_not_loaded_does_nothing()
    {
        zmdatalog log;
        QSignalSpy geometry(&log, &zmtablemodel::geometry_changed);
        dyncol_list list;
        list.append_column(column_of("Const", {}, "1"));
        log.reload_dynamic_columns(list);
        // A log that was never loaded keeps -1 columns; reload adds nothing and, even after events
        // drain, emits no geometry change.
        QCOMPARE(log.get_column_count(), -1);
        drain_events();
        QCOMPARE(geometry.count(), 0);
    }
};

// QTEST_GUILESS_MAIN uses a QCoreApplication, since these tests build no widgets.
QTEST_GUILESS_MAIN(tst_dyncol)
#include "tst_dyncol.moc"
