/*
 * Reports parse progress in a QProgressDialog whose range is the file size scaled down by a power
 * of two so that it fits an int. install registers a factory that builds one of these for each
 * parse.
 */
#include "datalogmodule/parse_progress_dialog.h"

#include <limits>

parse_progress_dialog::parse_progress_dialog(qint64 file_size)
    : progress_(QStringLiteral("Parsing CSV..."), QStringLiteral("Abort"), 0, 0)
{
    // Example: 5368709120 bytes shifted once is 2684354560, still above INT_MAX. Shifted twice it
    // is 1342177280, so shift_ ends at 2.
    while ((file_size >> shift_) > std::numeric_limits<int>::max())
        ++shift_;
    progress_.setRange(0, int(file_size >> shift_));
    progress_.setWindowModality(Qt::WindowModal);
    progress_.setMinimumDuration(650);
}

bool parse_progress_dialog::was_cancelled()
{
    return progress_.wasCanceled();
}

void parse_progress_dialog::set_bytes_read(qint64 total)
{
    progress_.setValue(int(total >> shift_));
}

void parse_progress_dialog::install()
{
    set_parse_progress_maker([](qint64 file_size)
                             { return std::make_unique<parse_progress_dialog>(file_size); });
}
