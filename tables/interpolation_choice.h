#pragma once

#include <QtGlobal>

// What becomes of a table's cells when its axes change: chosen in the interpolation
// dialog, carried out by `zmtable::set_axes`.
struct interpolation_choice
{
    enum method_code : qint32
    {
        interpolate = 0,       // fill the new cells from the old table
        clear_all = 1,         // every new cell empty
        clear_mismatching = 2, // offered disabled; leaves the table as it is
        overwrite = 3          // old cells keep their (row, col) where it still exists
    };
    enum algorithm_code : qint32
    {
        bilinear = 0,
        spline = 1, // offered disabled; fills nothing
        nearest_neighbour = 2
    };
    enum tail_code : qint32
    {
        tail_continue = 0, // outside the old range keep what the algorithm gave
        tail_null = 1      // outside the old range the cells become empty
    };

    qint32 method = interpolate;
    qint32 algorithm = bilinear;
    qint32 tail = tail_continue;

    // The options argument of `set_axes`: algorithm in the low 32 bits, tail in the high.
    quint64 options() const { return pack_options(algorithm, tail); }

    static quint64 pack_options(qint32 algorithm, qint32 tail)
    {
        return quint64(quint32(algorithm)) | (quint64(quint32(tail)) << 32);
    }
    static qint32 algorithm_of(quint64 options) { return qint32(quint32(options & 0xffffffffu)); }
    static qint32 tail_of(quint64 options) { return qint32(quint32(options >> 32)); }
};
