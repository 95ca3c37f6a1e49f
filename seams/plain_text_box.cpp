/*
 * Ignores a paste whose data has no format at all; every other paste goes to QPlainTextEdit.
 */
#include "seams/plain_text_box.h"

#include <QMimeData>

plain_text_box::plain_text_box(QWidget* parent) : QPlainTextEdit(parent) {}

void plain_text_box::insertFromMimeData(const QMimeData* source)
{
    if (!source || source->formats().isEmpty())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
