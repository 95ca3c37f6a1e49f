/*
 * Lets tests state tables as text rows: fill_table sets a table's axes and writes cell values row
 * by row, rows_of reads a model back with format_g6 numbers, and axis wraps a value list into a
 * table_axis.
 */
#pragma once

#include "tables/number_format.h"
#include "tables/zmtable.h"

#include <QStringList>

// Tables written and read as rows of blank-separated cells, "-" for an empty cell.
inline void fill_table(zmtable& table, const table_axis& x, const table_axis& y, const QStringList& rows)
{
    table.set_axes(x, y, 1, 0);
    for (int r = 0; r < rows.size(); ++r)
    {
        // SkipEmptyParts lets cells be lined up with several blanks, and a "-" cell is left unset.
        const QStringList cells = rows[r].split(' ', Qt::SkipEmptyParts);
        for (int c = 0; c < cells.size(); ++c)
            if (cells[c] != "-")
                table.set_cell_value(cells[c].toDouble(), r, c);
    }
}

inline QStringList rows_of(const zmtablemodel& table)
{
    QStringList rows;
    for (int r = 0; r < table.get_row_count(); ++r)
    {
        QStringList cells;
        for (int c = 0; c < table.get_column_count(); ++c)
            cells << (table.is_cell_empty(r, c) ? QString("-") : format_g6(table.get_cell_value(r, c)));
        rows << cells.join(' ');
    }
    return rows;
}

inline table_axis axis(const QList<double>& values, const QString& name = QString(), int precision = 0)
{
    return table_axis(name, precision, values);
}
