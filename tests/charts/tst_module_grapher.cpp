/*
 * Tests module_grapher directly over a fake table module, without the main window. It covers
 * construction, the look of the single surface series, and whether the surface keeps matching the
 * table through cell edits, new breakpoints, an emptied table and non-finite cells. shows() is the
 * central check: it puts each column breakpoint on the surface x, each cell value on y and each
 * row breakpoint on z. Checks after a change use QTRY_ macros, which poll and so let pending
 * updates reach the surface.
 */
#include "charts/module_grapher.h"
#include "fake_module.h"
#include "modal_fixture.h"
#include "tables/interpolation_choice.h"
#include "tables/zmtable.h"

#include <Q3DSurface>
#include <QItemModelSurfaceDataProxy>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace
{
table_axis axis(int precision, const QList<double>& values)
{
    return table_axis(QString(), precision, values);
}

// A fresh table over the axes with cell (r, c) = r * 10 + c.
std::unique_ptr<zmtable> table_over(const table_axis& x, const table_axis& y)
{
    // For example, with this fill cell (2, 1) holds 21.
    auto table = std::make_unique<zmtable>();
    table->set_axes(x, y, interpolation_choice::clear_all, 0);
    for (int r = 0; r < table->get_row_count(); ++r)
        for (int c = 0; c < table->get_column_count(); ++c)
            table->set_cell_value(r * 10 + c, r, c);
    // Its signals go out now, before any graph listens.
    table->do_update();
    return table;
}

QSurface3DSeries* only_series(const module_grapher& graph)
{
    // Null unless there is exactly one series, so an extra series fails check_look and shows.
    const QList<QSurface3DSeries*> list = graph.get_surface()->seriesList();
    return list.size() == 1 ? list.first() : nullptr;
}

QSurfaceDataProxy* proxy_of(const module_grapher& graph)
{
    QSurface3DSeries* series = only_series(graph);
    return series ? series->dataProxy() : nullptr;
}

// The surface holds the table: per point (X breakpoint, value, Y breakpoint).
bool shows(const module_grapher& graph, const zmtable& table)
{
    const QSurfaceDataProxy* proxy = proxy_of(graph);
    // A missing proxy or a size that differs from the table counts as not shown.
    if (!proxy || proxy->rowCount() != table.get_row_count() ||
        proxy->columnCount() != table.get_column_count())
        return false;
    for (int r = 0; r < table.get_row_count(); ++r)
    {
        for (int c = 0; c < table.get_column_count(); ++c)
        {
            const QVector3D p = proxy->itemAt(r, c)->position();
            // NaN wanted matches only NaN shown. Otherwise the values must be equal after float
            // conversion or within 1e-3. Infinity passes through the == test, because inf - inf
            // would give NaN.
            const auto same = [](float shown, double wanted)
            {
                return std::isnan(wanted)
                           ? std::isnan(shown)
                           : shown == float(wanted) || std::abs(shown - float(wanted)) <= 1e-3f;
            };
            if (!same(p.x(), table.get_x_value(c)) || !same(p.y(), table.get_cell_value(r, c)) ||
                !same(p.z(), table.get_y_value(r)))
                return false;
        }
    }
    return true;
}

// Draw mode, gradient and colour style the constructor gives.
void check_look(QSurface3DSeries* series)
{
    QVERIFY(series);
    QCOMPARE(series->drawMode(), QSurface3DSeries::DrawSurfaceAndWireframe);
    QCOMPARE(series->colorStyle(), Q3DTheme::ColorStyleRangeGradient);
    const QGradientStops stops = series->baseGradient().stops();
    const QGradientStops wanted{{0.0, QColor(Qt::darkGreen)},
                                {0.5, QColor(Qt::yellow)},
                                {0.8, QColor(Qt::red)},
                                {1.0, QColor(Qt::darkRed)}};
    QCOMPARE(stops, wanted);
}

// Makes the graph draw its current data, as the screen would.
QImage draw(module_grapher& graph)
{
    // Renders off screen to a fixed 240x180 image, and the tests check only that the image is not
    // null.
    return graph.get_surface()->renderToImage(0, QSize(240, 180));
}
} // namespace

