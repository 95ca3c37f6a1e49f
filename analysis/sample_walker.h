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
        const int rows = log_.get_row_count();
        for (int row = 0; row < rows; ++row)
        {
            if (!passes_filters(row))
                continue;
            const int lagged = lag_.find(row);
            if (lagged < 0)
                continue;
            use(x_ == nullptr ? 0.0 : x_[row], y_[row], value_[lagged]);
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
        for (const bound_filter& filter : filters_)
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

    const zmdatalog& log_; // not owned
    QVarLengthArray<bound_filter, 8> filters_;
    // The columns' values in the log, one per record; x_ null for a table over Y
    // alone.
    const double* x_ = nullptr;
    const double* y_ = nullptr;
    const double* value_ = nullptr;
    lag_finder lag_;
};
