#pragma once

#include <QString>

#include <functional>
#include <limits>

class settings_record;

// Passes the nested records PREFIX0, PREFIX1, ... to `read`, as many as the count under
// `count_key` says, but stops at the first missing key: a damaged count cannot make
// the reader loop or allocate without bound. At most `limit` are read; true when the
// record holds more, which are left out.
bool read_nested_records(const settings_record& record, const QString& count_key, const QString& prefix,
                         const std::function<void(const settings_record&)>& read,
                         qint64 limit = std::numeric_limits<qint64>::max());
