/*
 * Parents module widgets and stacks the visible ones in one column that fills the widget. Adoption
 * order decides the stacking order, because children() keeps the order in which children were
 * added. show_modules and resizeEvent both end in calculate_layout.
 */
#include "workspace/module_container_widget.h"

#include "workspace/module.h"

module_container_widget::module_container_widget(QWidget* parent) : QWidget(parent) {}

void module_container_widget::adopt_module(QWidget* widget)
{
    // Reparenting appends the widget to this container's children, which fixes its place in the
    // stacking order.
    widget->setParent(this);
    widget->hide();
}

QList<module*> module_container_widget::get_modules() const
{
    QList<module*> result;
    for (QObject* child : children())
        if (auto* m = qobject_cast<module*>(child))
            result.append(m);
    return result;
}

QList<module*> module_container_widget::get_visible_modules() const
{
    QList<module*> result;
    for (module* m : get_modules())
        if (!m->isHidden())
            result.append(m);
    return result;
}

void module_container_widget::show_modules(const QList<module*>& modules)
{
    for (module* m : get_modules())
        m->setVisible(modules.contains(m));
    calculate_layout();
}

void module_container_widget::calculate_layout()
{
    const QList<module*> visible = get_visible_modules();
    if (visible.isEmpty())
        return;
    // Rows are the number of visible modules divided by the column count, but at least one.
    // Example: three modules in a 700-high widget give three rows, each 233 high.
    const int rows = qMax(1, int(visible.size()) / column_count_);
    const int cell_width = width() / column_count_;
    const int row_height = height() / rows;
    int x = 0;
    int y = 0;
    auto next = visible.cbegin();
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < column_count_ && next != visible.cend(); ++column, ++next)
        {
            (*next)->setGeometry(x, y, cell_width, row_height);
            x += cell_width;
            // Once x passes the right edge, placement wraps to the start of the next row.
            if (x > width() - 1)
            {
                x = 0;
                y += row_height;
            }
        }
    }
}

void module_container_widget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Lays the modules out again whenever the container's size changes.
    calculate_layout();
}
