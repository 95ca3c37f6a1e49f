#pragma once

#include <QList>
#include <QWidget>

class module;

// The main window's display: shows the selected modules one above the other.
// It parents the modules but never deletes them; other children are ignored.
class module_container_widget : public QWidget
{
    Q_OBJECT
public:
    explicit module_container_widget(QWidget* parent = nullptr);

    // Makes this container the widget's parent and hides the widget.
    void adopt_module(QWidget* widget);
    // Module children in the order they were adopted.
    QList<module*> get_modules() const;
    QList<module*> get_visible_modules() const;
    // Shows exactly the given modules (their order does not matter) and lays them out.
    void show_modules(const QList<module*>& modules);

public slots:
    void calculate_layout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const int column_count_ = 1;
};
