#pragma once

#include "tables/zmtablemodel.h"

#include <QWidget>
#include <memory>

namespace Ui
{
class lookup_config_widget;
}

// Edits how a value is looked up in a table (mode and tail). The checked buttons
// are the state; the widget signals nothing.
class lookup_config_widget : public QWidget
{
    Q_OBJECT

public:
    explicit lookup_config_widget(QWidget* parent = nullptr);
    ~lookup_config_widget() override;

    void set_config(const lookup_config& config);
    lookup_config get_config() const;

private:
    std::unique_ptr<Ui::lookup_config_widget> ui_;
};
