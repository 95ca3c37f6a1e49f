#pragma once

#include <QPushButton>
#include <QStringList>

#include <optional>

class zmtablemodel;

// Holds one chosen column name; picks it from a list of names when it has
// one, else asks for a free name. A chosen name shows elided, the tooltip carries it.
class column_button : public QPushButton
{
    Q_OBJECT
public:
    explicit column_button(QWidget* parent = nullptr);

    QString column() const { return column_; }
    QStringList columns() const { return columns_; }

    // True when a column is chosen, or when there is no list to choose from.
    bool is_set() const;
    void refresh_ui();
    void set_columns(const QStringList& columns);
    void set_columns_from_log(const zmtablemodel& log);
    void set_column(const QString& column);

public slots:
    void popup();

signals:
    void column_selected(const QString& column);
    void changed();

private:
    QString column_;
    QStringList columns_;
    // The tooltip the button had (a hint from its form) while a name holds its place.
    std::optional<QString> hint_;
};
