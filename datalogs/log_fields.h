#pragma once

#include "datalogs/log_storage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The stored fields of one loaded log: the header texts; every data field's
// text in file order, kept in the runs the tokenizers wrote (one per thread
// that read a part of the file, joined without copying); and per column the
// numbers of every complete record, so that reading a column is one pass over
// contiguous memory.
class log_fields
{
public:
    log_fields() = default;
    log_fields(const log_fields&) = delete;
    log_fields& operator=(const log_fields&) = delete;
    log_fields(log_fields&&) = default;
    log_fields& operator=(log_fields&&) = default;

    // The runs in file order; the first one's header texts are the header.
    void set_runs(std::vector<std::unique_ptr<log_storage>> runs);
    const QStringList& header() const { return header_texts_; }
    // Data fields of all runs, surplus fields after the last complete record
    // included.
    qsizetype field_count() const { return total_fields_; }
    QString text(qsizetype field) const;

    // Reads the numbers of the first `records` records of `columns` fields each,
    // and every column's width: the longest text in characters, header included.
    // Runs on all threads for a large log, each thread first touching the rows it
    // writes; meanwhile `poll` (when given) is called on this thread about every
    // 20 ms with the share of the records done, and a false answer stops the
    // work: false.
    bool convert(int columns, int records, bool boolean_translation,
                 const std::function<bool(double done)>& poll = nullptr);
    // Per column, one number per record.
    const QList<QList<double>>& column_values() const { return numbers_; }
    const QList<int>& column_widths() const { return widths_; }

private:
    void convert_rows(const std::vector<double*>& out, qsizetype first_row, qsizetype end_row,
                      bool boolean_translation, QList<int>& range_widths) const;

    QStringList header_texts_;
    std::vector<std::unique_ptr<log_storage>> runs_;
    std::vector<qsizetype> run_first_; // the field index of each run's first field
    qsizetype total_fields_ = 0;
    QList<QList<double>> numbers_;
    QList<int> widths_;
};

// A list of `size` numbers whose memory is not touched yet, for workers that
// write every one of them, each first touching the part it owns: zeroing it
// here would touch it all from one thread. Throws std::bad_alloc when the memory
// cannot be had.
QList<double> unwritten_numbers(qsizetype size);

// The error text of a load or a dynamic-column pass that ran out of memory.
inline QString out_of_memory_text()
{
    return QStringLiteral("Out of memory");
}
