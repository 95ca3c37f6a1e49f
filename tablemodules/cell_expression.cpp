/*
 * Runs a muParser formula over table cells. compile binds N, X and Y by address to this object's
 * own fields and checks the text; apply then refills those fields for each cell before evaluating.
 */
#include "tablemodules/cell_expression.h"

#include "tables/zmtablemodel.h"

#include <muParser.h>

cell_expression::cell_expression() : parser_(std::make_unique<mu::Parser>()) {}

cell_expression::~cell_expression() = default;

QString cell_expression::compile(const QString& text)
{
    // Zeroed before the trial evaluation so that it reads defined values.
    n_ = x_ = y_ = 0;
    try
    {
        parser_->DefineVar("N", &n_);
        parser_->DefineVar("X", &x_);
        parser_->DefineVar("Y", &y_);
        parser_->SetExpr(text.toStdString());
        // Evaluating once here makes a bad expression fail in compile rather than at the first
        // cell of apply.
        parser_->Eval();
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
            // The parser reads these fields through the addresses bound in compile, so they must
            // be set before each Eval.
            n_ = table.get_cell_value(cell.row, cell.col);
            x_ = table.get_x_value(cell.col);
            y_ = table.get_y_value(cell.row);
            table.set_cell_value(parser_->Eval(), cell.row, cell.col);
        }
    }
    catch (const mu::Parser::exception_type& error)
    {
        // A thrown error ends the loop, and the cells already written keep their new values.
        return QString::fromStdString(error.GetMsg());
    }
    return QString();
}
