/*
 * Holds the dynamic column definitions, stores them under DYNCOL and computes them into a log.
 * Loading gives all lookup tables of one record a single cell budget and caps the column count.
 * Computing first checks each column against the log and gets its storage from the allocator. It
 * then fills the accepted columns over ranges of records. Only the range starting at record 0 uses
 * the columns themselves; each other range works on compiled copies, so no two ranges write the
 * same value slots.
 */
#include "datalogs/dyncol_list.h"

#include "datalogs/dyncol_record.h"
#include "datalogs/zmdatalog.h"
#include "seams/worker_threads.h"
#include "store/database.h"
#include "store/settings_record.h"

#include "seams/budgets.h"

#include <algorithm>
#include <new>

namespace
{
// Fewer records than this per thread are computed on the calling thread.
constexpr qsizetype min_records_per_thread = 32 * 1024;
} // namespace

dyncol_column* dyncol_list::get_column(int index)
{
    // The pointer stays valid only until append_column or remove_column next changes the vector.
    return index >= 0 && index < get_count() ? &columns_[size_t(index)] : nullptr;
}

const dyncol_column* dyncol_list::get_column(int index) const
{
    return index >= 0 && index < get_count() ? &columns_[size_t(index)] : nullptr;
}

void dyncol_list::append_column(const dyncol_column& column)
{
    columns_.push_back(column);
}

void dyncol_list::remove_column(int index)
{
    if (index >= 0 && index < get_count())
        columns_.erase(columns_.begin() + index);
}

settings_record dyncol_list::to_record() const
{
    settings_record record;
    record.tag = QStringLiteral("DYNCOL");
    record.set_value(QStringLiteral("N"), qint64(columns_.size()));
    for (int i = 0; i < get_count(); ++i)
        record.set_record(QStringLiteral("@COL") + QString::number(i), columns_[size_t(i)].to_record());
    return record;
}

QString dyncol_list::storing_refusal() const
{
    qint64 cells = 0;
    for (const dyncol_column& column : columns_)
        for (const dyncol_variable& variable : column.get_variables())
            if (variable.get_type() == dyncol_variable::table_lookup)
                cells +=
                    qint64(variable.get_table().get_column_count()) * variable.get_table().get_row_count();
    if (cells > budgets::table_cells)
        return QStringLiteral("The lookup tables hold %1 cells; the dynamic columns hold at most %2.")
            .arg(cells)
            .arg(budgets::table_cells);
    // Within the cell budget, the answer comes from the record-level check on the whole DYNCOL
    // record.
    return ::storing_refusal(to_record(), QStringLiteral("DYNCOL"));
}

bool dyncol_list::from_record(const settings_record& record)
{
    columns_.clear();
    // One budget for the lookup tables of the whole record: it is read for every loaded log.
    qint64 cell_budget = budgets::table_cells;
    // cut_ is true only when the count is above budgets::dyncol_columns and the record at that
    // index exists. A missing nested record just ends the reading.
    cut_ = read_nested_records(
        record, QStringLiteral("N"), QStringLiteral("@COL"),
        [this, &cell_budget](const settings_record& nested)
        {
            // Built in place. When the vector grows, earlier columns are moved; a move keeps their
            // slot buffers, so their parser bindings stay valid.
            columns_.emplace_back();
            columns_.back().from_record(nested, cell_budget);
        },
        budgets::dyncol_columns);
    return true;
}

QString dyncol_cut_text()
{
    return QStringLiteral("Dynamic columns after the first %1 dropped as damaged.")
        .arg(budgets::dyncol_columns);
}

bool dyncol_list::apply(const zmdatalog& log, const column_allocator& allocate) const
{
    try
    {
        // A std::bad_alloc that escapes compute is reported as false.
        compute(log, allocate);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void dyncol_list::compute(const zmdatalog& log, const column_allocator& allocate) const
{
    // Every column is checked and named first: a source resolves to the first
    // column of its name, which is the one it resolved to when its column was
    // checked.
    std::vector<const dyncol_column*> applied;
    std::vector<double*> outputs;
    for (const dyncol_column& column : columns_)
    {
        // A column the log cannot compute gets no storage and is left out without a message.
        if (!column.check_sources(log))
            continue;
        double* const out = allocate(column.get_name());
        // An allocator refusal leaves the column out in the same way, before any record is
        // computed.
        if (!out)
            continue;
        applied.push_back(&column);
        outputs.push_back(out);
    }
    if (applied.empty())
        return;
    const int rows = log.get_row_count();
    for_each_range(rows, min_records_per_thread,
                   [&](qsizetype begin, qsizetype end)
                   {
                       // Parsers hold their value slots: a thread of its own needs copies.
                       std::vector<dyncol_column> copies;
                       // evaluate_rows writes slots that the parser reads, so ranges other than
                       // the first must not share columns.
                       const bool own_copies = begin > 0;
                       if (own_copies)
                       {
                           copies.reserve(applied.size());
                           for (const dyncol_column* column : applied)
                               copies.push_back(*column);
                       }
                       for (size_t i = 0; i < applied.size(); ++i)
                       {
                           double* const out = outputs[i];
                           // Zeroed before the column is evaluated, so a column that reads itself
                           // gets 0 at the record it is computing.
                           std::fill(out + begin, out + end, 0.0);
                           const dyncol_column& column = own_copies ? copies[i] : *applied[i];
                           // Both bounds fit int, since the ranges lie within get_row_count.
                           column.evaluate_rows(log, int(begin), int(end), out);
                       }
                   });
}
