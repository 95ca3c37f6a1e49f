#include "seams/fitted_rows.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

fitted_rows::fitted_rows(QScrollArea* area) : QObject(area), area_(area), rows_(area->widget())
{
    rows_->installEventFilter(this);
}

void fitted_rows::fit()
{
    QWidget* window = area_->window();
    const QRect available = window->screen()->availableGeometry();
    const int frame = 2 * area_->frameWidth();
    const int width =
        rows_->minimumSizeHint().width() + area_->verticalScrollBar()->sizeHint().width() + frame;
    const int rows_height = rows_->sizeHint().height();
    area_->setMinimumSize(width, std::min(rows_height + frame, available.height() / 2));
    // Without rows it would still stand a scroll area's few lines tall, blank.
    area_->setHidden(rows_height == 0);
    if (!window->isVisible())
        return;
    // Each layout on the way up hands the new size to the next, so the window has its
    // new height before it is moved.
    for (QWidget* w = area_->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (QLayout* layout = w->layout())
            layout->activate();
    const int below = window->frameGeometry().bottom() - available.bottom();
    if (below > 0)
        window->move(window->x(), std::max(available.top(), window->y() - below));
}

void fitted_rows::bring_into_view(QWidget* row)
{
    QTimer::singleShot(0, row, [this, row] { area_->ensureWidgetVisible(row); });
}

bool fitted_rows::eventFilter(QObject* watched, QEvent* event)
{
    // The rows' sizes changed: a row came, went or shows a longer name.
    if (event->type() == QEvent::LayoutRequest && watched == rows_)
        fit();
    return QObject::eventFilter(watched, event);
}
