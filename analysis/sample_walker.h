#pragma once

#include "analysis/analysis_filter.h"
#include "analysis/lag_finder.h"
#include "datalogs/zmdatalog.h"

#include <QList>
#include <QVarLengthArray>

// The samples that one log gives an analysis: every record that passes the filters and whose
// lagged record exists yields (x, y, value), x and y read at the record itself and the value
// at the lagged record. Columns are bound by index once; the walk reads fields in place, in
// one pass along the log's records: no name look-up, no copy of a column, no allocation.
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
        const int rows = m_log.get_row_count();
        for (int row = 0; row < rows; ++row)
        {
            if (!passes_filters(row))
                continue;
            const int lagged = m_lag.find(row);
            if (lagged < 0)
                continue;
            use(m_x_column < 0 ? 0.0 : read(row, m_x_column), read(row, m_y_column),
                read(lagged, m_value_column));
        }
    }

private:
    struct bound_filter
    {
        int term1_column = -1;
        int term2_column = -1; // -1 when term 2 is static
        double term2_value = 0;
        int op = op_err;
    };

    double read(int row, int column) const { return m_log.get_cell_value(row, column); }

    bool passes_filters(int row) const
    {
        for (const bound_filter& filter : m_filters)
        {
            const double a = read(row, filter.term1_column);
            const double b = filter.term2_column < 0 ? filter.term2_value : read(row, filter.term2_column);
            const double previous = analysis_filter::reads_previous_row(filter.op) && row > 0
                                        ? read(row - 1, filter.term1_column)
                                        : 0;
            if (!analysis_filter::passes(filter.op, a, b, row, previous))
                return false;
        }
        return true;
    }

    const zmdatalog& m_log; // not owned
    QVarLengthArray<bound_filter, 8> m_filters;
    int m_x_column = -1;
    int m_y_column = -1;
    int m_value_column = -1;
    lag_finder m_lag;
};
