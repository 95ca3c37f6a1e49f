#pragma once

#include "tables/zmtablemodel.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

// Shows one table model to the framework's item-model consumers (the 3D surface):
// table rows and columns become model rows and columns, and the labels, read as
// numbers, become the header values. Every answer is read from the table when asked;
// only the parsed header numbers are kept, until the next change slot runs.
// Connects nothing itself: the creator wires the table's signals to the slots.
class zmtablemodelqtproxy : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit zmtablemodelqtproxy(zmtablemodel* model = nullptr, QObject* parent = nullptr);

    // The table must outlive every consumer that reads through this adapter.
    void set_model(zmtablemodel* model);
    zmtablemodel* get_model() const { return model_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public slots:
    // The whole table's values changed.
    void _emit_change_sig();
    // The table's size or axes changed: consumers re-read everything.
    void _emit_change_sig_2();

private:
    void emit_whole_table_changed();
    void parse_headers() const;

    QPointer<zmtablemodel> model_; // not owned
    // Labels as numbers; the surface asks for a header once per cell, and parsing a
    // label costs more than reading the cell.
    mutable QList<double> column_numbers_;
    mutable QList<double> row_numbers_;
    mutable bool headers_parsed_ = false;
};
