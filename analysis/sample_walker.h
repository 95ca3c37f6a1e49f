#pragma once

#include "analysis/analysis_filter.h"
#include "analysis/lag_finder.h"
#include "datalogs/zmdatalog.h"

#include <QList>
#include <QVarLengthArray>

// The samples that one log gives an analysis: every record that passes the
// filters and whose lagged record exists yields (x, y, value), x and y read at
// the record itself and the value at the lagged record. Columns are bound once,
// to their values in place; the walk reads them in one pass along the log's
// records: no name look-up, no copy of a column, no allocation.
class sample_walker
{
public:
    // Column indexes must lie in the log; x_column -1 for a table over Y alone (x
    // reads 0). The filters' indexes must have been resolved for this log.
    sample_walker(const zmdatalog& log, const QList<analysis_filter>& filters, double lag, int x_column,
                  int y_column, int value_column);

    // use(double x, double y, double value) for each sample, in record order.
    template <typename Use> void for_each(Use&& use)
    {
        const int rows = m_log.get_row_count();
        for (int row = 0; row < rows; ++row)
        {
            if (!passes_filters(row))
                continue;
            const int lagged = m_lag.find(row);
            if (lagged < 0)
                continue;
            use(m_x == nullptr ? 0.0 : m_x[row], m_y[row], m_value[lagged]);
        }
    }

private:
    struct bound_filter
    {
        const double* term1 = nullptr;
        const double* term2 = nullptr; // null when term 2 is static
        double term2_value = 0;
        int op = op_err;
    };

    bool passes_filters(int row) const
    {
        for (const bound_filter& filter : m_filters)
        {
            const double a = filter.term1[row];
            const double b = filter.term2 == nullptr ? filter.term2_value : filter.term2[row];
            const double previous =
                analysis_filter::reads_previous_row(filter.op) && row > 0 ? filter.term1[row - 1] : 0;
            if (!analysis_filter::passes(filter.op, a, b, row, previous))
                return false;
        }
        return true;
    }

    const zmdatalog& m_log; // not owned
    QVarLengthArray<bound_filter, 8> m_filters;
    // The columns' values in the log, one per record; m_x null for a table over Y
    // alone.
    const double* m_x = nullptr;
    const double* m_y = nullptr;
    const double* m_value = nullptr;
    lag_finder m_lag;
};
