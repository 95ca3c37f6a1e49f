#include "analysis/sample_walker.h"

sample_walker::sample_walker(const zmdatalog& log, const QList<analysis_filter>& filters, double lag,
                             int x_column, int y_column, int value_column)
    : m_log(log), m_x_column(x_column), m_y_column(y_column), m_value_column(value_column), m_lag(log, lag)
{
    for (const analysis_filter& filter : filters)
        m_filters.append({filter.term1_index, filter.term2_static ? -1 : filter.term2_index,
                          filter.term2_value, filter.op});
}
