#include "charts/module_grapher.h"

#include "ui_module_grapher.h"

#include <Q3DSurface>
#include <QItemModelSurfaceDataProxy>
#include <QLinearGradient>
#include <QResizeEvent>

module_grapher::module_grapher(const module* source)
    : ui(std::make_unique<Ui::module_grapher>()), graph(nullptr), adapter(source->get_model())
{
    if (zmtablemodel* model = adapter.get_model())
    {
        // A value change also goes through the layout path: the surface then re-reads
        // the table once instead of queueing every cell on a series that refresh()
        // is about to delete.
        connect(model, &zmtablemodel::data_changed, &adapter, &zmtablemodelqtproxy::_emit_change_sig_2);
        connect(model, &zmtablemodel::geometry_changed, &adapter, &zmtablemodelqtproxy::_emit_change_sig_2);
    }

    ui->setupUi(this);
    set_icon(QStringLiteral("box_icon&16.png"));
    set_name(source->get_name() + QStringLiteral(" 3D Graph"));

    graph = new Q3DSurface();
    if (!adapter.get_model() || !attach_surface(graph))
        return;

    current_series = make_series();
    graph->addSeries(current_series);

    graph->setAspectRatio(1.0);
    graph->setHorizontalAspectRatio(1.0);
    graph->seriesList().at(0)->setDrawMode(QSurface3DSeries::DrawSurfaceAndWireframe);
    set_gradient(Qt::darkGreen, Qt::yellow, Qt::red, Qt::darkRed);
    graph->scene()->activeCamera()->setZoomLevel(125.0f);

    // After the adapter's connections, so the surface hears of a change first.
    connect(adapter.get_model(), &zmtablemodel::data_changed, this, &module_grapher::refresh);
    connect(adapter.get_model(), &zmtablemodel::geometry_changed, this, &module_grapher::refresh);
    ready = true;
}

module_grapher::~module_grapher()
{
    // The series' data proxies read the adapter: they go before it.
    if (window_container)
        delete window_container;
    else
        delete graph;
}

module* module_grapher::clone() const
{
    return nullptr;
}

module_kind module_grapher::get_kind() const
{
    return module_kind::graph;
}

zmtablemodel* module_grapher::get_model() const
{
    return adapter.get_model();
}

bool module_grapher::attach_surface(Q3DSurface* surface)
{
    window_container = QWidget::createWindowContainer(surface, this);
    if (!surface->hasContext())
    {
        show_error(QStringLiteral("Couldn't initialize the OpenGL context."));
        return false;
    }
    window_container->setGeometry(0, 0, width(), height());
    return true;
}

// A series owns its data proxy and a proxy serves one series, so every series gets
// its own proxy over the one adapter.
QSurface3DSeries* module_grapher::make_series()
{
    auto* proxy = new QItemModelSurfaceDataProxy(&adapter);
    proxy->setUseModelCategories(true);
    return new QSurface3DSeries(proxy);
}

void module_grapher::set_gradient(const QColor& c0, const QColor& c1, const QColor& c2, const QColor& c3)
{
    QLinearGradient gradient;
    gradient.setColorAt(0.0, c0);
    gradient.setColorAt(0.5, c1);
    gradient.setColorAt(0.8, c2);
    gradient.setColorAt(1.0, c3);
    if (graph->seriesList().isEmpty())
        return;
    QSurface3DSeries* series = graph->seriesList().at(0);
    series->setBaseGradient(gradient);
    series->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
}

// The new series takes over the look of the one it replaces.
void module_grapher::refresh()
{
    if (!current_series)
        return;
    const QSurface3DSeries::DrawFlags draw_mode = current_series->drawMode();
    const QLinearGradient gradient = current_series->baseGradient();
    const Q3DTheme::ColorStyle color_style = current_series->colorStyle();
    graph->removeSeries(current_series);
    delete current_series;

    current_series = make_series();
    current_series->setDrawMode(draw_mode);
    current_series->setBaseGradient(gradient);
    current_series->setColorStyle(color_style);
    graph->addSeries(current_series);
}

void module_grapher::resizeEvent(QResizeEvent* event)
{
    if (window_container)
        window_container->setGeometry(0, 0, width(), height());
    event->accept();
}
