#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// What a paste finds once the program that copied has ended, or before anything was
// copied since the X session began: data without any format, in both the clipboard and
// the selection that a middle click pastes. Held by this process, so that no other test
// can change it before the paste as long as no events run in between.
inline void empty_clipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(new QMimeData, QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setMimeData(new QMimeData, QClipboard::Selection);
}
