#include "charts/module_grapher.h"

#include "ui_module_grapher.h"

#include <Q3DSurface>
#include <QItemModelSurfaceDataProxy>
#include <QLinearGradient>
#include <QResizeEvent>

module_grapher::module_grapher(const module* source)
    : ui_(std::make_unique<Ui::module_grapher>()), graph_(nullptr), adapter_(source->get_model())
{
    if (zmtablemodel* model = adapter_.get_model())
    {
        // A value change also goes through the layout path: the surface then re-reads
        // the table once instead of queueing every cell on a series that refresh()
        // is about to delete.
        connect(model, &zmtablemodel::data_changed, &adapter_, &zmtablemodelqtproxy::_emit_change_sig_2);
        connect(model, &zmtablemodel::geometry_changed, &adapter_, &zmtablemodelqtproxy::_emit_change_sig_2);
    }

    ui_->setupUi(this);
    set_icon(QStringLiteral("box_icon&16.png"));
    set_name(source->get_name() + QStringLiteral(" 3D Graph"));

    graph_ = new Q3DSurface();
    if (!adapter_.get_model() || !attach_surface(graph_))
        return;

    current_series_ = make_series();
    graph_->addSeries(current_series_);

    graph_->setAspectRatio(1.0);
    graph_->setHorizontalAspectRatio(1.0);
    graph_->seriesList().at(0)->setDrawMode(QSurface3DSeries::DrawSurfaceAndWireframe);
    set_gradient(Qt::darkGreen, Qt::yellow, Qt::red, Qt::darkRed);
    graph_->scene()->activeCamera()->setZoomLevel(125.0f);

    // After the adapter's connections, so the surface hears of a change first.
    connect(adapter_.get_model(), &zmtablemodel::data_changed, this, &module_grapher::refresh);
    connect(adapter_.get_model(), &zmtablemodel::geometry_changed, this, &module_grapher::refresh);
    ready_ = true;
}

module_grapher::~module_grapher()
{
    // The series' data proxies read the adapter: they go before it.
    if (window_container_)
        delete window_container_;
    else
        delete graph_;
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
    return adapter_.get_model();
}

bool module_grapher::attach_surface(Q3DSurface* surface)
{
    window_container_ = QWidget::createWindowContainer(surface, this);
    if (!surface->hasContext())
    {
        show_error(QStringLiteral("Couldn't initialize the OpenGL context."));
        return false;
    }
    window_container_->setGeometry(0, 0, width(), height());
    return true;
}

// A series owns its data proxy and a proxy serves one series, so every series gets
// its own proxy over the one adapter.
QSurface3DSeries* module_grapher::make_series()
{
    auto* proxy = new QItemModelSurfaceDataProxy(&adapter_);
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
    if (graph_->seriesList().isEmpty())
        return;
    QSurface3DSeries* series = graph_->seriesList().at(0);
    series->setBaseGradient(gradient);
    series->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
}

// The new series takes over the look of the one it replaces.
void module_grapher::refresh()
{
    if (!current_series_)
        return;
    const QSurface3DSeries::DrawFlags draw_mode = current_series_->drawMode();
    const QLinearGradient gradient = current_series_->baseGradient();
    const Q3DTheme::ColorStyle color_style = current_series_->colorStyle();
    graph_->removeSeries(current_series_);
    delete current_series_;

    current_series_ = make_series();
    current_series_->setDrawMode(draw_mode);
    current_series_->setBaseGradient(gradient);
    current_series_->setColorStyle(color_style);
    graph_->addSeries(current_series_);
}

void module_grapher::resizeEvent(QResizeEvent* event)
{
    if (window_container_)
        window_container_->setGeometry(0, 0, width(), height());
    event->accept();
}
