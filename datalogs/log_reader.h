#pragma once

#include "datalogs/log_tokenizer.h"

#include <QStringList>

class QIODevice;
class log_fields;

// How a read spreads over threads. The defaults suit the program; tests shrink
// them so that small texts take the parallel road.
struct log_read_tuning
{
    int threads = 0;                     // 0: as many as the hardware runs at once
    qint64 min_parallel_bytes = 8 << 20; // smaller files are tokenized on one thread
    qint64 chunk_bytes = 0;              // 0: about four pieces of the data per thread
};

// Reads a whole log into `fields`: its header, every field's text and the
// numbers of its complete records (see log_fields). A plain file of a size
// worth it is read on every thread when there is no max line: the data lines
// are cut into pieces at line ends, each piece is tokenized by a thread into a
// run of its own, and the runs are checked in file order: a piece that did not
// end between lines (a quoted or escaped line end) is read on from there to the
// end of the file as one, and the first error in file order wins. Anything else
// (a pipe, a preview, a small file) is read as one stream. Either way the
// result is the same, fields, texts, numbers and errors alike.
//
// False when the parse failed, was cancelled, ran out of memory (nothing is kept
// then) or the file could not be read; the error texts are appended to `errors`.
// `columns` is the header's field count (-1 when the file ended before the header
// line ended).
bool read_log(QIODevice& stream, qint64 size, const log_read_options& options, bool boolean_translation,
              parse_progress& progress, QStringList& errors, log_fields& fields, int& columns,
              const log_read_tuning& tuning = {});
