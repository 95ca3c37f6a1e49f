#include "tables/grid_paste.h"

#include <QStringTokenizer>

namespace
{
// Each may stand only on the first line left, in this order; the last marks a labelled table.
const QLatin1String headers[] = {QLatin1String("[Selection3D]"), QLatin1String("[Selection1D]"),
                                 QLatin1String("[Table3D]")};
constexpr int header_count = 3;
constexpr int table_header = 2;
} // namespace

grid_paste read_grid_paste(const QString& text, cell_coord selection_origin, int row_count, int column_count)
{
    grid_paste paste;
    paste.origin = selection_origin;
    int next_header = 0;
    bool labelled = false;
    bool labels_pending = false; // the column labels of a labelled table: no data row
    qsizetype width = -1;        // fields of every data row, once the first is read
    qsizetype data_rows = 0;
    for (QStringView line : QStringTokenizer(text, QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
        // Tables copied on Windows and from spreadsheets end their lines with CR LF.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        bool header = false;
        while (next_header < header_count && !header)
        {
            header = line == headers[next_header];
            if (header && next_header == table_header)
            {
                labelled = true;
                labels_pending = true;
                paste.origin = cell_coord{};
            }
            ++next_header;
        }
        if (header)
            continue;
        if (labels_pending)
        {
            labels_pending = false;
            continue;
        }

        // Counted, not split: a row outside the table is only checked for its length.
        const qsizetype fields = line.count(QLatin1Char('\t')) + 1 - (labelled ? 1 : 0);
        if (width < 0)
            width = fields;
        else if (fields != width)
            return {paste.origin, {}};
        if (data_rows++ >= qsizetype(row_count) - paste.origin.row)
            continue;
        const qsizetype room = qsizetype(column_count) - paste.origin.col;
        QList<QStringView> kept;
        bool row_label = labelled;
        for (QStringView field : QStringTokenizer(line, QLatin1Char('\t')))
        {
            if (row_label)
            {
                row_label = false;
                continue;
            }
            if (kept.size() >= room)
                break;
            kept.append(field);
        }
        paste.rows.append(kept);
    }
    return paste;
}
