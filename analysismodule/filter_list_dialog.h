#pragma once

#include "analysis/analysis_filter.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class filter_list_widget;

// Edits a copy of an analysis' filters; the edited list is handed back on OK.
//
//     filter_list_dialog dialog(columns, analysis->get_filters());
//     if (modal_runner::exec(&dialog) == QDialog::Accepted)
//         analysis->set_filters(dialog.get_result());
class filter_list_dialog : public QDialog
{
    Q_OBJECT

public:
    filter_list_dialog(const QStringList& column_names, const QList<analysis_filter>& filters);

    // Empty until OK.
    QList<analysis_filter> get_result() const { return accepted_filters_; }

public slots:
    void complete();

private:
    QList<analysis_filter> accepted_filters_;
    filter_list_widget* list_; // child
};
