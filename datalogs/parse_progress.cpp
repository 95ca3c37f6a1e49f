/*
 * Keeps the installed progress maker in a function-local static and builds each parse's progress
 * from it, or, with no maker installed, a progress that never cancels and ignores sizes.
 */
#include "datalogs/parse_progress.h"

namespace
{
class unseen_progress : public parse_progress
{
public:
    bool was_cancelled() override { return false; }
    void set_bytes_read(qint64) override {}
};

parse_progress_maker& installed_maker()
{
    static parse_progress_maker maker;
    return maker;
}
} // namespace

void set_parse_progress_maker(parse_progress_maker maker)
{
    installed_maker() = std::move(maker);
}

std::unique_ptr<parse_progress> make_parse_progress(qint64 file_size)
{
    const parse_progress_maker& maker = installed_maker();
    return maker ? maker(file_size) : std::make_unique<unseen_progress>();
}
