#pragma once

#include "tables/table_axis.h"

#include <QList>

class QXmlStreamReader;

// Files above this size are refused before they are read.
constexpr qint64 max_xdf_bytes = 64 * 1024 * 1024;
// Deeper element nesting is an error: the reader's tag stack would grow with the file.
constexpr int max_xdf_depth = 256;

// The tables of a TunerPro XDF document that have usable breakpoints, in file order:
// name from the title, X and Y from the labels of the x and y axes, captions from
// their units. A table without usable rows becomes 2D over its X breakpoints. Reads
// until the document ends or the reader reports an error; the caller checks hasError().
QList<table_geometry> parse_xdf(QXmlStreamReader& reader);
