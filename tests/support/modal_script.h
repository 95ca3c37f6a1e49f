#pragma once

#include "seams/modal_runner.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>

class QDialog;

// Answers the program's modal dialogs in a test, in the order they are queued.
// Installs itself on construction and uninstalls on destruction. A modal that
// has no queued answer is rejected and recorded as a failure, so a test fails
// instead of hanging.
class modal_script : public modal_handler
{
public:
    using dialog_answer = std::function<int(QDialog*)>;

    modal_script();
    ~modal_script() override;

    // The next exec()'d dialog or message box is passed to `answer`, which may
    // fill it in and returns its result code.
    void on_dialog(dialog_answer answer);
    // The next static helper of this kind ("open_files", "color", "text", ...)
    // returns `value` (an invalid QVariant means cancelled).
    void on_answer(const QString& kind, const QVariant& value);

    // Texts of every message box, error message and helper title seen, in order.
    QStringList seen() const { return seen_; }
    // The preset text of every text input helper asked, in order.
    QStringList text_presets() const { return text_presets_; }
    int pending() const { return dialogs_.size() + answers_.size(); }
    // Empty when every modal was expected.
    QString failure() const { return failure_; }
    bool ok() const { return failure_.isEmpty(); }

    int exec_dialog(QDialog* dialog) override;
    QVariant answer(const QString& kind, const QString& title) override;
    QVariant answer_text(const QString& title, const QString& preset) override;

private:
    modal_handler* previous_; // not owned
    QList<dialog_answer> dialogs_;
    QList<QPair<QString, QVariant>> answers_;
    QStringList seen_;
    QStringList text_presets_;
    QString failure_;
};

// Accepts a dialog / presses a message-box button.
modal_script::dialog_answer accept_dialog();
modal_script::dialog_answer reject_dialog();
modal_script::dialog_answer press_button(int standard_button);
// Presses a message-box button and keeps the box's informative text in `informative`.
modal_script::dialog_answer press_button(int standard_button, QString* informative);
