/*
 * Tests analysis_filter in three areas: how integer operator codes map to names, how a filter
 * tests one log row, and how a filter is stored in a settings_record and read back. Each slot sets
 * the filter's public fields directly and then calls test(log, row), to_record or from_record. The
 * two_columns model below serves as the log, so each comparison case is a two-row table whose row
 * 0 holds the previous value. QtTest runs each matching _data slot first to supply the rows.
 */
#include "analysis/analysis_filter.h"
#include "store/settings_record.h"
#include "tables/zmtablemodel.h"

#include <QtTest>
#include <limits>

namespace
{
// A quiet NaN makes every ordered comparison and == false and != true; the NaN rows below rely on
// this to show how each operator reacts.
const double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Two columns, "A" and "B", of numbers.
class two_columns : public zmtablemodel
{
public:
    two_columns(const QList<double>& a, const QList<double>& b) : a_(a), b_(b) {}
    table_kind get_table_kind() const override { return table_kind::flat_list; }
    int get_column_count() const override { return 2; }
    int get_row_count() const override { return int(a_.size()); }
    QString get_column_label(int col) const override { return col == 0 ? "A" : "B"; }
    QString get_cell_text(int row, int col) const override
    {
        return QString::number(get_cell_value(row, col));
    }
    // QList::value returns 0.0 for a row outside the list, so a row past the end of column B reads
    // as zero instead of asserting.
    double get_cell_value(int row, int col) const override { return (col == 0 ? a_ : b_).value(row); }

private:
    QList<double> a_;
    QList<double> b_;
};
} // namespace

