/*
 * Binds the walker once per log: each column index becomes a pointer to that column's values, with
 * a null X pointer when no X column is given.
 */
#include "analysis/sample_walker.h"

sample_walker::sample_walker(const zmdatalog& log, const QList<analysis_filter>& filters, double lag,
                             int x_column, int y_column, int value_column)
    : log_(log), x_(x_column < 0 ? nullptr : log.column_numbers(x_column)), y_(log.column_numbers(y_column)),
      value_(log.column_numbers(value_column)), lag_(log, lag)
{
    // A static second term gets no column pointer, so passes_filters compares against term2_value
    // instead.
    for (const analysis_filter& filter : filters)
        filters_.append({log.column_numbers(filter.term1_index),
                         filter.term2_static ? nullptr : log.column_numbers(filter.term2_index),
                         filter.term2_value, filter.op});
}
