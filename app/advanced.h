#pragma once

#include <QWidget>
#include <memory>

namespace Ui
{
class advanced;
}

// The SQL console: runs any statement on the settings database and shows the answer.
class advanced : public QWidget
{
    Q_OBJECT
public:
    explicit advanced(QWidget* parent = nullptr);
    ~advanced() override;

private slots:
    void on_sqlquery_btn_clicked();

private:
    std::unique_ptr<Ui::advanced> ui_;
};