class tst_module_grapher : public QObject, modal_fixture
{
    Q_OBJECT

    std::unique_ptr<fake_module> source_;
    // Stays valid only while source_ holds the table.
    zmtable* table_ = nullptr; // owned by source

    std::unique_ptr<module_grapher> make_graph()
    {
        // Shown and waited on so the surface has a window to render into. A failed wait only logs
        // a warning.
        auto graph = std::make_unique<module_grapher>(source_.get());
        graph->resize(400, 300);
        graph->show();
        if (!QTest::qWaitForWindowExposed(graph.get()))
            qWarning("graph not exposed");
        return graph;
    }

    void use_table(std::unique_ptr<zmtable> t)
    {
        // Taken before the move, since t is empty afterwards.
        table_ = t.get();
        source_ = std::make_unique<fake_module>(module_kind::table, std::move(t), "T");
    }

private slots:
    void init()
    {
        open_modals(database::none);
        // Three columns (500, 1000, 2000) by four rows (12.5 to 100).
        use_table(table_over(axis(0, {500, 1000, 2000}), axis(2, {12.5, 25, 50, 100})));
    }

    void cleanup()
    {
        source_.reset();
        close_modals();
    }

    void built_over_the_source()
    {
        auto graph = make_graph();
        QVERIFY(graph->is_ready());
        QCOMPARE(graph->get_name(), QString("T 3D Graph"));
        QCOMPARE(graph->get_icon().pixmap(16).toImage(),
                 QIcon(":/graphics/cc_16/box_icon&16.png").pixmap(16).toImage());
        QCOMPARE(graph->get_kind(), module_kind::graph);
        // A graph gives no clone, which is why clone_btn adds nothing in the command test.
        QCOMPARE(graph->clone(), nullptr);
        QCOMPARE(graph->get_model(), table_);

        Q3DSurface* surface = graph->get_surface();
        QCOMPARE(surface->aspectRatio(), 1.0);
        QCOMPARE(surface->horizontalAspectRatio(), 1.0);
        QCOMPARE(surface->scene()->activeCamera()->zoomLevel(), 125.0f);
        check_look(only_series(*graph));
        auto* proxy = qobject_cast<QItemModelSurfaceDataProxy*>(proxy_of(*graph));
        // The proxy takes its rows and columns from the model's categories.
        QVERIFY(proxy && proxy->useModelCategories());
        QTRY_VERIFY(shows(*graph, *table_));

        // The 3D view fills the module, also after a resize.
        QWidget* view = graph->findChild<QWidget*>();
        QVERIFY(view);
        QCOMPARE(view->geometry(), graph->rect());
        graph->resize(530, 270);
        QCOMPARE(view->geometry(), QRect(0, 0, 530, 270));
    }

    void without_a_model_it_is_not_ready()
    {
        source_ = std::make_unique<fake_module>(module_kind::table, false, "T");
        module_grapher graph(source_.get());
        QVERIFY(!graph.is_ready());
        QCOMPARE(graph.get_model(), nullptr);
        QVERIFY(script_->seen().isEmpty());
    }

    // One series after every edit, with the first series' look and the new height.
    void follows_cell_edits()
    {
        auto graph = make_graph();
        QTRY_VERIFY(shows(*graph, *table_));
        // Counts layoutChanged on the model behind the proxy, the signal the closing check relies
        // on.
        QSignalSpy layout(static_cast<QItemModelSurfaceDataProxy*>(proxy_of(*graph))->itemModel(),
                          &QAbstractItemModel::layoutChanged);
        for (int edit = 1; edit <= 5; ++edit)
        {
            // Edits 1 to 5 land on cells (1,1), (2,2), (3,0), (0,1) and (1,2), all inside the four
            // by three table.
            table_->set_cell_value(-100.0 * edit, edit % 4, edit % 3);
            QTRY_VERIFY(shows(*graph, *table_));
            QVERIFY(!draw(*graph).isNull());
        }
        check_look(only_series(*graph));
        // A value change makes the surface re-read the table rather than queue each cell.
        QVERIFY(!layout.isEmpty());
    }

