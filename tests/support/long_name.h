#pragma once

#include "seams/budgets.h"

#include <QString>

// A name longer than any widget lays out.
inline QString long_name(const QString& start)
{
    return start + QString(budgets::layout_chars, QLatin1Char('x'));
}

// What a widget shows of a long name: its start and an ellipsis, the layout budget in all.
inline QString cut_name(const QString& name)
{
    return name.left(budgets::layout_chars - 1) + QChar(0x2026);
}
