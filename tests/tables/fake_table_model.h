#pragma once

#include "tables/number_format.h"
#include "tables/zmtablemodel.h"

#include <QSet>
#include <QStringList>

// A small concrete model over labels and a row-major grid of numbers, for exercising
// the base class. Cells print in the 6-digit form so the base reads them back from text.
class fake_table_model : public zmtablemodel
{
public:
    table_kind kind = table_kind::table_3d;
    QStringList column_labels;
    QStringList row_labels;
    QList<QList<double>> cells; // [row][col]
    QSet<cell_coord> empty_cells;

    fake_table_model(const QStringList& columns, const QStringList& rows, const QList<QList<double>>& grid)
        : column_labels(columns), row_labels(rows), cells(grid)
    {
    }

    table_kind get_table_kind() const override { return kind; }
    int get_column_count() const override { return int(column_labels.size()); }
    int get_row_count() const override { return int(row_labels.size()); }
    QString get_column_label(int col) const override { return column_labels.value(col); }
    QString get_row_label(int row) const override { return row_labels.value(row); }
    QString get_cell_text(int row, int col) const override { return format_g6(cells[row][col]); }
    bool is_cell_empty(int row, int col) const override
    {
        return empty_cells.contains({col, row}) || zmtablemodel::is_cell_empty(row, col);
    }
    bool set_cell_value(double value, int row, int col) override
    {
        if (!is_inside(row, col))
            return false;
        cells[row][col] = value;
        mark_data_changed();
        return true;
    }
    void set_labels(const QStringList& columns, const QStringList& rows)
    {
        column_labels = columns;
        row_labels = rows;
        mark_geometry_changed();
    }
};
