/*
 * Builds a log's dynamic columns from a dyncol_list. Each column's values come from a shared pool
 * of `value_budget` numbers, charged one whole column of row-count numbers at a time. Columns past
 * the pool are dropped by name. The outcome is recorded as error texts: a cut list, a failed
 * computation, or a count of dropped columns.
 */
#include "datalogs/zmdatalog.h"

#include "datalogs/dyncol_list.h"

#include <QDebug>

void zmdatalog::reload_dynamic_columns(const dyncol_list& list, qint64 value_budget)
{
    if (get_row_count() < 0)
        return; // not loaded
    clear_dynamic_columns();
    const qint64 rows = get_row_count();
    qint64 values_left = value_budget;
    // All columns are the same length, so once one is dropped every later one is dropped too. For
    // example, with 1,000,000 rows and a budget of 50,000,000, columns 1 to 50 get storage and the
    // 51st onward return nullptr.
    const auto allocate = [&](const QString& name) -> double*
    {
        if (rows > values_left)
        {
            dropped_dynamic_columns_.append(name);
            return nullptr;
        }
        values_left -= rows;
        dynamic_values_.append(unwritten_numbers(rows));
        dynamic_names_.append(name);
        // A column starts as wide as its name.
        dynamic_widths_.append(int(name.size()));
        return dynamic_values_.last().data();
    };
    const bool computed = list.apply(*this, allocate);
    // On failure this clear runs before the error texts below are appended, so the messages
    // survive while no partial columns remain.
    if (!computed)
        clear_dynamic_columns();
    if (list.was_cut())
        dynamic_errors_.append(dyncol_cut_text());
    if (!computed)
        dynamic_errors_.append(out_of_memory_text());
    else if (!dropped_dynamic_columns_.isEmpty())
        dynamic_errors_.append(
            QStringLiteral("Dynamic columns over %1 values in one log dropped as damaged: %2.")
                .arg(value_budget)
                .arg(dropped_dynamic_columns_.size()));
    qDebug("CHANGE_DATA REACHED IN RELOAD_DYN");
    mark_geometry_changed();
}

// Resets the values, names and widths together, so their lists stay index-aligned, and also clears
// the errors and the dropped names.
void zmdatalog::clear_dynamic_columns()
{
    dynamic_values_.clear();
    dynamic_names_.clear();
    dynamic_widths_.clear();
    dynamic_errors_.clear();
    dropped_dynamic_columns_.clear();
}
