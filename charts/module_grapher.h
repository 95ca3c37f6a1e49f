#pragma once

#include "tables/zmtablemodelqtproxy.h"
#include "workspace/module.h"

#include <QColor>
#include <memory>

class Q3DSurface;
class QSurface3DSeries;

namespace Ui
{
class module_grapher;
}

// Shows one table module's table as a 3D surface: X breakpoints along one horizontal
// axis, Y breakpoints along the other, the values as heights. Follows every change of
// the table. A dependant of its source, so the table outlives it.
class module_grapher : public module
{
    Q_OBJECT

public:
    explicit module_grapher(const module* source);
    ~module_grapher() override;

    // The graph cannot be cloned.
    module* clone() const override;
    module_kind get_kind() const override;
    // The source's table model; nullptr once it is gone.
    zmtablemodel* get_model() const override;

    // False when the source had no model or no OpenGL context could be made: the
    // module is then only fit to be deleted.
    bool is_ready() const { return ready_; }
    Q3DSurface* get_surface() const { return graph_; }

public slots:
    void set_gradient(const QColor& c0, const QColor& c1, const QColor& c2, const QColor& c3);
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool attach_surface(Q3DSurface* surface);
    QSurface3DSeries* make_series();

    std::unique_ptr<Ui::module_grapher> ui_;
    Q3DSurface* graph_;                          // owned by the window container once attached
    zmtablemodelqtproxy adapter_;                // reads the source's model
    QSurface3DSeries* current_series_ = nullptr; // owned by graph; owns its data proxy
    QWidget* window_container_ = nullptr;        // child widget
    bool ready_ = false;
};
