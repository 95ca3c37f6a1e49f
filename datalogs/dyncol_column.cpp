/*
 * Keeps one dynamic column's variables and equation bound to a muParser instance. Every mutator
 * ends in compile, which binds letter i to value slot i and test-evaluates the equation.
 * Evaluation first fills the slots from a log's cells, then returns their sum when there is no
 * equation, or the parser's result otherwise. Copies recompile so that their parser points at
 * their own slots. Records store the name, the variables and the equation, and lookup tables draw
 * from a cell budget.
 */
#include "datalogs/dyncol_column.h"

#include "datalogs/dyncol_record.h"
#include "datalogs/zmdatalog.h"
#include "seams/budgets.h"
#include "store/settings_record.h"

#include <muParser.h>

#include <QVarLengthArray>

#include <cmath>

dyncol_column::dyncol_column(const QString& name) : name_(name)
{
    compile();
}

// parser_ and value_slots_ start empty here and compile creates both, so the copy's parser is
// bound to the copy's own slots and not to other's.
dyncol_column::dyncol_column(const dyncol_column& other)
    : name_(other.name_), equation_(other.equation_), variables_(other.variables_)
{
    compile();
}

dyncol_column& dyncol_column::operator=(const dyncol_column& other)
{
    if (this != &other)
    {
        name_ = other.name_;
        equation_ = other.equation_;
        variables_ = other.variables_;
        compile();
    }
    return *this;
}

dyncol_column::dyncol_column(dyncol_column&& other) noexcept = default;
dyncol_column& dyncol_column::operator=(dyncol_column&& other) noexcept = default;
dyncol_column::~dyncol_column() = default;

void dyncol_column::add_column_variable(const QString& column)
{
    variables_.append(dyncol_variable::column(column));
    compile();
}

void dyncol_column::add_lookup_variable(const zmtable& table, const lookup_config& config)
{
    variables_.append(dyncol_variable::lookup(table, config));
    compile();
}

void dyncol_column::replace_column_variable(int index, const QString& column)
{
    replace_variable(index, dyncol_variable::column(column));
}

void dyncol_column::replace_lookup_variable(int index, const zmtable& table, const lookup_config& config)
{
    replace_variable(index, dyncol_variable::lookup(table, config));
}

void dyncol_column::replace_variable(int index, const dyncol_variable& variable)
{
    if (index < 0 || index >= variables_.size())
        return;
    variables_[index] = variable;
    compile();
}

// Unlike replace_variable, an index out of range still recompiles. After a removal, the variables
// behind it move down one letter, so the same equation may now read different variables.
void dyncol_column::remove_variable(int index)
{
    if (index >= 0 && index < variables_.size())
        variables_.removeAt(index);
    compile();
}

void dyncol_column::set_equation(const QString& text)
{
    equation_ = text;
    compile();
}

bool dyncol_column::compile()
{
    error_.clear();
    if (!parser_)
        parser_ = std::make_unique<mu::Parser>();
    // The old bindings are dropped before the next line frees their buffer by replacing
    // value_slots_.
    parser_->ClearVar();
    value_slots_ = std::make_unique<double[]>(variables_.size()); // zeroed
    try
    {
        for (int i = 0; i < variables_.size(); ++i)
            parser_->DefineVar(get_variable_letter(i).toStdString(), &value_slots_[i]);
        // With no equation there is nothing to parse; evaluate_slots sums the slots instead.
        if (equation_.isEmpty())
            return true;
        parser_->SetExpr(equation_.toStdString());
        // Any parse or evaluation failure lands in the catch, which keeps the message in error_
        // and returns false.
        parser_->Eval(); // reports syntax errors and unknown names now
    }
    catch (const mu::Parser::exception_type& e)
    {
        error_ = QString::fromStdString(e.GetMsg());
        return false;
    }
    return true;
}

bool dyncol_column::check_sources(const zmdatalog& log) const
{
    if (!error_.isEmpty())
        return false;
    // With no variables, the column is computable only through a constant equation.
    if (variables_.isEmpty())
        return !equation_.isEmpty();
    for (const dyncol_variable& variable : variables_)
    {
        for (const QString& source : variable.get_sources())
        {
            // A source name that is not in this log (-1) makes the whole column uncomputable.
            if (log.get_column_index(source) == -1)
                return false;
        }
    }
    return true;
}

// The sources are resolved by name on each call; evaluate_rows resolves them once per range
// instead.
double dyncol_column::evaluate(const zmdatalog& log, int record) const
{
    for (int i = 0; i < variables_.size(); ++i)
        value_slots_[i] = variables_[i].get_value(log, record);
    return evaluate_slots();
}

void dyncol_column::evaluate_rows(const zmdatalog& log, int begin, int end, double* out) const
{
    // Up to 16 variables fit inline without a heap allocation.
    QVarLengthArray<dyncol_source_indices, 16> indices;
    for (const dyncol_variable& variable : variables_)
        indices.append(variable.resolve_sources(log));
    const int count = int(variables_.size());
    for (int r = begin; r < end; ++r)
    {
        for (int i = 0; i < count; ++i)
            value_slots_[i] = variables_[i].get_value(log, r, indices[i]);
        // Writes at absolute index r, so out must cover the whole log and not only [begin, end).
        out[r] = evaluate_slots();
    }
}

double dyncol_column::evaluate_slots() const
{
    // After a failed compile, every record is NaN whatever the slots hold.
    if (!error_.isEmpty())
        return qQNaN();
    if (equation_.isEmpty())
    {
        // Example: slots 2.0 and 3.5 with no equation give 5.5; no variables and no equation give
        // 0.
        double sum = 0.0;
        for (int i = 0; i < variables_.size(); ++i)
            sum += value_slots_[i];
        return sum;
    }
    try
    {
        return parser_->Eval();
    }
    catch (const mu::Parser::exception_type&)
    {
        // A runtime parser error makes only this record NaN.
        return qQNaN();
    }
}

settings_record dyncol_column::to_record() const
{
    settings_record record;
    record.set_value(QStringLiteral("NAME"), name_);
    record.set_value(QStringLiteral("N_VARS"), qint64(variables_.size()));
    // The variables become @VAR0, @VAR1, ... with their count under N_VARS, in letter order.
    for (int i = 0; i < variables_.size(); ++i)
        record.set_record(QStringLiteral("@VAR") + QString::number(i), variables_[i].to_record());
    record.set_value(QStringLiteral("EQUATION"), equation_);
    return record;
}

void dyncol_column::from_record(const settings_record& record)
{
    // A fresh budget for each call, drawn on by this column's lookup tables alone.
    qint64 cell_budget = budgets::table_cells;
    from_record(record, cell_budget);
}

void dyncol_column::from_record(const settings_record& record, qint64& cell_budget)
{
    name_ = record.get_value(QStringLiteral("NAME")).toString();
    variables_.clear();
    read_nested_records(record, QStringLiteral("N_VARS"), QStringLiteral("@VAR"),
                        [this, &cell_budget](const settings_record& nested)
                        {
                            dyncol_variable variable;
                            // A variable whose record fails to read is skipped, so the variables
                            // after it move up one letter.
                            if (variable.from_record(nested, cell_budget))
                                variables_.append(variable);
                        });
    equation_ = record.get_value(QStringLiteral("EQUATION")).toString();
    // Compiled after the equation is set, so the error text matches the loaded letters and
    // equation.
    compile();
}
