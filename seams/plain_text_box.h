#pragma once

#include <QPlainTextEdit>

// The program's multi-line text box. Qt 6.4's own paste reads the first format of the
// clipboard's data without asking whether there is one, and on X11 a clipboard whose
// owner has gone holds data without any: Ctrl+V, the context menu's Paste or a middle
// click then ended the program. Here such a paste does nothing.
class plain_text_box : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit plain_text_box(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