class tst_filter : public QObject
{
    Q_OBJECT

private slots:
    // Codes 0 to 8 have names, -1 and 9 both print as "ERR", and 10 and -2 print as an empty
    // string.
    void operator_names_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("-1") << -1 << "ERR";
        QTest::newRow("0") << 0 << "<";
        QTest::newRow("1") << 1 << "<=";
        QTest::newRow("2") << 2 << ">";
        QTest::newRow("3") << 3 << ">=";
        QTest::newRow("4") << 4 << "=";
        QTest::newRow("5") << 5 << "!=";
        QTest::newRow("6") << 6 << "MAX CHANGE";
        QTest::newRow("7") << 7 << "MIN CHANGE";
        QTest::newRow("8") << 8 << "DECREASING";
        QTest::newRow("9") << 9 << "ERR";
        QTest::newRow("10") << 10 << "";
        QTest::newRow("-2") << -2 << "";
    }
    void operator_names()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(get_operator_name(code), name);
        // The reverse lookup maps "ERR" to -1, so code 9 is expected back as -1; empty names are
        // not in the map, so those rows skip this check.
        if (!name.isEmpty())
            QCOMPARE(filter_operator_map().value(name), code == 9 ? -1 : code);
    }

    // The ten entries are the nine names checked above plus "ERR".
    void operator_map_has_ten_entries() { QCOMPARE(filter_operator_map().size(), 10); }

    // Row 1 of a two-row log: a at row 1, previous at row 0; b static or from column B.
    void test_at_row_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<double>("previous");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("passes");
        const double nan = not_a_number;
        QTest::newRow("< pass") << 0 << 0.0 << 1.0 << 2.0 << true;
        QTest::newRow("< equal") << 0 << 0.0 << 2.0 << 2.0 << false;
        QTest::newRow("<= equal") << 1 << 0.0 << 2.0 << 2.0 << true;
        QTest::newRow("<= above") << 1 << 0.0 << 3.0 << 2.0 << false;
        QTest::newRow("> pass") << 2 << 0.0 << 3.0 << 2.0 << true;
        QTest::newRow("> equal") << 2 << 0.0 << 2.0 << 2.0 << false;
        QTest::newRow(">= equal") << 3 << 0.0 << 2.0 << 2.0 << true;
        QTest::newRow(">= below") << 3 << 0.0 << 1.0 << 2.0 << false;
        QTest::newRow("= pass") << 4 << 0.0 << 2.0 << 2.0 << true;
        QTest::newRow("= fail") << 4 << 0.0 << 2.5 << 2.0 << false;
        QTest::newRow("!= pass") << 5 << 0.0 << 2.5 << 2.0 << true;
        QTest::newRow("!= fail") << 5 << 0.0 << 2.0 << 2.0 << false;
        // For max change, a fall of 5 against a limit of 2 passes, but a rise of exactly 2 fails.
        QTest::newRow("max change fall") << 6 << 10.0 << 5.0 << 2.0 << true;
        QTest::newRow("max change at limit") << 6 << 5.0 << 7.0 << 2.0 << false;
        // Min change is the mirror case: a rise of 0.6 over a limit of 0.5 passes, a rise of
        // exactly 0.5 fails, and a fall of 1 fails even against a limit of 0.
        QTest::newRow("min change rise") << 7 << 1.0 << 1.6 << 0.5 << true;
        QTest::newRow("min change at limit") << 7 << 1.0 << 1.5 << 0.5 << false;
        QTest::newRow("min change 0, fall") << 7 << 2.0 << 1.0 << 0.0 << false;
        // Decreasing only needs a below previous and ignores b, hence the 99 and 0.
        QTest::newRow("decreasing") << 8 << 2.0 << 1.0 << 99.0 << true;
        QTest::newRow("decreasing equal") << 8 << 2.0 << 2.0 << 0.0 << false;
        // Codes outside 0 to 8 never pass.
        QTest::newRow("err") << -1 << 0.0 << 1.0 << 2.0 << false;
        QTest::newRow("code 9") << 9 << 0.0 << 1.0 << 2.0 << false;
        QTest::newRow("code 42") << 42 << 0.0 << 1.0 << 2.0 << false;
        // NaN in any compared value
        QTest::newRow("< NaN a") << 0 << 0.0 << nan << 2.0 << false;
        QTest::newRow("<= NaN b") << 1 << 0.0 << 1.0 << nan << false;
        QTest::newRow("> NaN a") << 2 << 0.0 << nan << 2.0 << false;
        QTest::newRow(">= NaN b") << 3 << 0.0 << 3.0 << nan << false;
        QTest::newRow("= NaN a") << 4 << 0.0 << nan << 2.0 << false;
        QTest::newRow("= NaN both") << 4 << 0.0 << nan << nan << false;
        // != passes with NaN because IEEE inequality is true for NaN; the change operators also
        // pass when a, previous or (for max change) b is NaN, while decreasing and the ordered
        // operators fail.
        QTest::newRow("!= NaN a") << 5 << 0.0 << nan << 2.0 << true;
        QTest::newRow("max change NaN a") << 6 << 0.0 << nan << 2.0 << true;
        QTest::newRow("max change NaN previous") << 6 << nan << 9.0 << 2.0 << true;
        QTest::newRow("max change NaN b") << 6 << 0.0 << 9.0 << nan << true;
        QTest::newRow("min change NaN a") << 7 << 0.0 << nan << 2.0 << true;
        QTest::newRow("min change NaN previous") << 7 << nan << 0.0 << 2.0 << true;
        QTest::newRow("decreasing NaN a") << 8 << 2.0 << nan << 0.0 << false;
        QTest::newRow("decreasing NaN previous") << 8 << nan << 1.0 << 0.0 << false;
    }
    void test_at_row()
    {
        QFETCH(int, op);
        QFETCH(double, previous);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, passes);
        // Row 0 holds previous and 0, row 1 holds a and b; term2_value is set to b so a fixed term
        // 2 and column B must give the same answer at row 1.
        const two_columns log({previous, a}, {0, b});
        analysis_filter filter;
        filter.term1_index = 0;
        filter.op = op;
        filter.term2_value = b;
        QCOMPARE(filter.test(log, 1), passes);
        // The same with term 2 read from column B.
        filter.term2_static = false;
        // Overwriting term2_value with a number no row uses means this second check can pass only
        // by reading column B.
        filter.term2_value = -1234;
        filter.term2_index = 1;
        QCOMPARE(filter.test(log, 1), passes);
    }

    void change_operators_drop_row_zero_data()
    {
        QTest::addColumn<int>("op");
        QTest::newRow("max change") << 6;
        QTest::newRow("min change") << 7;
        QTest::newRow("decreasing") << 8;
    }
    void change_operators_drop_row_zero()
    {
        QFETCH(int, op);
        const two_columns log({5, 5}, {0, 0});
        analysis_filter filter;
        filter.term1_index = 0;
        filter.op = op;
        // Row 1 changes by 0 from row 0; 0 is below 1e9 and above -1e9, so max and min change pass
        // there, while decreasing fails because 5 is not below 5.
        filter.term2_value = op == op_min_change ? -1e9 : 1e9;
        // Row 0 has no previous row, so all three operators fail there whatever the limit.
        QVERIFY(!filter.test(log, 0));
        QCOMPARE(filter.test(log, 1), op != op_decreasing);
    }

    // Codes 0 to 8 are stored by name and read back unchanged; -1 and 9 are stored as "ERR" and
    // read back as -1; 12 has no name, is stored as an empty string and reads back as 0, the code
    // for <.
    void record_round_trip_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("stored_name");
        QTest::addColumn<int>("read_back");
        for (int code = 0; code <= 8; ++code)
            QTest::addRow("code %d", code) << code << get_operator_name(code) << code;
        QTest::newRow("code -1") << -1 << "ERR" << -1;
        QTest::newRow("code 9") << 9 << "ERR" << -1;
        QTest::newRow("code 12") << 12 << "" << 0;
    }
    void record_round_trip()
    {
        QFETCH(int, op);
        QFETCH(QString, stored_name);
        QFETCH(int, read_back);
        analysis_filter filter;
        filter.term1_column = "RPM";
        filter.term1_index = 3;
        filter.term2_static = true;
        filter.term2_value = 2.5;
        filter.term2_column = "LOAD"; // kept although term 2 is static
        filter.op = op;
        const settings_record record = filter.to_record();
        // The record holds exactly these five keys; the column indexes are not stored, which is
        // why both read back as -1 below.
        QCOMPARE(record.values().keys(),
                 QStringList({"OPERATOR", "T1_COL", "T2_COL", "T2_STATIC", "T2_VALUE"}));
        QCOMPARE(record.get_value("OPERATOR").toString(), stored_name);
        QVERIFY(record.name.isEmpty());
        QVERIFY(record.tag.isEmpty());

        settings_record nested;
        // Reading from a record that has gone through pack_record and unpack_record checks that
        // the fields survive that pair of calls, not only the record as built.
        QVERIFY(unpack_record(nested, pack_record(record)));
        const analysis_filter back = analysis_filter::from_record(nested);
        QCOMPARE(back.op, read_back);
        QCOMPARE(back.term1_column, QString("RPM"));
        QCOMPARE(back.term2_static, true);
        QCOMPARE(back.term2_value, 2.5);
        QCOMPARE(back.term2_column, QString("LOAD"));
        QCOMPARE(back.term1_index, -1);
        QCOMPARE(back.term2_index, -1);
    }

    // Name matching is exact, so lower case, a trailing blank, an empty name and an absent key all
    // give op_less, and absent T2 keys read as false and 0.0.
    void unknown_operator_names_read_as_less_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::newRow("lower case") << QVariant("decreasing");
        QTest::newRow("trailing blank") << QVariant("> ");
        QTest::newRow("empty") << QVariant("");
        QTest::newRow("missing") << QVariant();
    }
    void unknown_operator_names_read_as_less()
    {
        QFETCH(QVariant, name);
        settings_record record;
        if (name.isValid())
            record.set_value("OPERATOR", name);
        const analysis_filter filter = analysis_filter::from_record(record);
        QCOMPARE(filter.op, int(op_less));
        QCOMPARE(filter.term2_static, false); // a missing key reads as false
        QCOMPARE(filter.term2_value, 0.0);
    }
};

QTEST_GUILESS_MAIN(tst_filter)
#include "tst_filter.moc"
