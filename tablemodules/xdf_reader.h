#pragma once

#include "tables/table_axis.h"

#include <QList>

class QXmlStreamReader;

// The tables of a TunerPro XDF document that have usable breakpoints, in file order:
// name from the title, X and Y from the labels of the x and y axes, captions from
// their units. A table without usable rows becomes 2D over its X breakpoints. Reads
// until the document ends or the reader reports an error; the caller checks hasError().
QList<table_geometry> parse_xdf(QXmlStreamReader& reader);
