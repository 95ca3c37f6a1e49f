/*
 * Hands queued answers to modal dialogs and static helpers in first-in first-out order, as the
 * modal_runner seam asks for them. Construction makes the script the current handler and keeps the
 * one before it, and destruction restores that one, so nested scripts must end in reverse order of
 * creation. Every request adds its text to seen_, and a request with nothing fitting queued adds a
 * line to failure_ and comes back rejected or as an empty QVariant.
 */
#include "modal_script.h"

#include <QDialog>
#include <QMessageBox>

modal_script::modal_script() : previous_(modal_runner::handler()) { modal_runner::set_handler(this); }

modal_script::~modal_script() { modal_runner::set_handler(previous_); }

void modal_script::on_dialog(dialog_answer answer) { dialogs_.append(std::move(answer)); }

void modal_script::on_answer(const QString& kind, const QVariant& value) { answers_.append({kind, value}); }

int modal_script::exec_dialog(QDialog* dialog)
{
    const auto* box = qobject_cast<QMessageBox*>(dialog);
    const QString text = box ? box->text() : dialog->windowTitle();
    seen_.append(text);
    if (dialogs_.isEmpty())
    {
        failure_ += QStringLiteral("unexpected modal dialog: %1\n").arg(text);
        return QDialog::Rejected;
    }
    // The answer is taken off the queue before it runs, so a dialog it opens in turn gets the next
    // queued answer.
    return dialogs_.takeFirst()(dialog);
}

QVariant modal_script::answer(const QString& kind, const QString& title)
{
    seen_.append(title);
    if (answers_.isEmpty() || answers_.first().first != kind)
    {
        failure_ += QStringLiteral("unexpected %1: %2\n").arg(kind, title);
        return {};
    }
    return answers_.takeFirst().second;
}

QVariant modal_script::answer_text(const QString& title, const QString& preset)
{
    text_presets_.append(preset);
    return answer("text", title);
}

modal_script::dialog_answer accept_dialog()
{
    return [](QDialog* d) {
        d->accept();
        return int(QDialog::Accepted);
    };
}

modal_script::dialog_answer reject_dialog()
{
    return [](QDialog* d) {
        d->reject();
        return int(QDialog::Rejected);
    };
}

modal_script::dialog_answer press_button(int standard_button)
{
    return [standard_button](QDialog*) { return standard_button; };
}

modal_script::dialog_answer press_button(int standard_button, QString* informative)
{
    return [standard_button, informative](QDialog* d)
    {
        *informative = qobject_cast<QMessageBox*>(d)->informativeText();
        return standard_button;
    };
}
