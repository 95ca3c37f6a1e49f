#include "seams/shown_name.h"

#include "seams/budgets.h"

#include <QAbstractButton>
#include <QFontMetrics>

namespace
{
// Keeps whole the column names real logs carry ("Manifold Absolute Pressure (kPa)"); in
// average characters so that it follows the font. Two such buttons side by side, as in
// the table layout dialog, still leave that dialog narrower than a 1,024 px screen.
constexpr int fitted_chars = 40;
} // namespace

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

QString fitted_name(const QString& name, const QFontMetrics& metrics)
{
    return metrics.elidedText(shown_name(name), Qt::ElideRight, fitted_chars * metrics.averageCharWidth());
}

void show_name_on(QAbstractButton* button, const QString& name)
{
    button->setText(fitted_name(name, button->fontMetrics()));
    button->setToolTip(shown_name(name));
}
