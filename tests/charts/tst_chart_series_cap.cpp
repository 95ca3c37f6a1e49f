#include "chart_test_support.h"
#include "charts/chart_config_item.h"
#include "charts/chart_element_dialog.h"
#include "charts/module_grapher2d.h"
#include "datalogmodule/module_datalog.h"
#include "modal_fixture.h"
#include "seams/budgets.h"
#include "store/database.h"
#include "workspace/column_button.h"

#include <QDoubleSpinBox>
#include <QPointer>
#include <QToolButton>

namespace
{
// Columns s0, s1, ... over two records: column i holds i, then -i.
QByteArray wide_log(int columns)
{
    QStringList names;
    QStringList first;
    QStringList second;
    for (int i = 0; i < columns; ++i)
    {
        names.append("s" + QString::number(i));
        first.append(QString::number(i));
        second.append(QString::number(-i));
    }
    return (names.join(',') + '\n' + first.join(',') + '\n' + second.join(',') + '\n').toLatin1();
}

// Gives the editor's last row column `index` and the range (-index, index + 1).
void set_up_last_row(chart_element_dialog* editor, modal_script& script, int index)
{
    // Laid out, as a user sees it before clicking, once the rows scroll.
    QCoreApplication::processEvents();
    chart_config_item* row = editor->get_rows().last();
    pick_column_at(script, index);
    QTest::mouseClick(row->findChild<column_button*>("col_button"), Qt::LeftButton);
    row->findChild<QDoubleSpinBox*>("range_low_box")->setValue(-index);
    row->findChild<QDoubleSpinBox*>("range_high_box")->setValue(index + 1);
}
} // namespace

class tst_chart_series_cap : public QObject, modal_fixture
{
    Q_OBJECT

    std::unique_ptr<module_datalog> source_;

private slots:
    void init()
    {
        open_modals();
        source_ =
            std::make_unique<module_datalog>(named_log(wide_log(budgets::chart_series), "run1"), "Log 1");
    }
    void cleanup()
    {
        source_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        close_modals();
    }

    // As many series as a chart record takes, made by hand: Add stops there, and Save
    // As, restore and clone each give every series back whole.
    void full_chart_round_trips()
    {
        module_grapher2d chart(source_.get());
        QCustomPlot* plot = chart.get_plot();
        chart.configure();
        QPointer<chart_element_dialog> editor = chart.get_editor();
        auto* add = editor->findChild<QPushButton*>("add_btn");
        const QString usual_tip = add->toolTip();
        for (int i = 0; i < budgets::chart_series; ++i)
        {
            QVERIFY(add->isEnabled());
            QTest::mouseClick(add, Qt::LeftButton);
            set_up_last_row(editor, *script_, i);
        }
        QVERIFY(!add->isEnabled());
        QCOMPARE(add->toolTip(), QString("A chart holds at most 64 series."));
        QVERIFY(QMetaObject::invokeMethod(editor, "on_add_btn_clicked"));
        QCOMPARE(plot->graphCount(), budgets::chart_series);

        // A deleted row makes room again.
        QTest::mouseClick(editor->get_rows().last()->findChild<QToolButton*>("delete_btn"), Qt::LeftButton);
        QVERIFY(add->isEnabled());
        QCOMPARE(add->toolTip(), usual_tip);
        QTest::mouseClick(add, Qt::LeftButton);
        set_up_last_row(editor, *script_, budgets::chart_series - 1);
        QVERIFY(!add->isEnabled());
        QTest::mouseClick(editor->findChild<QPushButton*>("ok_btn"), Qt::LeftButton);
        QTRY_VERIFY(!editor);

        const settings_record made = chart.to_record();
        QCOMPARE(made.get_value("COUNT").toInt(), budgets::chart_series);
        for (int i = 0; i < budgets::chart_series; ++i)
        {
            const settings_record series = made.get_record("GRAPH" + QString::number(i));
            QCOMPARE(series.get_value("LABEL").toString(), "s" + QString::number(i));
            QCOMPARE(series.get_value("RANGE_LOWER").toDouble(), double(-i));
            QCOMPARE(series.get_value("RANGE_HIGHER").toDouble(), double(i + 1));
            // The first series takes black, the last palette colour; the rest follow on.
            const qsizetype colors = chart_palette().size();
            QCOMPARE(series.get_value("COLOR").value<QColor>(),
                     chart_palette().at((i + colors - 1) % colors));
        }
        const auto check_whole = [&made](const module_grapher2d& chart)
        {
            QCOMPARE(chart.to_record().values(), made.values());
            const int last = budgets::chart_series - 1;
            QCOMPARE(points_of(chart.get_plot()->graph(last)),
                     (QList<QPointF>{{0, 1.0 * last}, {1, -1.0 * last}}));
        };

        // Save As stores the chart and rebuilds it from the row stored.
        auto* save_restore = chart.findChild<QPushButton*>("database_btn");
        save_as(*script_, "full");
        QTest::mouseClick(save_restore, Qt::LeftButton);
        const QList<settings_record> stored = load_records("GRAPH2D");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().values(), made.values());
        check_whole(chart);

        QVERIFY(chart.from_record(settings_record()));
        script_->on_dialog(load_row("full"));
        QTest::mouseClick(save_restore, Qt::LeftButton);
        check_whole(chart);

        std::unique_ptr<module> copy(chart.clone());
        check_whole(*qobject_cast<module_grapher2d*>(copy.get()));
    }
};

QTEST_MAIN(tst_chart_series_cap)
#include "tst_chart_series_cap.moc"
