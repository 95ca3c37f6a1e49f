#pragma once

#include <QColor>
#include <QPushButton>

// A push button that shows nothing but its colour; users connect clicked().
class color_button : public QPushButton
{
    Q_OBJECT
public:
    explicit color_button(QWidget* parent = nullptr);

    QColor get_color() const { return color_; }
    // Repaints at once.
    void set_color(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};
