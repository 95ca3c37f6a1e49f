#include "seams/shown_name.h"

#include "seams/budgets.h"

QString shown_name(const QString& name)
{
    if (name.size() <= budgets::layout_chars)
        return name;
    qsizetype kept = budgets::layout_chars - 1;
    // Never half of a surrogate pair.
    if (name.at(kept - 1).isHighSurrogate())
        --kept;
    return name.left(kept) + QChar(0x2026);
}
