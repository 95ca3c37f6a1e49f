#include "tablemodules/cell_expression.h"

#include "tables/zmtablemodel.h"

#include <muParser.h>

cell_expression::cell_expression() : parser(std::make_unique<mu::Parser>()) {}

cell_expression::~cell_expression() = default;

QString cell_expression::compile(const QString& text)
{
    n = x = y = 0;
    try
    {
        parser->DefineVar("N", &n);
        parser->DefineVar("X", &x);
        parser->DefineVar("Y", &y);
        parser->SetExpr(text.toStdString());
        parser->Eval();
    }
    catch (const mu::Parser::exception_type& error)
    {
        return QString::fromStdString(error.GetMsg());
    }
    return QString();
}

QString cell_expression::apply(zmtablemodel& table, const QList<cell_coord>& cells)
{
    try
    {
        for (const cell_coord& cell : cells)
        {
            n = table.get_cell_value(cell.row, cell.col);
            x = table.get_x_value(cell.col);
            y = table.get_y_value(cell.row);
            table.set_cell_value(parser->Eval(), cell.row, cell.col);
        }
    }
    catch (const mu::Parser::exception_type& error)
    {
        return QString::fromStdString(error.GetMsg());
    }
    return QString();
}
