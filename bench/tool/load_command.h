#pragma once

#include <QStringList>

// `korvane-bench load FILE [load options] [--dump]`: loads through zmdatalog::load_file and
// prints rows, columns, seconds, mb_per_s, peak_rss_mb and checksum, then with --dump the
// column names and every record's texts; a failed load prints its error lines.
// Returns 0 done, 1 failed load, 2 bad arguments.
int run_load(const QStringList& args);
