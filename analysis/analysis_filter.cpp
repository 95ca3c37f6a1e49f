/*
 * Turns filter operator codes into names and back, tests one log row against a filter, and writes
 * a filter to or reads it from a settings record under fixed keys. The name map is built once from
 * get_operator_name over the codes -1 to 8, so from_record reads back the names to_record writes.
 * Column indexes are not stored and must be resolved for the log before test is called.
 */
#include "analysis/analysis_filter.h"

#include "store/settings_record.h"
#include "tables/zmtablemodel.h"

namespace
{
const char* const key_term1_column = "T1_COL";
const char* const key_term2_static = "T2_STATIC";
const char* const key_term2_value = "T2_VALUE";
const char* const key_term2_column = "T2_COL";
const char* const key_operator = "OPERATOR";
} // namespace

QString get_operator_name(int code)
{
    switch (code)
    {
    case op_err:
    // Code 9, one past the last operator, is also named "ERR"; the map loop stops at 8, so "ERR"
    // still maps back to -1.
    case op_decreasing + 1:
        return QStringLiteral("ERR");
    case op_less:
        return QStringLiteral("<");
    case op_less_equal:
        return QStringLiteral("<=");
    case op_greater:
        return QStringLiteral(">");
    case op_greater_equal:
        return QStringLiteral(">=");
    case op_equal:
        return QStringLiteral("=");
    case op_not_equal:
        return QStringLiteral("!=");
    case op_max_change:
        return QStringLiteral("MAX CHANGE");
    case op_min_change:
        return QStringLiteral("MIN CHANGE");
    case op_decreasing:
        return QStringLiteral("DECREASING");
    default:
        return QString();
    }
}

const QHash<QString, int>& filter_operator_map()
{
    static const QHash<QString, int> map = []
    {
        QHash<QString, int> names;
        // The names of -1 to 8 are all distinct, so no entry overwrites another.
        for (int code = op_err; code <= op_decreasing; ++code)
            names.insert(get_operator_name(code), code);
        return names;
    }();
    return map;
}

bool analysis_filter::test(const zmtablemodel& log, int row) const
{
    const double a = log.get_cell_value(row, term1_index);
    const double b = term2_static ? term2_value : log.get_cell_value(row, term2_index);
    // Only the change operators read the previous row, and only past row 0; otherwise 0 is passed,
    // which they never use because they fail on row 0.
    const double previous = reads_previous_row(op) && row > 0 ? log.get_cell_value(row - 1, term1_index) : 0;
    return passes(op, a, b, row, previous);
}

settings_record analysis_filter::to_record() const
{
    settings_record record;
    record.set_value(key_term1_column, term1_column);
    record.set_value(key_term2_static, term2_static);
    record.set_value(key_term2_value, term2_value);
    record.set_value(key_term2_column, term2_column);
    record.set_value(key_operator, get_operator_name(op));
    return record;
}

analysis_filter analysis_filter::from_record(const settings_record& record)
{
    analysis_filter filter;
    filter.term1_column = record.get_value(key_term1_column).toString();
    filter.term2_static = record.get_value(key_term2_static).toBool();
    filter.term2_value = record.get_value(key_term2_value).toDouble();
    filter.term2_column = record.get_value(key_term2_column).toString();
    // An unknown or empty name gives op_less, while "ERR" reads back as op_err.
    filter.op = filter_operator_map().value(record.get_value(key_operator).toString(), op_less);
    return filter;
}
