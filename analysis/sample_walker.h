#pragma once

#include "analysis/analysis_filter.h"
#include "analysis/lag_finder.h"

#include <QList>
#include <QVarLengthArray>

class zmdatalog;

// The samples that one log gives an analysis: every record that passes the filters and whose
// lagged record exists yields (x, y, value), x and y read at the record itself and the value
// at the lagged record. The columns are bound once, so the walk over the records reads
// arrays only: no name look-up, no allocation, no virtual call per record.
class sample_walker
{
public:
    // Column indexes must lie in the log; x_column -1 for a table over Y alone (x reads 0).
    // The filters' indexes must have been resolved for this log.
    sample_walker(const zmdatalog& log, const QList<analysis_filter>& filters, double lag, int x_column,
                  int y_column, int value_column);

    // use(double x, double y, double value) for each sample, in record order.
    template <typename Use> void for_each(Use&& use)
    {
        for (int row = 0; row < m_rows; ++row)
        {
            if (!passes_filters(row))
                continue;
            const int lagged = m_lag.find(row);
            if (lagged < 0 || lagged >= m_value_rows)
                continue;
            use(m_x ? m_x[row] : 0.0, m_y[row], m_value[lagged]);
        }
    }

private:
    struct bound_filter
    {
        const double* a = nullptr; // term 1
        const double* b = nullptr; // term 2, or null when static
        double b_value = 0;
        int op = op_err;
    };

    const double* bind(const zmdatalog& log, int column);

    bool passes_filters(int row) const
    {
        for (const bound_filter& filter : m_filters)
        {
            const double a = filter.a[row];
            const double b = filter.b ? filter.b[row] : filter.b_value;
            const double previous =
                analysis_filter::reads_previous_row(filter.op) && row > 0 ? filter.a[row - 1] : 0;
            if (!analysis_filter::passes(filter.op, a, b, row, previous))
                return false;
        }
        return true;
    }

    QList<QList<double>> m_columns; // keeps the bound column data alive
    QVarLengthArray<bound_filter, 8> m_filters;
    const double* m_x = nullptr; // null for a table over Y alone
    const double* m_y = nullptr;
    const double* m_value = nullptr;
    int m_rows = 0;       // records walked: the shortest bound column
    int m_value_rows = 0; // records the lagged value may come from
    lag_finder m_lag;
};
