#include "datalogmodule/parse_progress_dialog.h"

#include <limits>

parse_progress_dialog::parse_progress_dialog(qint64 file_size)
    : progress(QStringLiteral("Parsing CSV..."), QStringLiteral("Abort"), 0, 0)
{
    while ((file_size >> shift) > std::numeric_limits<int>::max())
        ++shift;
    progress.setRange(0, int(file_size >> shift));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(650);
}

bool parse_progress_dialog::was_cancelled()
{
    return progress.wasCanceled();
}

void parse_progress_dialog::set_bytes_read(qint64 total)
{
    progress.setValue(int(total >> shift));
}

void parse_progress_dialog::install()
{
    set_parse_progress_maker([](qint64 file_size)
                             { return std::make_unique<parse_progress_dialog>(file_size); });
}
