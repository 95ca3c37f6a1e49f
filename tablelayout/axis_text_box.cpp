/*
 * Passes every text paste through fold_axis_text before the base box inserts it; pastes without
 * text go through unchanged.
 */
#include "tablelayout/axis_text_box.h"

#include "tablelayout/axis_text.h"

#include <QMimeData>

axis_text_box::axis_text_box(QWidget* parent) : plain_text_box(parent) {}

void axis_text_box::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
    {
        plain_text_box::insertFromMimeData(source);
        return;
    }
    QMimeData folded;
    folded.setText(fold_axis_text(source->text()));
    plain_text_box::insertFromMimeData(&folded);
}
