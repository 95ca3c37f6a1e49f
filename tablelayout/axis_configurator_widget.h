#pragma once

#include "tables/table_axis.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui
{
class axis_configurator_widget;
}

// Edits one axis as free text with a precision box and a status line. The text is
// the only state: the axis is read out of it whenever asked for.
class axis_configurator_widget : public QWidget
{
    Q_OBJECT
public:
    explicit axis_configurator_widget(QWidget* parent = nullptr);
    ~axis_configurator_widget() override;

    // Shows the breakpoints one per line (in rows when they are very many) and the axis's
    // precision; the name is not shown.
    void set_axis(const table_axis& axis);
    // No name; no values unless every piece of the text is a number.
    table_axis get_axis() const;
    bool is_axis_valid() const;
    void set_values(const QStringList& values);

public slots:
    void autofill(double min, double max, int count);
    void refresh_ui();

signals:
    // The axis may have changed; one edit can signal more than once.
    void changed();

private slots:
    void on_layout_arbitrary_edit_textChanged();
    void on_precision_box_valueChanged(int value);

private:
    std::unique_ptr<Ui::axis_configurator_widget> ui_;
};
