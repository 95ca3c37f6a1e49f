#include "analysis/sample_walker.h"

sample_walker::sample_walker(const zmdatalog& log, const QList<analysis_filter>& filters, double lag,
                             int x_column, int y_column, int value_column)
    : m_log(log), m_x(x_column < 0 ? nullptr : log.column_numbers(x_column)),
      m_y(log.column_numbers(y_column)), m_value(log.column_numbers(value_column)), m_lag(log, lag)
{
    for (const analysis_filter& filter : filters)
        m_filters.append({log.column_numbers(filter.term1_index),
                          filter.term2_static ? nullptr : log.column_numbers(filter.term2_index),
                          filter.term2_value, filter.op});
}
