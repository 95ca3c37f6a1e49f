#pragma once

#include "tables/table_axis.h"

#include <QList>
#include <QString>
#include <memory>

namespace mu
{
class Parser;
}
class zmtablemodel;

// A formula over a cell: N is the cell's value (0 when empty), X and Y are the
// breakpoints of its column and row. Compiled once, evaluated per cell.
class cell_expression
{
public:
    cell_expression();
    ~cell_expression();
    cell_expression(const cell_expression&) = delete;
    cell_expression& operator=(const cell_expression&) = delete;

    // Binds the variables, sets the text and evaluates it once with all three 0.
    // Empty on success, else the parser's message.
    QString compile(const QString& text);
    // Writes the result for each cell, in the given order; a result that is not a
    // number is written as it is. Only after a successful compile. Empty on
    // success, else the parser's message (the cells before the failing one are written).
    QString apply(zmtablemodel& table, const QList<cell_coord>& cells);

private:
    std::unique_ptr<mu::Parser> parser_;
    double n_ = 0;
    double x_ = 0;
    double y_ = 0;
};
