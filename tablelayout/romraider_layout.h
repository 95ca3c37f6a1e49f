#pragma once

#include <QString>
#include <QStringList>

// The breakpoint texts of a 3D table copied out of RomRaider (or out of our own grid,
// which copies the same shape): "[Table3D]", a line of X labels, then one line per row
// that begins with its Y label. Cells are ignored.
struct romraider_layout
{
    QStringList x;
    QStringList y;
};

// False (and nothing read) unless the first line is exactly "[Table3D]" and a line follows,
// or when either axis would hold more labels than an axis text may.
bool read_romraider_layout(const QString& text, romraider_layout& layout);
