#pragma once

#include <QStringList>

// `korvane-bench analyze FILE [load options] --value COL --y COL --y-axis "B|B|..." [--x COL
// --x-axis "B|B|..."] [--method N] [--lag L] [--min-count N] [--strict 0|1]
// [--filter "COL OP VALUE"]... [--display NAME] [--equation EXPR]`: one analysis run through
// zmanalysis; prints the cells row by row, the run's seconds and its error lines.
// Returns 0 done, 1 failed load or run, 2 bad arguments.
int run_analyze(const QStringList& args);
