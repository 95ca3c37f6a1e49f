/*
 * Tests for zmtablemodelqtproxy, the QAbstractItemModel adapter over a zmtablemodel. They check
 * that row and column counts, cell values and numeric header values are read from the wrapped
 * model when asked, that edit, tooltip and user roles give invalid values, and how the change
 * slots _emit_change_sig and _emit_change_sig_2 turn into dataChanged and layoutChanged. A
 * change_log records those signals in order so the sequence can be compared. The last test covers
 * an adapter with no model and one whose model was destroyed.
 */
#include "fake_table_model.h"
#include "tables/zmtablemodelqtproxy.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace
{
// 3 rows x 4 columns; cell (r, c) holds 10 r + c.
std::unique_ptr<fake_table_model> three_by_four()
{
    // The labels "rpm" and "x1" are not numbers, so the header tests can check how the adapter
    // parses them.
    return std::make_unique<fake_table_model>(
        QStringList{"1000", "2000.5", "rpm", "4000"}, QStringList{"12.50", "-3", "x1"},
        QList<QList<double>>{{0, 1, 2, 3}, {10, 11, 12, 13}, {20, 21, 22, 23}});
}

// Every signal of the adapter that a consumer reacts to, in emission order.
struct change_log
{
    // Holds "layout" or "data" per signal; ranges and roles gain an entry only for dataChanged.
    QStringList order;
    QList<QPair<QModelIndex, QModelIndex>> ranges;
    QList<QList<int>> roles;

    explicit change_log(zmtablemodelqtproxy& adapter)
    {
        // These connections have no context object, so the lambdas run directly during each emit,
        // and the log is complete as soon as a slot call returns.
        QObject::connect(&adapter, &QAbstractItemModel::layoutChanged, [this] { order.append("layout"); });
        QObject::connect(&adapter, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& r)
                         {
                             order.append("data");
                             ranges.append({a, b});
                             roles.append(r);
                         });
    }
};
} // namespace

class tst_zmtablemodelqtproxy : public QObject
{
    Q_OBJECT

private slots:
    void reads_counts_and_cells()
    {
        auto table = three_by_four();
        zmtablemodelqtproxy adapter(table.get());
        // Rows come from the three Y labels and columns from the four X labels.
        QCOMPARE(adapter.rowCount(), 3);
        QCOMPARE(adapter.columnCount(), 4);
        // Cell (2, 3) holds 10 * 2 + 3 = 23 and comes back as a double.
        const QVariant cell = adapter.data(adapter.index(2, 3));
        QCOMPARE(cell.typeId(), QMetaType::Double);
        QCOMPARE(cell.toDouble(), 23.0);
        QCOMPARE(adapter.data(adapter.index(1, 0)).toDouble(), 10.0);

        // Answers are read when asked, never kept.
        table->set_cell_value(-7.25, 2, 3);
        QCOMPARE(adapter.data(adapter.index(2, 3)).toDouble(), -7.25);
    }

