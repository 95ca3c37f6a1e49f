#pragma once

#include "datalogs/dyncol_variable.h"

#include <QList>
#include <QString>

#include <memory>

class settings_record;
class zmdatalog;

namespace mu
{
class Parser;
}

// One dynamic column: a name, lettered variables and an equation over the
// letters (empty = the sum of the variables). Compiled after every change, so
// the parser's letters always match the variables; a failed compile leaves the
// parser's message in the error text.
//
// The parser holds raw addresses of this column's value slots: the slots live
// in a buffer owned by this column alone, a copy gets its own buffer and is
// compiled again, and a move takes the buffer along with the parser.
class dyncol_column
{
public:
    explicit dyncol_column(const QString& name = QString());
    dyncol_column(const dyncol_column& other);
    dyncol_column& operator=(const dyncol_column& other);
    dyncol_column(dyncol_column&& other) noexcept;
    dyncol_column& operator=(dyncol_column&& other) noexcept;
    ~dyncol_column();

    QString get_name() const { return name_; }
    void set_name(const QString& text) { name_ = text; }
    QString get_equation() const { return equation_; }
    // Empty when the equation compiled.
    QString get_error() const { return error_; }
    const QList<dyncol_variable>& get_variables() const { return variables_; }

    void add_column_variable(const QString& column);
    void add_lookup_variable(const zmtable& table, const lookup_config& config);
    // An index outside the variables changes nothing.
    void replace_column_variable(int index, const QString& column);
    void replace_lookup_variable(int index, const zmtable& table, const lookup_config& config);
    void remove_variable(int index);
    void set_equation(const QString& text);

    bool compile();
    // Whether this column can be computed in `log`: it compiled and every source
    // exists.
    bool check_sources(const zmdatalog& log) const;
    // The column's value for one record; NaN when the column did not compile.
    double evaluate(const zmdatalog& log, int record) const;
    // out[r] = evaluate(log, r) for the records r of [begin, end) in order, with
    // the sources resolved once.
    void evaluate_rows(const zmdatalog& log, int begin, int end, double* out) const;

    settings_record to_record() const;
    // Replaces the contents from the record and compiles.
    void from_record(const settings_record& record);
    // The lookup tables of the variables take their cells from `cell_budget`.
    void from_record(const settings_record& record, qint64& cell_budget);

private:
    // The equation (or the sum) over the slots already filled.
    double evaluate_slots() const;
    void replace_variable(int index, const dyncol_variable& variable);

    QString name_;
    QString equation_;
    QString error_;
    QList<dyncol_variable> variables_;
    std::unique_ptr<mu::Parser> parser_;
    // Slot i holds letter i's value; written during evaluation, which is
    // logically const.
    std::unique_ptr<double[]> value_slots_;
};
