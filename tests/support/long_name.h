#pragma once

#include "seams/budgets.h"

#include <QAbstractButton>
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

// Whether a button shows a long name elided: its start, an ellipsis (then `after`, if the
// button adds to the name), and narrow enough for two such buttons side by side in a
// dialog on a 1,280 px screen.
inline bool is_fitted(const QAbstractButton& button, const QString& start, const QString& after = {})
{
    const QString text = button.text();
    return text.startsWith(start) && text.endsWith(QChar(0x2026) + after) && button.sizeHint().width() < 400;
}
