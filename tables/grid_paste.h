#pragma once

#include "tables/table_axis.h"

#include <QList>
#include <QString>
#include <QStringView>

// What a paste into the grid writes: the fields of a clipboard text that land inside the
// table, and the cell that the first of them goes to.
struct grid_paste
{
    cell_coord origin; // the selection's origin; the top-left cell for a labelled table
    // Field j of row k goes to (origin.row + k, origin.col + j); views into the pasted text.
    QList<QList<QStringView>> rows;
};

// Reads a tab-separated clipboard text for a table of `row_count` x `column_count` cells whose
// selection starts at `selection_origin`: selection headers are dropped, a "[Table3D]" copy
// loses its labels and goes to the top-left cell. The text is walked line by line and only
// the fields inside the table are kept, so a huge text costs no more than one pass; rows of
// unequal length, or no data row, give no rows. `text` must outlive the result.
grid_paste read_grid_paste(const QString& text, cell_coord selection_origin, int row_count, int column_count);