    void follows_new_breakpoints()
    {
        auto graph = make_graph();
        QTRY_VERIFY(shows(*graph, *table_));
        // Five columns by two rows replace three by four, so the proxy must change shape.
        table_->set_axes(axis(1, {-1.5, 0, 1.5, 3, 4.5}), axis(0, {10, 20}), interpolation_choice::overwrite,
                         0);
        QTRY_VERIFY(shows(*graph, *table_));
        QCOMPARE(proxy_of(*graph)->columnCount(), 5);
        check_look(only_series(*graph));
        QVERIFY(!draw(*graph).isNull());
    }

    // A blank table has no cells to name; changing it must not touch row -1.
    void empty_table_changed_repeatedly()
    {
        // A default zmtable has no breakpoints and so no cells.
        use_table(std::make_unique<zmtable>());
        auto graph = make_graph();
        QVERIFY(graph->is_ready());
        for (int i = 0; i < 4; ++i)
        {
            table_->set_axes(axis(0, {}), axis(0, {}), interpolation_choice::clear_all, 0);
            QTRY_COMPARE(proxy_of(*graph)->rowCount(), 0);
            draw(*graph);
        }
        // Afterwards, a normal three row by two column table must still show.
        table_->set_axes(axis(0, {1, 2}), axis(0, {3, 4, 5}), interpolation_choice::clear_all, 0);
        QTRY_VERIFY(shows(*graph, *table_));
        QVERIFY(!draw(*graph).isNull());
    }

    void non_finite_cells_draw_as_holes()
    {
        auto graph = make_graph();
        // NaN at (1,1), +inf at (2,0) and -inf at (0,2). shows() accepts each one only where the
        // surface holds the same value.
        table_->set_cell_value(qQNaN(), 1, 1);
        table_->set_cell_value(qInf(), 2, 0);
        table_->set_cell_value(-qInf(), 0, 2);
        QTRY_VERIFY(shows(*graph, *table_));
        QVERIFY(!draw(*graph).isNull());
        // Putting a finite value back into (1,1) must bring that point back.
        table_->set_cell_value(7, 1, 1);
        QTRY_VERIFY(shows(*graph, *table_));
        QVERIFY(!draw(*graph).isNull());
    }

    // Low values are drawn dark green and high ones dark red.
    void surface_is_drawn_in_the_gradient()
    {
        // Rows 0 and 1 are set to 0 and rows 2 and 3 to 100, so both ends of the gradient appear.
        use_table(table_over(axis(0, {0, 1, 2, 3}), axis(0, {0, 1, 2, 3})));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                table_->set_cell_value(r < 2 ? 0 : 100, r, c);
        auto graph = make_graph();
        QTRY_VERIFY(shows(*graph, *table_));
        // Converted so that pixelColor reads plain RGB.
        const QImage image = draw(*graph).convertToFormat(QImage::Format_RGB32);
        bool greenish = false;
        bool reddish = false;
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                // Loose thresholds only look for some dark green pixel and some dark red pixel
                // anywhere in the image.
                greenish |= c.green() > 60 && c.red() < 40 && c.blue() < 40;
                reddish |= c.red() > 90 && c.green() < 30 && c.blue() < 30;
            }
        }
        QVERIFY(greenish);
        QVERIFY(reddish);
    }
};

QTEST_MAIN(tst_module_grapher)
#include "tst_module_grapher.moc"
