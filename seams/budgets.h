#pragma once

#include <QtGlobal>

// Every bound on outside input, in one place. Input is bounded as a whole (a file, a
// record text, a clipboard text), not only per item: a small input must not make the
// program allocate or work without bound.
namespace budgets
{
// Settings records (database rows, configuration values, clipboard record texts).
// A record text never inflates anywhere near this.
constexpr quint32 record_uncompressed_bytes = 64 * 1024 * 1024;
// Lists of lists are never stored; the limit only keeps damaged input off the stack.
constexpr int record_list_depth = 16;
// One listing of a record table inflates and keeps at most this much memory of decoded
// rows, each element charged at its size in memory; the rest are left out as undecodable.
constexpr qint64 listed_record_bytes = 256 * 1024 * 1024;
// One record decoded alone (a paste, a configuration text, a nested record) takes at most
// this much: room for the largest inflated record plus a text or byte array of that size
// held at twice its bytes (Qt grows a block it reads in steps to the next power of two).
constexpr qint64 record_memory_bytes = 256 * 1024 * 1024;

// Tables.
// A static table, stored, read from a record or laid out (also the layout of a compare
// table, which can be copied into one): far beyond any calibration table, small enough
// to allocate (80 MB of doubles).
constexpr qint64 table_cells = 10'000'000;
// An analysis keeps several numbers per cell; a million cells already runs slowly.
constexpr qint64 analysis_cells = 1'000'000;
// A real analysis uses a handful; every filter is tested on every record of every run,
// and every control change runs again.
constexpr qsizetype analysis_filters = 100;
// The colour dialog edits 25; every painted cell searches the points for its colour.
constexpr qsizetype color_scale_points = 1000;
// Breakpoints in one axis text: bounds the list before any table is made from it.
constexpr qsizetype axis_text_breakpoints = 10'000'000;
// No name, label or column is laid out or measured wider than this many characters:
// a column clips its text anyway, and Qt's text layout is linear in the length.
constexpr int layout_chars = 1000;

// Logs.
// A data field longer than this is no number; the tokenizer stops keeping it.
constexpr qsizetype data_field_chars = 1024;
// Far beyond any real log; a header with more fields is damage, refused before its
// names are all stored.
constexpr qint64 log_columns = 65536;
// Dynamic column definitions read from one DYNCOL record, which every loaded log reads:
// each is made by hand in a dialog and compiles a parser of its own (some KB, ~0.1 ms).
constexpr int dyncol_columns = 1000;
// Values (columns x records) of one log's dynamic columns: 400 MB of doubles, e.g. 50
// columns over a million records; the columns past it are left out.
constexpr qint64 dyncol_values = 50'000'000;

// Charts.
// Every series has a value axis of its own beside the others and a copy of a whole log
// column; 64 axes are already wider than a screen.
constexpr int chart_series = 64;

// XDF files.
// Files above this size are refused before they are read.
constexpr qint64 xdf_bytes = 64 * 1024 * 1024;
// Deeper element nesting is an error: the reader's tag stack would grow with the file.
constexpr int xdf_depth = 256;
// Qt's reader compares the attributes of a start tag pairwise. XDF tags carry a handful;
// with this many on every tag a file still reads in about twice the usual time.
constexpr int xdf_tag_attributes = 256;
} // namespace budgets
