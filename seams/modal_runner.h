#pragma once

#include <QColor>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

class QDialog;
class QWidget;

// Every modal interaction of the program passes through here: exec() of a
// dialog or message box and the framework's static dialog helpers. A test
// installs a modal_handler to answer them without a nested event loop.
class modal_handler
{
public:
    virtual ~modal_handler() = default;
    // Answers a dialog that would be exec()'d; returns its result code.
    virtual int exec_dialog(QDialog* dialog) = 0;
    // Answers a static helper; `kind` names the helper ("open_files", "color", ...).
    virtual QVariant answer(const QString& kind, const QString& title) = 0;
    // Answers the text input helper, which shows `preset` as its text.
    virtual QVariant answer_text(const QString& title, const QString& preset)
    {
        Q_UNUSED(preset);
        return answer("text", title);
    }
};

namespace modal_runner
{
// Replaces the handler (nullptr restores the real dialogs); the caller keeps ownership.
void set_handler(modal_handler* handler);
modal_handler* handler();

int exec(QDialog* dialog);

QString get_open_file_name(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QFileDialog::Options options = {});
QStringList get_open_file_names(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter);
QString get_save_file_name(QWidget* parent, const QString& caption, const QString& dir,
                           const QString& filter);
// Invalid colour when cancelled.
QColor get_color(const QColor& initial, QWidget* parent, const QString& title);
// The store's statement-failure dialog: a QErrorMessage without parent showing `text`.
void show_error_message(const QString& text);
// Sets *ok like QInputDialog::getText.
QString get_text(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok);
} // namespace modal_runner
