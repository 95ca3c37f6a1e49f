#pragma once

#include <QHash>
#include <QString>

class settings_record;
class zmtablemodel;

// Operator codes of a filter; the code is also the index of the operator in the editors' choice.
enum filter_operator : int
{
    op_err = -1,
    op_less = 0,
    op_less_equal = 1,
    op_greater = 2,
    op_greater_equal = 3,
    op_equal = 4,
    op_not_equal = 5,
    op_max_change = 6, // term 1 changed since the previous row by less than term 2
    op_min_change = 7, // ... by more than term 2
    op_decreasing = 8  // term 1 fell since the previous row
};

// "<", "MAX CHANGE", ...: the names of 0 to 8, "ERR" for -1 and 9, empty for any other code.
QString get_operator_name(int code);
// Operator name -> code, built on first use and never changed.
const QHash<QString, int>& filter_operator_map();

// One condition a log row must meet before the analysis uses it: term 1 (a log column)
// compared with term 2 (a fixed number or another column), or with its own previous row.
class analysis_filter
{
public:
    QString term1_column;
    int term1_index = -1; // in the log being analysed; not stored
    bool term2_static = true;
    double term2_value = 0;
    QString term2_column;
    int term2_index = -1; // in the log being analysed; not stored
    int op = op_err;

    // The column indexes must have been resolved for this log.
    bool test(const zmtablemodel& log, int row) const;

    // The decision on read values: a is term 1, b term 2, and previous term 1 at row - 1
    // (read only by the change operators, and only when row > 0).
    static bool passes(int op, double a, double b, int row, double previous);
    static bool reads_previous_row(int op) { return op >= op_max_change && op <= op_decreasing; }

    // A nested record (no name, no tag) for the analysis record's FILTERS list.
    settings_record to_record() const;
    // Unknown operator names, an empty one included, read as "<"; indexes stay -1.
    static analysis_filter from_record(const settings_record& record);
};

inline bool analysis_filter::passes(int op, double a, double b, int row, double previous)
{
    // The comparisons fail on NaN by themselves; "!=" passes on it, and the two change
    // limits pass unless the change is known to break them.
    switch (op)
    {
    case op_less:
        return a < b;
    case op_less_equal:
        return a <= b;
    case op_greater:
        return a > b;
    case op_greater_equal:
        return a >= b;
    case op_equal:
        return a == b;
    case op_not_equal:
        return a != b;
    case op_max_change:
        return row > 0 && !(a - previous >= b);
    case op_min_change:
        return row > 0 && !(a - previous <= b);
    case op_decreasing:
        return row > 0 && previous > a;
    default:
        return false;
    }
}
