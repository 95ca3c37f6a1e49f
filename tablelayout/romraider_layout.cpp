#include "tablelayout/romraider_layout.h"

#include "seams/budgets.h"
#include "tables/table_axis.h"

#include <QStringTokenizer>

bool read_romraider_layout(const QString& text, romraider_layout& layout)
{
    // Line by line in place: any clipboard text can arrive here, and one that is not a
    // copied table ends at its first line instead of being split up whole.
    QStringList x;
    QStringList y;
    int line_number = 0;
    for (QStringView line : QStringTokenizer(text, QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
        // Copies made on Windows end their lines with CR LF.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line_number == 0 && line != QLatin1String("[Table3D]"))
            return false;
        if (line_number == 1)
        {
            if (line.count(QLatin1Char('\t')) >= budgets::axis_text_breakpoints)
                return false;
            x = line.toString().split(QLatin1Char('\t'));
        }
        else if (line_number > 1)
        {
            if (y.size() >= budgets::axis_text_breakpoints)
                return false;
            y.append(line.left(line.indexOf(QLatin1Char('\t'))).toString());
        }
        ++line_number;
    }
    if (line_number < 2)
        return false;
    layout.x = std::move(x);
    layout.y = std::move(y);
    return true;
}
