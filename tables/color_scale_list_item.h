#pragma once

#include <QColor>
#include <QWidget>

class color_button;
class QDoubleSpinBox;

// One point of a colour scale as the user edits it: a colour button and a value.
class color_scale_list_item : public QWidget
{
    Q_OBJECT
public:
    explicit color_scale_list_item(QWidget* parent = nullptr);

    QColor get_color() const;
    void set_color(const QColor& color);
    double get_value() const;
    // The value is raised to `min` when it lies below.
    void set_range(double min, double max);
    void set_value(double value);

signals:
    void value_changed(double value);

public slots:
    void set_min_value(double value);
    void button_clicked();

private:
    color_button* button_;     // child
    QDoubleSpinBox* spin_box_; // child
};
