#pragma once

#include <QtGlobal>

// Every bound on outside input, in one place. Input is bounded as a whole (a file, a
// record text, a clipboard text), not only per item: a small input must not make the
// program allocate or work without bound.
namespace budgets
{
// Budgets agree end to end: what an editor lets a user build, the record reader takes,
// and every record the program writes, its own reader reads back. Each budget below says
// which others it must agree with; tests write the largest record each allows and read it
// back. Save As and Replace refuse, with the sizes, a record that would not read back.

// Settings records (database rows, configuration values, clipboard record texts).
// Agrees with table_cells and axis_text_breakpoints: the largest static table (one axis
// of a million breakpoints, up to 50 bytes each with all seventeen digits, and a million
// cells of 13 bytes) inflates to about 63 MB. A layout of two such axes holds 10^12 cells,
// which no table takes: of six-digit breakpoints it saves (about 56 MB), of
// seventeen-digit ones (about 95 MB) Save As refuses it with its size.
constexpr quint32 record_uncompressed_bytes = 64 * 1024 * 1024;
// Lists and nested records inside one another: the deepest record the program writes
// (a dynamic column's lookup table inside its variable inside its column) stands 4 deep;
// the limit keeps damaged input off the stack.
constexpr int record_depth = 16;
// One listing of a record table inflates and keeps at most this much memory of decoded
// rows, each element charged at its size in memory; the rest are left out as undecodable.
// Agrees with record_memory_bytes: the largest record of each kind lists on its own
// (~190 MB for the largest static table); Save As refuses a row the listing has no room for.
constexpr qint64 listed_record_bytes = 256 * 1024 * 1024;
// One record decoded alone (a paste, a configuration text, a nested record) takes at most
// this much: room for the largest inflated record plus a text or byte array of that size
// held at twice its bytes (Qt grows a block it reads in steps to the next power of two).
// Agrees with record_uncompressed_bytes, and with table_cells through the largest
// dynamic-column list, whose lookup tables are charged once per level they are nested in.
constexpr qint64 record_memory_bytes = 256 * 1024 * 1024;

// Tables.
// A static table, stored, read from a record or laid out (also the layout of a compare
// table, which can be copied into one, and the lookup tables of one dynamic-column list
// together): far beyond any calibration table. Agrees with analysis_cells (a copy of any
// analysis is a static table) and with the record budgets above (the largest table saves
// and lists whole).
constexpr qint64 table_cells = 1'000'000;
// An analysis keeps several numbers per cell; a million cells already runs slowly.
// At most table_cells, so that a copy of it is a static table.
constexpr qint64 analysis_cells = 1'000'000;
// A real analysis uses a handful; every filter is tested on every record of every run,
// and every control change runs again. Agrees with the filter editor, whose "+" stops here.
constexpr qsizetype analysis_filters = 100;
// Agrees with the colour dialog, which shows and edits at most 25 points: a scale it could
// not show whole would lose the rest on OK. Every painted cell searches the points.
constexpr qsizetype color_scale_points = 25;
// Breakpoints in one axis text: bounds the list before any table is made from it.
// Agrees with table_cells (a 2D table of that many rows has one such axis) and with
// record_uncompressed_bytes (a table over one such axis saves whole).
constexpr qsizetype axis_text_breakpoints = 1'000'000;
// No name, label or column is laid out or measured wider than this many characters:
// a column clips its text anyway, and Qt's text layout is linear in the length. Only what
// is shown is cut; records and models keep whole names. A widget whose size follows its
// text elides further, to a width that fits the screen.
constexpr int layout_chars = 1000;

// Logs.
// A data field longer than this is no number; the tokenizer stops keeping it. Stands alone:
// log fields are read, never stored in a record.
constexpr qsizetype data_field_chars = 1024;
// Far beyond any real log; a header with more fields is damage, refused before its
// names are all stored. Stands alone: a record names a column, never the header.
constexpr qint64 log_columns = 65536;
// Dynamic column definitions read from one DYNCOL record, which every loaded log reads:
// each is made by hand in a dialog and compiles a parser of its own (some KB, ~0.1 ms).
// Agrees with the dynamic-column dialog, whose Add stops here.
constexpr int dyncol_columns = 1000;
// Values (columns x records) of one log's dynamic columns: 400 MB of doubles, e.g. 50
// columns over a million records; the columns past it are left out, and the load or the
// Dynamic Columns command says which.
constexpr qint64 dyncol_values = 50'000'000;

// Charts.
// Every series has a value axis of its own beside the others and a copy of a whole log
// column; 64 axes are already wider than a screen. Agrees with the series editor, whose
// Add stops here.
constexpr int chart_series = 64;

// XDF files. They stand alone: an XDF file is only read, and the axes taken from it pass
// the axis editor's and the tables' budgets like typed ones.
// Files above this size are refused before they are read.
constexpr qint64 xdf_bytes = 64 * 1024 * 1024;
// Deeper element nesting is an error: the reader's tag stack would grow with the file.
constexpr int xdf_depth = 256;
// Qt's reader compares the attributes of a start tag pairwise. XDF tags carry a handful;
// with this many on every tag a file still reads in about twice the usual time.
constexpr int xdf_tag_attributes = 256;
} // namespace budgets
