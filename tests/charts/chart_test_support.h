#pragma once

#include "datalogs/zmdatalog.h"
#include "log_fixture.h"
#include "modal_script.h"

#include <QDialog>
#include <QLineEdit>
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
