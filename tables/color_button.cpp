/*
 * Paints the whole button face with the stored colour in place of the normal button drawing.
 */
#include "tables/color_button.h"

#include <QPaintEvent>
#include <QPainter>

color_button::color_button(QWidget* parent) : QPushButton(parent) {}

void color_button::set_color(const QColor& color)
{
    color_ = color;
    repaint();
}

void color_button::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    event->accept();
}
