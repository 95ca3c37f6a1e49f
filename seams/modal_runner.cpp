/*
 * Routes every modal dialog and static dialog helper either to the real Qt dialog or, when a
 * handler is installed, to that handler. Each function checks the one process-wide handler pointer
 * first. The handler receives a kind string and the title or caption in place of the dialog, and
 * its QVariant answer is converted to the helper's return type.
 */
#include "seams/modal_runner.h"

#include <QColorDialog>
#include <QDialog>
#include <QErrorMessage>
#include <QFileDialog>
#include <QInputDialog>

namespace
{
// Set and cleared only by set_handler; whoever installs a handler must keep it alive until it is
// replaced.
modal_handler* current_handler = nullptr; // not owned
}

namespace modal_runner
{
void set_handler(modal_handler* handler)
{
    current_handler = handler;
}

modal_handler* handler()
{
    return current_handler;
}

int exec(QDialog* dialog)
{
    if (current_handler)
        return current_handler->exec_dialog(dialog);
    return dialog->exec();
}

QString get_open_file_name(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QFileDialog::Options options)
{
    if (current_handler)
        return current_handler->answer("open_file", caption).toString();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, options);
}

QStringList get_open_file_names(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter)
{
    if (current_handler)
        return current_handler->answer("open_files", caption).toStringList();
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString get_save_file_name(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    if (current_handler)
        return current_handler->answer("save_file", caption).toString();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QColor get_color(const QColor& initial, QWidget* parent, const QString& title)
{
    if (current_handler)
        return current_handler->answer("color", title).value<QColor>();
    return QColorDialog::getColor(initial, parent, title);
}

void show_error_message(const QString& text)
{
    if (current_handler)
    {
        // The handler's answer is ignored; only the message is passed on, and no dialog is
        // created.
        current_handler->answer("error_message", text);
        return;
    }
    QErrorMessage dialog;
    dialog.showMessage(text);
    dialog.exec();
}

QString get_text(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok)
{
    if (current_handler)
    {
        // An invalid QVariant counts as a cancel, so *ok becomes false and the returned text is
        // empty.
        const QVariant v = current_handler->answer_text(title, text);
        if (ok)
            *ok = v.isValid();
        return v.toString();
    }
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, ok);
}
} // namespace modal_runner
