/*
 * Reads a [Table3D] text layout: the header line, then a tab-separated line of X breakpoints, then
 * one line per row whose first field is its Y label. Returns false when the header or the X line
 * is missing.
 */
#include "tablemodules/romraider_layout.h"

bool read_romraider_layout(const QString& text, romraider_layout& layout)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Copies made on Windows end their lines with CR LF.
    for (QString& line : lines)
    {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Drops lines that were only "\r" before the chop.
    lines.removeAll(QString());
    if (lines.size() < 2 || lines.first() != QLatin1String("[Table3D]"))
        return false;
    layout.x = lines[1].split(QLatin1Char('\t'));
    layout.y.clear();
    for (qsizetype i = 2; i < lines.size(); ++i)
        layout.y.append(lines[i].section(QLatin1Char('\t'), 0, 0));
    return true;
}
