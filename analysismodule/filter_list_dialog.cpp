/*
 * Dialog around a filter list widget: the widget gets the given filters and the column names, and
 * only OK copies the edited rows into the result before accepting. Cancel rejects and leaves the
 * result empty.
 */
#include "analysismodule/filter_list_dialog.h"

#include "analysismodule/filter_list_widget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

filter_list_dialog::filter_list_dialog(const QStringList& column_names, const QList<analysis_filter>& filters)
    : list_(new filter_list_widget(column_names, this))
{
    setWindowTitle(QStringLiteral("Filter Configuration"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &filter_list_dialog::complete);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The widget already exists as a child, so filling it last only adds its rows.
    list_->set_filters(filters);
}

void filter_list_dialog::complete()
{
    accepted_filters_ = list_->get_filters();
    accept();
}
