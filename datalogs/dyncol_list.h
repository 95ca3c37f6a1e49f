#pragma once

#include "datalogs/dyncol_column.h"

#include <functional>
#include <vector>

class settings_record;
class zmdatalog;

// The global list of dynamic column definitions, in definition order; a plain
// value stored under the configuration key DYNCOL as a DYNCOL record.
class dyncol_list
{
public:
    int get_count() const { return int(columns_.size()); }
    // None for an index outside the list; lets an editor change a column in
    // place.
    dyncol_column* get_column(int index);
    const dyncol_column* get_column(int index) const;
    void append_column(const dyncol_column& column);
    void remove_column(int index);

    settings_record to_record() const;
    // Why the list would not be read back whole from its record: its lookup tables hold
    // more cells than one list reads, or the record is over a record's budgets. Empty
    // when it would.
    QString storing_refusal() const;
    // Replaces the contents; always true. Columns past the first
    // budgets::dyncol_columns are left out as damage.
    bool from_record(const settings_record& record);
    // Whether the last from_record left columns out.
    bool was_cut() const { return cut_; }

    // Creates the storage of one dynamic column named `name` in the log, one
    // value per record (not yet written), and returns its first value; null
    // refuses the column, which is then left out like one the log cannot
    // compute.
    using column_allocator = std::function<double*(const QString& name)>;
    // Computes, in order, every column that `log` can compute into storage from
    // `allocate`. A column is allocated before it is computed, so later columns
    // (and the column itself, reading 0 for records not yet computed) can read
    // it. A record's values depend on that record alone, so a large log is
    // computed in ranges of records on all threads, each with its own compiled
    // copy of every column; the values are those of one thread. False when
    // memory ran out (std::bad_alloc): the storage handed out is then not to be
    // read.
    bool apply(const zmdatalog& log, const column_allocator& allocate) const;

private:
    void compute(const zmdatalog& log, const column_allocator& allocate) const;

    std::vector<dyncol_column> columns_; // never implicitly shared: each holds parser bindings
    bool cut_ = false;
};

// What a list that was cut (was_cut) lost, as the logs and the commands say it.
QString dyncol_cut_text();
