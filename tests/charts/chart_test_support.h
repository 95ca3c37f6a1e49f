#pragma once

#include "datalogs/zmdatalog.h"
#include "log_fixture.h"
#include "modal_script.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <qcustomplot.h>

// Answers the column picker with the first column whose name contains `name`.
inline void pick_column(modal_script& script, const QString& name)
{
    script.on_dialog(
        [name](QDialog* dialog)
        {
            QTest::keyClicks(dialog->findChild<QLineEdit*>("element_search"), name);
            dialog->findChild<QPushButton*>("ok_btn")->click();
            return dialog->result();
        });
}

// Answers the column picker with the column in list row `row`: names alike up to the
// cut look the same in the list.
inline void pick_column_at(modal_script& script, int row)
{
    script.on_dialog(
        [row](QDialog* dialog)
        {
            dialog->findChild<QListWidget*>("element_list")->item(row)->setSelected(true);
            dialog->findChild<QPushButton*>("ok_btn")->click();
            return dialog->result();
        });
}

// Answers the record browser by loading its first row named `name`.
inline modal_script::dialog_answer load_row(const QString& name)
{
    return [name](QDialog* browser)
    {
        auto* list = browser->findChild<QListWidget*>("db_list");
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return int(QDialog::Rejected);
        found.first()->setSelected(true);
        browser->findChild<QPushButton*>("load_btn")->click();
        return browser->result();
    };
}

// Answers the record browser with Save As, naming the row `name`.
inline void save_as(modal_script& script, const QString& name)
{
    script.on_dialog(
        [](QDialog* browser)
        {
            browser->findChild<QPushButton*>("save_btn")->click();
            return browser->result();
        });
    script.on_answer("text", name);
}

// The keys and values of a graph, in plot order.
inline QList<QPointF> points_of(const QCPGraph* graph)
{
    QList<QPointF> points;
    for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
        points.append(QPointF(it->key, it->value));
    return points;
}

inline std::unique_ptr<zmdatalog> named_log(const QByteArray& text, const QString& name,
                                            const QString& time_column = {})
{
    datalog_format format;
    format.time_column_name = time_column;
    auto log = load_log(text, format);
    log->set_log_name(name);
    return log;
}
