#include "analysismodule/filter_list_widget.h"

#include "analysismodule/filter_config_widget.h"
#include "seams/budgets.h"
#include "ui_filter_list_widget.h"

#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

filter_list_widget::filter_list_widget(const QStringList& column_names, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::filter_list_widget>()), column_names_(column_names)
{
    ui_->setupUi(this);
    // Rows keep their own height; spare room stays below them.
    ui_->filter_container->setAlignment(Qt::AlignTop);
    ui_->filter_rows->installEventFilter(this);
}

filter_list_widget::~filter_list_widget()
{
    clear_rows();
}

void filter_list_widget::set_filters(const QList<analysis_filter>& filters)
{
    clear_rows();
    for (const analysis_filter& filter : filters)
        add_row(new filter_config_widget(filter, column_names_, this));
    rows_changed();
}

QList<analysis_filter> filter_list_widget::get_filters() const
{
    QList<analysis_filter> filters;
    for (const filter_config_widget* row : rows_)
        filters.append(row->get_filter());
    return filters;
}

void filter_list_widget::remove_filter(filter_config_widget* row)
{
    if (rows_.removeAll(row) == 0)
        return;
    // The row asked from inside its own click: it leaves the list and the layout now
    // and is deleted once that click is over.
    ui_->filter_container->removeWidget(row);
    row->hide();
    row->deleteLater();
    rows_changed();
}

QSize filter_list_widget::sizeHint() const
{
    // A scroll area asks for a few lines whatever it holds; the list asks for all its rows,
    // up to the screen. Qt opens a window no taller than two thirds of its screen.
    const QScrollArea* area = ui_->filter_area;
    const int rows_height = area->widget()->sizeHint().height() + 2 * area->frameWidth();
    QSize hint = QWidget::sizeHint();
    hint.setHeight(std::max(hint.height(), std::min(rows_height, screen()->availableGeometry().height())));
    return hint;
}

void filter_list_widget::on_add_filter_btn_clicked()
{
    if (is_full())
        return;
    auto* row = new filter_config_widget(column_names_, this);
    add_row(row);
    rows_changed();
    // The new row is what the user works on next: bring it into view once it is laid out.
    QTimer::singleShot(0, row, [this, row] { ui_->filter_area->ensureWidgetVisible(row); });
}

void filter_list_widget::add_row(filter_config_widget* row)
{
    rows_.append(row);
    connect(row, &filter_config_widget::request_removal, this, &filter_list_widget::remove_filter);
    ui_->filter_container->addWidget(row);
    // Shown now, not once the layout gets to it: it counts in the rows' size.
    row->show();
}

void filter_list_widget::clear_rows()
{
    while (!rows_.isEmpty())
        delete rows_.takeFirst();
}

bool filter_list_widget::eventFilter(QObject* watched, QEvent* event)
{
    // The rows' sizes changed while shown: a row came, went or shows a longer name.
    if (watched == ui_->filter_rows && event->type() == QEvent::LayoutRequest)
        fit_rows();
    return QWidget::eventFilter(watched, event);
}

void filter_list_widget::rows_changed()
{
    refresh_add_button();
    fit_rows();
}

void filter_list_widget::fit_rows()
{
    // Wide enough for the rows beside a vertical scroll bar, so they never scroll sideways.
    QScrollArea* area = ui_->filter_area;
    area->setMinimumWidth(area->widget()->minimumSizeHint().width() +
                          area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth());
    updateGeometry(); // the size hint follows the rows
}

bool filter_list_widget::is_full() const
{
    // The analysis record refuses more: a longer list would save an analysis that never restores.
    return rows_.size() >= budgets::analysis_filters;
}

void filter_list_widget::refresh_add_button()
{
    ui_->add_filter_btn->setEnabled(!is_full());
    ui_->add_filter_btn->setToolTip(
        is_full() ? QStringLiteral("An analysis holds at most %1 filters.").arg(budgets::analysis_filters)
                  : QString());
}
