#pragma once

#include "tables/table_axis.h"

#include <QList>
#include <QString>

class QByteArray;
class QXmlStreamReader;

// An XDF file's bytes as text for the XML reader, or why they are refused before the
// reader sees them.
struct xdf_text
{
    QString text;
    QString error; // empty when the text may be read; else the reason and its line
};

// Decodes the bytes as their byte order mark, the pattern of their first '<' or their XML
// declaration says (else as UTF-8), and refuses what Qt's reader would work on without
// bound: a document type that declares anything (the reader expands declared entities and
// attribute defaults with no bound on the whole) and a start tag with more attributes than
// the budget (the reader compares them pairwise). The reader is to get the text, not the
// bytes, so that it reads exactly what was checked.
xdf_text decode_xdf(const QByteArray& data);

// The tables of a TunerPro XDF document that have usable breakpoints, in file order:
// name from the title, X and Y from the labels of the x and y axes, captions from
// their units. A table without usable rows becomes 2D over its X breakpoints. Reads
// until the document ends or the reader reports an error; the caller checks hasError().
// Turns the reader's namespace processing off: names are read as they are written.
QList<table_geometry> parse_xdf(QXmlStreamReader& reader);
