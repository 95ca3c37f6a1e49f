#pragma once

#include "seams/plain_text_box.h"

// The text box of a breakpoint list: a paste of very many lines arrives folded into rows
// of breakpoints, which the box shows in good time.
class axis_text_box : public plain_text_box
{
    Q_OBJECT
public:
    explicit axis_text_box(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