    void headers_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("section");
        QTest::addColumn<double>("expected");
        // "12.50" parses to 12.5; "rpm", "x1" and a section past the last label all read as 0.
        QTest::newRow("row label 12.50") << int(Qt::Vertical) << 0 << 12.5;
        QTest::newRow("negative row label") << int(Qt::Vertical) << 1 << -3.0;
        QTest::newRow("row label not a number") << int(Qt::Vertical) << 2 << 0.0;
        QTest::newRow("column label") << int(Qt::Horizontal) << 1 << 2000.5;
        QTest::newRow("column label not a number") << int(Qt::Horizontal) << 2 << 0.0;
        QTest::newRow("past the last column") << int(Qt::Horizontal) << 9 << 0.0;
    }
    void headers()
    {
        QFETCH(int, orientation);
        QFETCH(int, section);
        QFETCH(double, expected);
        auto table = three_by_four();
        zmtablemodelqtproxy adapter(table.get());
        const QVariant header = adapter.headerData(section, Qt::Orientation(orientation));
        // Every header answer is a double, even for labels that are not numbers.
        QCOMPARE(header.typeId(), QMetaType::Double);
        QCOMPARE(header.toDouble(), expected);
    }

    void other_roles_are_invalid()
    {
        auto table = three_by_four();
        zmtablemodelqtproxy adapter(table.get());
        for (const int role : {int(Qt::EditRole), int(Qt::ToolTipRole), int(Qt::UserRole)})
        {
            QVERIFY(!adapter.data(adapter.index(0, 0), role).isValid());
            QVERIFY(!adapter.headerData(0, Qt::Horizontal, role).isValid());
            QVERIFY(!adapter.headerData(0, Qt::Vertical, role).isValid());
        }
    }

    // The numbers follow new labels once the change slot has run, also when the
    // counts stay the same.
    void headers_follow_a_layout_change()
    {
        auto table = three_by_four();
        zmtablemodelqtproxy adapter(table.get());
        QCOMPARE(adapter.headerData(0, Qt::Horizontal).toDouble(), 1000.0);
        table->set_labels({"5", "6", "7", "8"}, {"1", "2", "3"});
        // After the layout slot runs, the headers give the new labels although both counts stayed
        // the same.
        adapter._emit_change_sig_2();
        QCOMPARE(adapter.headerData(0, Qt::Horizontal).toDouble(), 5.0);
        QCOMPARE(adapter.headerData(2, Qt::Vertical).toDouble(), 3.0);

        // A new size is read at once, before any slot runs.
        table->set_labels({"50", "60"}, {"90"});
        table->cells = {{1, 2}};
        // With changed counts the new labels are seen at once, without calling either slot.
        QCOMPARE(adapter.headerData(1, Qt::Horizontal).toDouble(), 60.0);
        QCOMPARE(adapter.headerData(0, Qt::Vertical).toDouble(), 90.0);
    }

    void change_signals_cover_the_table()
    {
        auto table = three_by_four();
        zmtablemodelqtproxy adapter(table.get());
        change_log log(adapter);

        adapter._emit_change_sig();
        QCOMPARE(log.order, QStringList{"data"});
        adapter._emit_change_sig_2();
        // The layout slot emits layoutChanged and then dataChanged; both dataChanged ranges span
        // (0, 0) to the last cell (2, 3) with an empty role list, which in Qt means all roles.
        QCOMPARE(log.order, (QStringList{"data", "layout", "data"}));
        for (int i = 0; i < 2; ++i)
        {
            QCOMPARE(log.ranges[i].first, adapter.index(0, 0));
            QCOMPARE(log.ranges[i].second, adapter.index(2, 3));
            QVERIFY(log.roles[i].isEmpty());
        }
    }

    // A table without rows or without columns has no valid corner to name.
    void empty_table_changes_without_a_data_range()
    {
        fake_table_model no_rows({"1", "2"}, {}, {});
        fake_table_model no_columns({}, {"1", "2"}, {{}, {}});
        for (fake_table_model* table : {&no_rows, &no_columns})
        {
            zmtablemodelqtproxy adapter(table);
            change_log log(adapter);
            adapter._emit_change_sig();
            adapter._emit_change_sig_2();
            // With no valid corner, neither slot emits dataChanged, and only layoutChanged
            // remains.
            QCOMPARE(log.order, QStringList{"layout"});
        }
    }

    void missing_or_deleted_model_reads_as_nothing()
    {
        // An adapter built without a model reports no rows or columns and an invalid header.
        zmtablemodelqtproxy none;
        QCOMPARE(none.rowCount(), 0);
        QCOMPARE(none.columnCount(), 0);
        QVERIFY(!none.headerData(0, Qt::Horizontal).isValid());

        auto table = three_by_four();
        zmtablemodelqtproxy adapter(table.get());
        QCOMPARE(adapter.headerData(0, Qt::Vertical).toDouble(), 12.5);
        // After the table is destroyed, the adapter reports a null model, every read gives
        // nothing, and the layout slot emits no dataChanged.
        table.reset();
        QCOMPARE(adapter.get_model(), nullptr);
        QCOMPARE(adapter.rowCount(), 0);
        QCOMPARE(adapter.columnCount(), 0);
        QVERIFY(!adapter.data(adapter.index(0, 0)).isValid());
        QVERIFY(!adapter.headerData(0, Qt::Vertical).isValid());
        QSignalSpy data(&adapter, &QAbstractItemModel::dataChanged);
        adapter._emit_change_sig_2();
        QCOMPARE(data.count(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_zmtablemodelqtproxy)
#include "tst_zmtablemodelqtproxy.moc"
