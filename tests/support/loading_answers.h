#pragma once

#include "modal_script.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

class datalog_load_dialog;

// What the command asked of the file dialog.
struct file_dialog_request
{
    QString caption;
    QString directory;
    bool native = true;
    bool several_existing_files = false;
};

// Picks `paths` (all in one directory, in this order) as a user types them into the
// file dialog's name field.
inline modal_script::dialog_answer pick_files(const QStringList& paths,
                                              file_dialog_request* request = nullptr)
{
    return [paths, request](QDialog* d)
    {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        if (request)
            *request = {dialog->windowTitle(), dialog->directory().absolutePath(),
                        !dialog->testOption(QFileDialog::DontUseNativeDialog),
                        dialog->fileMode() == QFileDialog::ExistingFiles};
        dialog->setDirectory(QFileInfo(paths.first()).absolutePath());
        QStringList quoted;
        for (const QString& path : paths)
            quoted.append('"' + QFileInfo(path).fileName() + '"');
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(quoted.join(' '));
        return int(QDialog::Accepted);
    };
}

// Shows the load options dialog as exec() would, lets `fill` change it, then
// presses the button named `button` ("ok_btn" or "cancel_btn").
inline modal_script::dialog_answer answer_load_dialog(const char* button,
                                                      std::function<void(QDialog*)> fill = {})
{
    return [button, fill](QDialog* dialog)
    {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            return int(QDialog::Rejected);
        if (fill)
            fill(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        return dialog->result();
    };
}
