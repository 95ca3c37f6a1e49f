#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// Progress and cancel of a parse, asked once per block. The model shows nothing
// itself: the program installs a maker that puts a dialog behind it.
class parse_progress
{
public:
    virtual ~parse_progress() = default;
    virtual bool was_cancelled() = 0;
    virtual void set_bytes_read(qint64 total) = 0;
};

// Makes the progress of one file's parse from the file's size.
using parse_progress_maker = std::function<std::unique_ptr<parse_progress>(qint64 file_size)>;

// Replaces the maker (an empty one restores the default); without a maker a parse
// shows nothing and is never cancelled.
void set_parse_progress_maker(parse_progress_maker maker);
std::unique_ptr<parse_progress> make_parse_progress(qint64 file_size);
