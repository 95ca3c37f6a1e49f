#include "analysis/sample_walker.h"

#include "datalogs/zmdatalog.h"

#include <algorithm>

sample_walker::sample_walker(const zmdatalog& log, const QList<analysis_filter>& filters, double lag,
                             int x_column, int y_column, int value_column)
    : m_rows(std::max(0, log.get_row_count())), m_lag(log, lag)
{
    for (const analysis_filter& filter : filters)
    {
        bound_filter bound;
        bound.a = bind(log, filter.term1_index);
        bound.b = filter.term2_static ? nullptr : bind(log, filter.term2_index);
        bound.b_value = filter.term2_value;
        bound.op = filter.op;
        m_filters.append(bound);
    }
    m_x = x_column < 0 ? nullptr : bind(log, x_column);
    m_y = bind(log, y_column);
    m_value = bind(log, value_column);
    m_value_rows = int(m_columns.last().size());
}

const double* sample_walker::bind(const zmdatalog& log, int column)
{
    m_columns.append(log.get_column_data(column));
    // A column shorter than the log (only a wrong index gives one) shortens the walk.
    m_rows = std::min(m_rows, int(m_columns.last().size()));
    return m_columns.last().constData();
}
